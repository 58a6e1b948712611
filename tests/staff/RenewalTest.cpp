// Contracts due for renewal: the rule on a fixed day, the list line, and the
// list window over an archive holding a card that cannot be read.

#include "core/Renewal.h"
#include "staff/TfrmDaRinnovare.h"
#include "staff/TfrmIstruttori.h"
#include "ui/MessageBox.h"

#include "StaffFixture.h"
#include "support/CardTest.h"
#include "support/FakePrinting.h"
#include "support/FaultGuard.h"

#include <QListWidget>
#include <QPushButton>
#include <functional>

using namespace staff;

namespace {

// Builds a fresh card for the surname with name Mario and stores the expiry and notice texts
// exactly as given, unparsed, so blank or impossible values reach the code under test as typed.
StaffCard contract(const char *cognome, const char *scadenza, const char *preavviso)
{
    StaffCard c = stafftest::freshCard(QString::fromUtf8(cognome), QStringLiteral("Mario"));
    c["Scadenza"] = QString::fromUtf8(scadenza);
    c["Preavviso"] = QString::fromUtf8(preavviso);
    return c;
}

// The card's written bytes; stafftest::writeArchive puts such records one after another, so the
// first record passed is card 1 of the archive.
QByteArray record(const char *cognome, const char *scadenza, const char *preavviso)
{
    return contract(cognome, scadenza, preavviso).write();
}

class RenewalTest : public VelmoraTest {
protected:
    // The fake clock stands at 23:59 on 10 June 2024, and today() hands only its date to
    // renewalOf, so every case below is judged against 10 June 2024.
    void SetUp() override { fake.clock = QDateTime(QDate(2024, 6, 10), QTime(23, 59)); }
    QDate today() const { return fake.clock.date(); }
};

// Due when the expiry date less the notice days is today or earlier: 10/07/2024 less 30 days is
// 10/06/2024, today, so Due; 11/07/2024 less 30 is 11/06/2024, tomorrow, so NotDue. An impossible
// date, a blank text or a notice that is not a plain number gives Unreadable.
TEST_F(RenewalTest, DueWhenTheExpiryLessTheNoticeIsTodayOrEarlier)
{
    struct {
        const char *scadenza;
        const char *preavviso;
        Renewal expected;
    } cases[] = {
        {"11/06/2024", "0", Renewal::NotDue}, // tomorrow
        {"11/06/2024", "1", Renewal::Due},
        {"10/06/2024", "0", Renewal::Due}, // today
        {"01/01/2020", "0", Renewal::Due}, // expired long ago
        {"10/07/2024", "30", Renewal::Due},
        {"11/07/2024", "30", Renewal::NotDue},
        {"5/3", "0", Renewal::Due}, // this year's 5 March
        {"31/02/2024", "0", Renewal::Unreadable},
        {"", "0", Renewal::Unreadable},
        {"11/06/2024", "", Renewal::Unreadable},
        {"11/06/2024", "1a", Renewal::Unreadable},
    };
    // Streaming the expiry and the notice names the failing case in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(renewalOf(contract("Rossi", c.scadenza, c.preavviso), today()), c.expected)
            << c.scadenza << " - " << c.preavviso;
}

TEST_F(RenewalTest, LineShowsTheStoredTextsInFixedColumns)
{
    StaffCard c = contract("Rossi", "30/06/2024", "30");
    c["Recapito"] = QStringLiteral("333 1234567");
    c["Totale"] = QStringLiteral("1250,00");
    c["Rata"] = QStringLiteral("1234567890,1234");
    c["Acquisto"] = QStringLiteral("Tempo determinato");
    // Each amount fills 12 characters before two spaces: 1250,00 is padded with blanks, while
    // 1234567890,1234 loses its last three characters.
    EXPECT_EQ(RenewalListLine(c), QStringLiteral("Rossi Mario                     Tel. 333 1234567   Scad. 30/06/2024  "
                                                 "Tot. € 1250,00       Rata: € 1234567890,1  Tipo: Tempo determinato"));
}

// --- the list window -------------------------------------------------------------

class DaRinnovare : public CardTest<TfrmIstruttori> {
protected:
    void SetUp() override
    {
        // Set before CardTest's SetUp runs, so the register is set up with 10 June 2024 already on
        // the clock.
        fake.clock = QDateTime(QDate(2024, 6, 10), QTime(9, 0));
        CardTest<TfrmIstruttori>::SetUp();
    }
    // Opens the list from the register and runs `inside` in it.
    void openList(const std::function<void(TfrmDaRinnovare *)> &inside)
    {
        // The list opens as a modal dialog, so the handler must be in place before the click. It
        // runs while the dialog is shown, and an ASSERT failing inside it leaves only the lambda.
        fake.onModal([&](QDialog *d) {
            auto *list = qobject_cast<TfrmDaRinnovare *>(d);
            ASSERT_NE(list, nullptr);
            inside(list);
        });
        // The button that opens the list of contracts due.
        click("cmdScaduti");
    }
};

TEST_F(DaRinnovare, ACardThatCannotBeReadIsToldOnceAndTheCardsAfterItAreListed)
{
    // As of 10 June: Uno expired on 1 June; the first Tre (20/06, 0 days) is not due; the second
    // Tre reaches 10/06; Quattro's 31/02 cannot be read; Cinque reaches 10/06; Sei is due
    // tomorrow.
    stafftest::writeArchive(fake.folder, {record("Uno", "01/06/2024", "0"), record("Tre", "20/06/2024", "0"),
                                          record("Tre", "20/06/2024", "10"), record("Quattro", "31/02/2024", "0"),
                                          record("Cinque", "11/06/2024", "1"), record("Sei", "11/06/2024", "0")});
    openList([&](TfrmDaRinnovare *list) {
        EXPECT_EQ(list->windowTitle(), " Riepilogo contratti in scadenza o scaduti");
        const QStringList lines = list->lines();
        ASSERT_EQ(lines.size(), 3);
        // The three due cards come as Cinque, Tre, Uno, not in archive order.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cinque Mario")));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Tre Mario")));
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Uno Mario")));
        // Shown once, when the list was filled.
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        // The card is named by its place in the archive counted from one, so Quattro, the fourth
        // record, is card 4.
        EXPECT_EQ(fake.messages[0].text,
                  QStringLiteral("Attenzione: la scheda n. 4 dell'archivio non indica una data di prossima scadenza o "
                                 "dei giorni di preavviso validi e non compare nel riepilogo.\n\r\n\rPer includerla è "
                                 "necessario correggerla e salvarla di nuovo."));
        // The search field holds the focus once the list is shown.
        EXPECT_EQ(focused(list), list->txtTrova);
        // Record 2 gives the same line but is not due: the line is record 3's.
        const QPoint at = list->lstRecords->visualItemRect(list->lstRecords->item(1)).center();
        // A single click selects the row before the double click opens it.
        QTest::mouseClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(shownPosition(), "3");
    // The notice of 10 days belongs only to record 3.
    EXPECT_EQ(edit("txtPreavviso")->text(), "10");
    // Opening the card from the list adds no message to the single warning.
    EXPECT_EQ(fake.messages.size(), 1u);

    // Several numbers are joined with ", " under the plural wording; no numbers give an empty
    // notice.
    EXPECT_TRUE(renewalNotice({4, 9}).startsWith(QStringLiteral("Attenzione: le schede n. 4, 9 dell'archivio non ")));
    EXPECT_EQ(renewalNotice({}), QString());
}

// No archive is written here: the list comes up empty, searching it gives a plain message, and the
// archive file exists afterwards.
TEST_F(DaRinnovare, AnEmptyOrMissingArchiveGivesAnEmptyList)
{
    openList([&](TfrmDaRinnovare *list) {
        EXPECT_EQ(list->lstRecords->count(), 0);
        clickOn(list->btnTrova);
    });
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[0].text, "Ricerca non applicabile: la lista non contiene nessuna voce.");
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Dipendenti.pro"))));
}

TEST_F(DaRinnovare, AReadFailureIsToldOnceAndTheListClosesWithoutPrinting)
{
    const QByteArray due = record("Rossi", "01/06/2024", "0");
    stafftest::writeArchive(fake.folder, {due, due, due});
    int reads = 0;
    // The fault hits only the third read; writes and the first two reads go through.
    FaultGuard failing([&reads](records::FileOp op, const QString &) {
        return records::Fault(op == records::FileOp::Read && ++reads == 3);
    });
    FakePrinting printing;
    int listed = -1;
    bool open = true;
    openList([&](TfrmDaRinnovare *list) {
        // Read inside the dialog: the lines from the two reads before the fault must not be shown.
        listed = int(list->lines().size());
        open = list->isVisible();
        // Called directly, since the window is already closed and its button cannot be clicked.
        list->btnStampaClick();
    });
    EXPECT_EQ(listed, 0) << "the lines read before the failure are not the list";
    EXPECT_FALSE(open);
    EXPECT_TRUE(printing.requests.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
}

TEST_F(DaRinnovare, TheListPrintsUnderItsTitle)
{
    // One card expired on 1 June, so the list has exactly one line to print.
    stafftest::writeArchive(fake.folder, {record("Rossi", "01/06/2024", "0")});
    FakePrinting printing;
    openList([](TfrmDaRinnovare *list) { clickOn(list->btnStampa); });
    ASSERT_EQ(printing.requests.size(), 1u);
    // The printed title lacks the leading space of the window title.
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtTitolo")), "Riepilogo contratti in scadenza o scaduti");
    EXPECT_TRUE(printing.lastDocument().text(QStringLiteral("txtRiepilogo")).startsWith(QStringLiteral("Rossi Mario")));
}

} // namespace
