// The four checks and the verdicts their windows show, as tables of cases.

#include "core/Checks.h"

#include <gtest/gtest.h>

using checks::Outcome;

namespace {

struct VerdictCase {
    const char *input; // UTF-8
    Outcome outcome;
    const char *detail; // office or card type named ("" for none)
};

std::ostream &operator<<(std::ostream &os, const VerdictCase &c) { return os << '"' << c.input << '"'; }

QString q(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

// ---------------------------------------------------------------------------
// VAT number

class PivaCases : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(PivaCases, Verdict)
{
    const VerdictCase &c = GetParam();
    const checks::Verdict v = checks::pivaVerdict(q(c.input));
    EXPECT_EQ(v.outcome, c.outcome);
    EXPECT_EQ(v.detail, q(c.detail));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PivaCases,
    ::testing::Values(
        VerdictCase{"00000000000", Outcome::Valid, ""}, // sum 0, check 0; office 000 names none
        VerdictCase{"00000000158", Outcome::Valid, "Milano 1"}, VerdictCase{"12345670017", Outcome::Valid, "Torino"},
        VerdictCase{"01234561205", Outcome::Valid, "Bologna 2"}, VerdictCase{"01234561213", Outcome::Valid, "Napoli 2"},
        VerdictCase{"01234561015", Outcome::Valid, "Bologna 2"},
        VerdictCase{"01234561031", Outcome::Valid, ""}, // 103: no office has it
        VerdictCase{"12345670018", Outcome::Wrong, ""}, // wrong last digit
        VerdictCase{"12345670071", Outcome::Wrong, ""}, // two digits swapped
        VerdictCase{"1234567001A", Outcome::Wrong, ""}, // eleven characters, not all digits
        VerdictCase{"1234 670017", Outcome::Wrong, ""}, // a blank inside counts and is no digit
        VerdictCase{"", Outcome::Form, ""}, VerdictCase{"1234567001", Outcome::Form, ""},
        VerdictCase{"123456700170", Outcome::Form, ""}, VerdictCase{" 12345670017", Outcome::Form, ""}, // not trimmed
        VerdictCase{"1234567890123456", Outcome::Form, ""})); // a tax code of digits

TEST(Piva, Messages)
{
    EXPECT_EQ(checks::pivaVerdict(q("01234561205")).message,
              q("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                "E' stato rilasciato dall'Ufficio IVA del Comune di Bologna 2."));
    EXPECT_EQ(checks::pivaVerdict(q("00000000406")).detail, q("Forlì"));
    // An office code outside the table: the verdict alone, never "del Comune di .".
    EXPECT_EQ(checks::pivaVerdict(q("01234561031")).message, q("Il numero di partita IVA digitato risulta VALIDO."));
    EXPECT_EQ(checks::pivaVerdict(q("12345670018")).message,
              q("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato."));
    EXPECT_EQ(checks::pivaVerdict(QString()).message,
              q("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
}

TEST(Piva, OfficeTable)
{
    // 001..102 without a gap, then 120 and 121; nothing else.
    int named = 0;
    for (int code = 0; code <= 999; ++code) {
        if (!checks::vatOffice(QString::asprintf("%03d", code)).isEmpty())
            ++named;
    }
    EXPECT_EQ(named, 104);
    EXPECT_EQ(checks::vatOffice(q("001")), q("Torino"));
    EXPECT_EQ(checks::vatOffice(q("096")), q("Monza (Milano 2)"));
    EXPECT_EQ(checks::vatOffice(q("102")), q("Napoli 2"));
    EXPECT_TRUE(checks::vatOffice(q("103")).isEmpty());
    EXPECT_TRUE(checks::vatOffice(q("1")).isEmpty());
}

// ---------------------------------------------------------------------------
// Tax code

class CfCases : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(CfCases, Verdict)
{
    const VerdictCase &c = GetParam();
    EXPECT_EQ(checks::cfVerdict(q(c.input)).outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CfCases,
    ::testing::Values(VerdictCase{"RSSMRA85T10A562S", Outcome::Valid, ""},
                      VerdictCase{"rssmra85t10a562s", Outcome::Valid, ""}, // upper-cased by the check
                      VerdictCase{"RssMra85t10A562s", Outcome::Valid, ""},
                      VerdictCase{"RSSMRA8XT10A562K", Outcome::Valid, ""}, // letter where a digit belongs
                      VerdictCase{"RSSMRA8:T10A562N", Outcome::Valid, ""}, // a sign counts 0
                      VerdictCase{"RSSMRA85T10A562T", Outcome::Wrong, ""},
                      VerdictCase{"RSSMRA85T10A5621", Outcome::Wrong, ""}, // a digit as check character
                      VerdictCase{"RSSMRA85T10A526S", Outcome::Wrong, ""},
                      VerdictCase{"RSSMRA 5T10A562S", Outcome::Wrong, ""}, // blank inside: outside the tables
                      VerdictCase{"RSSMRA85T1.A562S", Outcome::Wrong, ""},
                      VerdictCase{"RSSMRÀ85T10A562S", Outcome::Wrong, ""},
                      VerdictCase{"RSSMRA85T10A562[", Outcome::Wrong, ""}, VerdictCase{"", Outcome::Form, ""},
                      VerdictCase{"RSSMRA85T10A562", Outcome::Form, ""},
                      VerdictCase{"RSSMRA85T10A562SX", Outcome::Form, ""},
                      VerdictCase{"RSSMRA 85T10A562S", Outcome::Form, ""},   // the blank counts toward 16
                      VerdictCase{" RSSMRA85T10A562S", Outcome::Form, ""})); // not trimmed

TEST(Cf, EveryCharacterOutsideTheTablesIsWrong)
{
    // Whatever the character, a code holding one outside "0".."Z" is never valid,
    // and nothing is read outside the tables (the sanitizer build would see it).
    for (char16_t c : {u' ', u'!', u'/', u'[', u'a', u'~', u'\u00e0', u'\u20ac', u'\uffff'}) {
        for (int at = 0; at < 15; ++at) {
            QString code = q("RSSMRA85T10A562S");
            code[at] = QChar(c);
            EXPECT_FALSE(checks::CheckCF(code)) << at;
        }
    }
    EXPECT_FALSE(checks::CheckCF(q("RSSMRA85T10A562")));
}

TEST(Cf, Messages)
{
    EXPECT_EQ(checks::cfVerdict(q("RSSMRA85T10A562S")).message, q("Il codice fiscale digitato è VALIDO."));
    EXPECT_EQ(checks::cfVerdict(q("RSSMRA85T10A562T")).message, q("Attenzione: il codice fiscale digitato è ERRATO."));
    EXPECT_EQ(checks::cfVerdict(QString()).message,
              q("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
}

// ---------------------------------------------------------------------------
// Credit card

class CartaCases : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(CartaCases, Verdict)
{
    const VerdictCase &c = GetParam();
    const checks::Verdict v = checks::cartaVerdict(q(c.input));
    EXPECT_EQ(v.outcome, c.outcome);
    EXPECT_EQ(v.detail, q(c.detail));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CartaCases,
    ::testing::Values(VerdictCase{"4111111111111111", Outcome::Valid, "Visa"},
                      VerdictCase{"5500000000000004", Outcome::Valid, "MasterCard"},
                      VerdictCase{"6011111111111117", Outcome::Valid, "Discover"},
                      VerdictCase{"378282246310005", Outcome::Valid, "American Express"},
                      VerdictCase{"30569309025904", Outcome::Valid, "Diner's Club / Carte Blanche"},
                      VerdictCase{"3530111333300000", Outcome::Valid, "JCB"},
                      VerdictCase{"4111-1111-1111-1111", Outcome::Valid, "Visa"},   // dashes skipped
                      VerdictCase{"41111111111111111115", Outcome::Valid, "Visa"},  // twenty digits
                      VerdictCase{"411111111111111111159", Outcome::Valid, "Visa"}, // the 21st is not read
                      VerdictCase{"422222222222222222228", Outcome::Wrong, ""},     // valid only with the 21st
                      VerdictCase{"4111111111111112", Outcome::Wrong, ""},
                      VerdictCase{"32000000000002", Outcome::Wrong, ""},   // passes, 32 names no type
                      VerdictCase{"3912345678901232", Outcome::Wrong, ""}, // passes, 39 names no type
                      VerdictCase{"3 0569309025904", Outcome::Wrong, ""},  // passes, "3 " names no type
                      VerdictCase{"22210000000009", Outcome::Wrong, ""},   // passes, begins with 2
                      VerdictCase{"7000000000003", Outcome::Wrong, ""},    // passes, begins with 7
                      VerdictCase{"0", Outcome::Wrong, ""},                // passes, result -2
                      VerdictCase{"abc", Outcome::Wrong, ""},              // no digit at all
                      VerdictCase{"", Outcome::Form, ""}, VerdictCase{"   ", Outcome::Form, ""}));

TEST(Carta, VcResults)
{
    EXPECT_EQ(checks::Vc(q("0")), -2);
    EXPECT_EQ(checks::Vc(q("5")), 0);
    EXPECT_EQ(checks::Vc(q("")), 0);
    EXPECT_EQ(checks::Vc(q("18")), -1);
    EXPECT_EQ(checks::Vc(q("22210000000009")), 0);
    EXPECT_EQ(checks::Vc(q("7000000000003")), 5);
    EXPECT_EQ(checks::Vc(q("378282246310005")), 1);
    // Blanks at the front take places among the twenty characters read.
    EXPECT_EQ(checks::Vc(q("41111111111111111115")), 2);
    EXPECT_EQ(checks::Vc(q(" 41111111111111111115")), 0);
}

TEST(Carta, Messages)
{
    EXPECT_EQ(checks::cartaVerdict(q("4111-1111-1111-1111")).message,
              q("Il numero di carta di credito 4111-1111-1111-1111 risulta valido.\r\n\r\n"
                "La carta di credito è del tipo Visa."));
    const QString wrong = q("Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
                            "Non è quindi possibile fornire informazioni relative al tipo di carta di credito.");
    EXPECT_EQ(checks::cartaVerdict(q("4111111111111112")).message, wrong);
    EXPECT_EQ(checks::cartaVerdict(q("32000000000002")).message, wrong);
    EXPECT_EQ(checks::cartaVerdict(q(" ")).message,
              q("Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo."));
}

// ---------------------------------------------------------------------------
// IBAN

class IbanCases : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(IbanCases, Verdict)
{
    const VerdictCase &c = GetParam();
    EXPECT_EQ(checks::ibanVerdict(q(c.input)).outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IbanCases,
    ::testing::Values(VerdictCase{"IT60X0542811101000000123456", Outcome::Valid, ""},
                      VerdictCase{"it60x0542811101000000123456", Outcome::Valid, ""},
                      VerdictCase{"  IT60X0542811101000000123456 ", Outcome::Valid, ""}, // trimmed
                      VerdictCase{"FR1420041010050500013M02606", Outcome::Valid, ""},    // another country, 27 long
                      VerdictCase{"IBANGI75NWBK000000007099453", Outcome::Valid, ""},    // "IBAN" dropped
                      VerdictCase{"GI75NWBKiban000000007099453", Outcome::Valid, ""},    // wherever it stands
                      VerdictCase{"IT60X0542811101000000123457", Outcome::Wrong, ""},    // one digit changed
                      VerdictCase{"IT60X0542811101000000123465", Outcome::Wrong, ""},
                      VerdictCase{"IT60X0542811101000000-23456", Outcome::Wrong, ""},
                      VerdictCase{"IT60X054281110100000012345è", Outcome::Wrong, ""},
                      VerdictCase{"GB82 WEST 1234 5698 7654 32", Outcome::Valid,
                                  ""}, // 27 with blanks: tested without them
                      VerdictCase{"GB82 WEST12345698765432    ", Outcome::Form, ""},  // trimmed it is shorter
                      VerdictCase{"IT60 X054 2811 1010 0000 01", Outcome::Wrong, ""}, // a grouped IBAN cut to 27
                      VerdictCase{"", Outcome::Form, ""}, VerdictCase{"IT60X054281110100000012345", Outcome::Form, ""},
                      VerdictCase{"IT60 X054 2811 1010 0000 0123 456", Outcome::Form, ""})); // grouped: too long

TEST(Iban, Helpers)
{
    EXPECT_EQ(checks::ChangeAlpha(q("AZ09-b")), q("103509-b"));
    EXPECT_EQ(checks::CalculateDigits(q("IT60X0542811101000000123456")), 1);
    EXPECT_EQ(checks::CalculateDigits(q("")), 0);
    EXPECT_EQ(checks::CalculateDigits(q("IT60X05428111010000001234.6")), 0);
    // A long string of digits: the remainder, not an overflow.
    EXPECT_EQ(checks::CalculateDigits(q("0000") + QString(60, QLatin1Char('9'))), 26);
    EXPECT_EQ(checks::CalculateDigits(q("0000") + QString(61, QLatin1Char('9'))), 50);
}

TEST(Iban, Messages)
{
    EXPECT_EQ(checks::ibanVerdict(q("IT60X0542811101000000123456")).message, q("L'IBAN digitato è VALIDO."));
    EXPECT_EQ(checks::ibanVerdict(q("IT60X0542811101000000123457")).message,
              q("Attenzione: l'IBAN digitato è ERRATO!"));
    EXPECT_EQ(checks::ibanVerdict(q("IT")).message,
              q("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
}
