// The checks that stand between the staff card and the archive, in their
// order, with the field that gets the focus and the dates as they are stored.

#include "staff/SaveCheck.h"

#include "StaffFixture.h"

#include <gtest/gtest.h>
#include <string_view>

using namespace staff;
using namespace Qt::StringLiterals;

namespace {

// Appended to every message about a date that does not exist.
const QString kDateHint =
    QStringLiteral("\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato "
                   "gg/mm/aaaa.");

struct CheckCase {
    const char *what;
    void (*change)(StaffCard &);
    // The message expected from checkForSaving; the case passes only if it is empty.
    QString message; // empty: the card passes
    ui::BoxKind kind;
    std::string_view focus; // the record field whose control gets the focus; empty: none
};

// Lets googletest print a case by its `what` text instead of its bytes.
void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.what; }

class SaveCheckTest : public VelmoraTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SaveCheckTest, FirstBrokenRuleStopsTheSave)
{
    // The fresh card's dates, 12/03/2024, are the clock's day.
    fake.clock = QDateTime(QDate(2024, 3, 12), QTime(9, 0));
    StaffCard card = stafftest::freshCard(QStringLiteral("Rossi"), QStringLiteral("Mario"), u"12/03/2024"_s);
    GetParam().change(card);
    const SaveCheck check = checkForSaving(card);
    EXPECT_EQ(check.message, GetParam().message);
    EXPECT_EQ(check.passed(), GetParam().message.isEmpty());
    if (!check.passed()) {
        EXPECT_EQ(check.kind, GetParam().kind);
        // check.focus indexes kStaffLayout, and name() maps it back to the field name; a check
        // with no focus compares as an empty view.
        EXPECT_EQ(check.focus ? records::LayoutView(kStaffLayout).name(*check.focus) : std::string_view(),
                  GetParam().focus);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveCheckTest,
    ::testing::Values(
        CheckCase{"fresh card", [](StaffCard &) {}, {}, {}, {}},
        CheckCase{"blank surname", [](StaffCard &c) { c["Cognome"] = QStringLiteral("   "); },
                  QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente."),
                  ui::BoxKind::Warning, "Cognome"},
        CheckCase{"no name, no dates",
                  [](StaffCard &c) {
                      // The name is checked before the dates: with both gone, the message is about
                      // the name.
                      c["Nome"].clear();
                      c["Decorrenza"].clear();
                  },
                  QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Cliente."),
                  ui::BoxKind::Warning, "Nome"},
        CheckCase{"both dates empty",
                  [](StaffCard &c) {
                      // A blank date counts as empty.
                      c["Decorrenza"] = QStringLiteral(" ");
                      c["Scadenza"].clear();
                  },
                  QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di decorrenza "
                                 "dell'acquisto rateale effettuato."),
                  ui::BoxKind::Warning, "Decorrenza"},
        CheckCase{"expiry empty, hiring date wrong",
                  [](StaffCard &c) {
                      // Emptiness is checked for both dates before either is parsed: the missing
                      // expiry is reported, not the impossible decorrenza.
                      c["Decorrenza"] = QStringLiteral("31/02/2024");
                      c["Scadenza"].clear();
                  },
                  QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di scadenza della "
                                 "prossima rata."),
                  ui::BoxKind::Warning, "Scadenza"},
        CheckCase{"31 February", [](StaffCard &c) { c["Decorrenza"] = QStringLiteral(" 31/02/2024 "); },
                  QStringLiteral("Attenzione: la data di decorrenza 31/02/2024 non esiste.") + kDateHint,
                  ui::BoxKind::Plain, "Decorrenza"},
        CheckCase{"29 February of a leap year",
                  [](StaffCard &c) {
                      // 2024 is a leap year, so 29 February passes, and 1 March follows it.
                      c["Decorrenza"] = u"29/02/2024"_s;
                      c["Scadenza"] = u"01/03/2024"_s;
                  },
                  {},
                  {},
                  {}},
        CheckCase{"29 February of another year", [](StaffCard &c) { c["Scadenza"] = QStringLiteral("29/02/2023"); },
                  QStringLiteral("Attenzione: la data di scadenza 29/02/2023 non esiste.") + kDateHint,
                  ui::BoxKind::Plain, "Scadenza"},
        CheckCase{"expiry before hiring",
                  [](StaffCard &c) {
                      c["Decorrenza"] = u"10/05/2024"_s;
                      c["Scadenza"] = u"09/05/2024"_s;
                      // The notice is cleared too, yet the date order is reported, so dates are
                      // checked before the notice; no field gets the focus.
                      c["Preavviso"].clear();
                  },
                  QStringLiteral("Attenzione: la data di scadenza della prossima rata (09/05/2024) non può essere "
                                 "anteriore a quella di decorrenza (10/05/2024).\n\r\n\rPer poter salvare la scheda è "
                                 "necessario indicare un intervallo di tempo valido."),
                  ui::BoxKind::Plain, ""},
        CheckCase{"no notice", [](StaffCard &c) { c["Preavviso"] = QStringLiteral(" "); },
                  QStringLiteral("Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso."),
                  ui::BoxKind::Warning, "Preavviso"},
        CheckCase{"total longer than its field",
                  [](StaffCard &c) { c["Totale"] = QStringLiteral("999999999999999,00"); },
                  QStringLiteral("Attenzione: l'importo 999999999999999,00 indicato nel campo Compenso totale supera i "
                                 "15 caratteri che l'archivio può contenere.\n\r\n\rPer poter salvare la scheda è "
                                 "necessario indicare un importo più breve."),
                  ui::BoxKind::Warning, "Totale"},
        CheckCase{"fifteen digits as typed",
                  [](StaffCard &c) {
                      // Exactly 15 characters pass, with or without a decimal part.
                      c["Totale"] = u"999999999999999"_s;
                      c["Rata"] = u"123456789012,00"_s;
                  },
                  {},
                  {},
                  {}}));

struct CanonicalCase {
    const char16_t *typed;
    const char16_t *stored;
};

class CanonicalDateTest : public VelmoraTest, public ::testing::WithParamInterface<CanonicalCase> {};

// A typed decorrenza is stored in the gg/mm/aaaa form it was checked in: 5/3 takes the clock's
// year to become 05/03/2024, 24 becomes 2024, spaces around the parts go, and year 999 is padded
// to 0999.
TEST_P(CanonicalDateTest, DatesAreStoredAsTheDateThatWasChecked)
{
    fake.clock = QDateTime(QDate(2024, 3, 12), QTime(9, 0));
    StaffCard card = stafftest::freshCard();
    card["Decorrenza"] = QString::fromUtf16(GetParam().typed);
    card["Scadenza"] = QStringLiteral("31/12/2024");
    const SaveCheck check = checkForSaving(card);
    // On failure the check's message is printed.
    ASSERT_TRUE(check.passed()) << check.message.toStdString();
    EXPECT_EQ(check.decorrenza, QString::fromUtf16(GetParam().stored));
    EXPECT_EQ(check.scadenza, QStringLiteral("31/12/2024"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CanonicalDateTest,
                         ::testing::Values(CanonicalCase{u"5/3", u"05/03/2024"},
                                           CanonicalCase{u"5/3/24", u"05/03/2024"},
                                           CanonicalCase{u" 5 / 3 / 2024 ", u"05/03/2024"},
                                           CanonicalCase{u"31/12/2024", u"31/12/2024"},
                                           CanonicalCase{u"1/1/999", u"01/01/0999"}));

} // namespace
