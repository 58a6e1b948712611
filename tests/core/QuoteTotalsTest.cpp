// The totals of a quote: menu total, quote total and balance.

#include "core/QuoteTotals.h"

#include <gtest/gtest.h>

using quotes::QuoteField;
using quotes::TotalsInput;
using quotes::TotalsOutcome;

namespace {

// Builds a TotalsInput from seven price texts, the deposit and the guest count, converting each
// from UTF-8. Nothing else in the input is set.
TotalsInput input(std::array<const char *, 7> prices, const char *deposit, const char *guests)
{
    TotalsInput in;
    for (std::size_t i = 0; i < prices.size(); ++i)
        in.prices[i] = QString::fromUtf8(prices[i]);
    in.deposit = QString::fromUtf8(deposit);
    in.guests = QString::fromUtf8(guests);
    return in;
}

// The seven prices add up to 70,00 (5 + 12,5 + 15 + 18 + 4 + 6,5 + 9).
const std::array<const char *, 7> kMenu{"5,00", "12,50", "15,00", "18,00", "4,00", "6,50", "9,00"};

// The menu total is the sum of the prices, the quote total is the menu total times the guests, and
// the balance is the quote total less the deposit. For example, 70,00 × 40 = 2800,00 and 2800,00 −
// 500,00 = 2300,00. Blank prices count as zero, and a blank deposit is shown as "0,00". Guests
// written with blanks around them are accepted. The price 2,675 comes out as 2,67.
TEST(QuoteTotals, WorkedExamples)
{
    struct Case {
        const char *what;
        TotalsInput in;
        const char *menu, *quote, *balance, *deposit;
    };
    const Case cases[] = {
        {"the agreed menu", input(kMenu, "500,00", "40"), "70,00", "2800,00", "2300,00", "500,00"},
        {"one guest", input(kMenu, "500,00", "1"), "70,00", "70,00", "-430,00", "500,00"},
        {"a deposit above the total", input({"300", "", "", "", "", "", ""}, "350,00", "1"), "300,00", "300,00",
         "-50,00", "350,00"},
        {"no deposit", input(kMenu, "  ", "2"), "70,00", "140,00", "140,00", "0,00"},
        {"no long fraction", input({"0,10", "0,20", "0,00", "0,00", "0,00", "0,00", "0,00"}, "0,00", "1"), "0,30",
         "0,30", "0,30", "0,00"},
        {"halves of a cent", input({"2,675", "", "", "", "", "", ""}, "", "1"), "2,67", "2,67", "2,67", "0,00"},
        {"guests with blanks", input({"1,5", "", "", "", "", "", ""}, "", " 3 "), "1,50", "4,50", "4,50", "0,00"},
        {"a negative balance of cents", input({"1,00", "", "", "", "", "", ""}, "2,27", "1"), "1,00", "1,00", "-1,27",
         "2,27"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TotalsOutcome out = quotes::computeTotals(c.in);
        // ASSERT stops the case on a refusal and prints its message, instead of comparing empty
        // totals.
        ASSERT_EQ(out.status, TotalsOutcome::Computed) << out.message.toStdString();
        EXPECT_EQ(out.menuTotal, QString::fromUtf8(c.menu));
        EXPECT_EQ(out.quoteTotal, QString::fromUtf8(c.quote));
        EXPECT_EQ(out.balance, QString::fromUtf8(c.balance));
        EXPECT_EQ(out.deposit, QString::fromUtf8(c.deposit));
    }
}

// With DefaultOnly, the first step only fills empty guests with "1" and returns GuestsDefaulted,
// leaving the totals shown before (9,99) untouched. Only the second step computes: 70,00 × 1 =
// 70,00, and 70,00 − 500,00 = −430,00.
TEST(QuoteTotals, EmptyGuestsFirstBecomeOneThenTheTotalsFollow)
{
    quotes::QuoteRecord q;
    q["PrezzoApe"] = QStringLiteral("70,00");
    q["Acconto"] = QStringLiteral("500,00");
    q["TotaleMenu"] = q["TotalePreventivo"] = q["Saldo"] = QStringLiteral("9,99"); // shown before
    const TotalsOutcome first = quotes::runTotalsStep(q, quotes::EmptyGuests::DefaultOnly);
    EXPECT_EQ(first.status, TotalsOutcome::GuestsDefaulted);
    EXPECT_EQ(q["TotPersone"], QStringLiteral("1"));
    EXPECT_EQ(q["TotaleMenu"], QStringLiteral("9,99"));
    EXPECT_EQ(q["Saldo"], QStringLiteral("9,99"));

    EXPECT_EQ(quotes::runTotalsStep(q, quotes::EmptyGuests::DefaultOnly).status, TotalsOutcome::Computed);
    EXPECT_EQ(q["TotaleMenu"], QStringLiteral("70,00"));
    EXPECT_EQ(q["TotalePreventivo"], QStringLiteral("70,00"));
    EXPECT_EQ(q["Saldo"], QStringLiteral("-430,00"));
}

// Before printing, missing guests are never filled in. The step returns Skipped and leaves the
// record as it was, stale total included. With 3 guests it computes 12,00 × 3 = 36,00 and writes
// the blank deposit as "0,00".
TEST(QuoteTotals, PrintingComputesWhatItCanAndInventsNoGuests)
{
    quotes::QuoteRecord q;
    q["PrezzoPri"] = QStringLiteral("12,00");
    q["TotaleMenu"] = QStringLiteral("99,00"); // stale
    const quotes::QuoteRecord shown = q;
    EXPECT_EQ(quotes::totalsBeforePrinting(q).status, TotalsOutcome::Skipped);
    EXPECT_EQ(q, shown) << "without guests the quote prints as shown";

    q["TotPersone"] = QStringLiteral("3");
    EXPECT_EQ(quotes::totalsBeforePrinting(q).status, TotalsOutcome::Computed);
    EXPECT_EQ(q["TotaleMenu"], QStringLiteral("12,00"));
    EXPECT_EQ(q["Acconto"], QStringLiteral("0,00"));
    EXPECT_EQ(q["Saldo"], QStringLiteral("36,00"));
}

// Any field whose text does not parse refuses the whole step. The outcome names that field's index
// and its caption, and the record stays as it was. A dot as the decimal separator, an overflowing
// "1e400" and a letter O in "4O" are all refused.
TEST(QuoteTotals, AFieldThatIsNoNumberStopsEverythingAndIsNamed)
{
    struct Case {
        QuoteField field; // the record field holding the bad text
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {"PrezzoApe", "1,2,3", "Prezzo aperitivi"}, {"PrezzoBev", "12.5", "Prezzo vini e bevande"}, // pasted with a dot
        {"PrezzoDes", "1e400", "Prezzo dessert"}, // beyond any number, not zero
        {"Acconto", "cento", "Acconto versato"},    {"TotPersone", "4O", "Tot. persone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        quotes::QuoteRecord q;
        q["PrezzoApe"] = QStringLiteral("10,00");
        q["Acconto"] = QStringLiteral("150,00");
        q["TotPersone"] = QStringLiteral("40");
        q["TotaleMenu"] = q["TotalePreventivo"] = q["Saldo"] = QStringLiteral("1,00");
        q[c.field] = QString::fromUtf8(c.text);
        // The copy lets the test prove that a refused step changed no field.
        const quotes::QuoteRecord before = q;

        const TotalsOutcome out = quotes::runTotalsStep(q, quotes::EmptyGuests::DefaultOnly);
        EXPECT_EQ(out.status, TotalsOutcome::Refused);
        EXPECT_EQ(out.field, c.field.index);
        EXPECT_TRUE(out.message.startsWith(
            QStringLiteral("Attenzione: il campo \"%1\" non contiene ").arg(QString::fromUtf8(c.caption))))
            << out.message.toStdString();
        EXPECT_EQ(q, before); // nothing zeroed, the typed deposit least of all
    }
}

// A total that parses but has more characters than its record field is refused with that field
// named, rather than cut. With no prices, a deposit of 9999999999 and one guest, the balance is 0
// − 9999999999. "-999999,99" has exactly the 10 characters of the balance field.
TEST(QuoteTotals, ATotalLongerThanItsRecordFieldIsRefusedNotCut)
{
    const std::array<const char *, 7> huge{"9999999999", "9999999999", "9999999999", "9999999999",
                                           "9999999999", "9999999999", "9999999999"};
    const TotalsOutcome menu = quotes::computeTotals(input(huge, "", "1")); // 69999999993,00: 14 > 12
    EXPECT_EQ(menu.status, TotalsOutcome::Refused);
    EXPECT_EQ(menu.field, QuoteField("TotaleMenu").index);
    EXPECT_TRUE(menu.message.contains(QStringLiteral("\"Totale menu\" è troppo grande")));

    // A balance of -9999999999,00 is 14 characters in a field of 10.
    const TotalsOutcome balance = quotes::computeTotals(input({"", "", "", "", "", "", ""}, "9999999999", "1"));
    EXPECT_EQ(balance.status, TotalsOutcome::Refused);
    EXPECT_EQ(balance.field, QuoteField("Saldo").index);

    // The longest balance that fits passes.
    EXPECT_EQ(quotes::computeTotals(input({"", "", "", "", "", "", ""}, "999999,99", "1")).balance,
              QStringLiteral("-999999,99"));
}

// Deposits are refused in both signs. A deposit names its own field. Otherwise the first total
// that overflows is named: a price names the menu total, and 1E14 guests × 10 names the quote
// total.
TEST(QuoteTotals, AnAmountBeyondWhatTheTotalsHoldIsRefusedNeverShownAsZero)
{
    // From 10^15 on an amount cannot be written without an exponent, which
    // the rounding would show as "0,00".
    struct Case {
        const char *what;
        TotalsInput in;
        QuoteField named;
        const char *caption;
    };
    // With all seven prices blank, the menu and quote totals are zero, so only the deposit drives
    // the balance.
    const std::array<const char *, 7> none{"", "", "", "", "", "", ""};
    const Case cases[] = {
        {"a deposit, named itself", input(kMenu, "1E16", "1"), "Acconto", "Acconto versato"},
        {"a negative deposit", input(kMenu, "-1E16", "40"), "Acconto", "Acconto versato"},
        {"a price", input({"1E16", "", "", "", "", "", ""}, "", "1"), "TotaleMenu", "Totale menu"},
        {"guests", input({"10", "", "", "", "", "", ""}, "", "1E14"), "TotalePreventivo", "Totale preventivo"},
        {"a balance", input(none, "999999999999999", "1"), "Saldo", "Saldo rimanente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TotalsOutcome out = quotes::computeTotals(c.in);
        EXPECT_EQ(out.status, TotalsOutcome::Refused) << out.balance.toStdString();
        EXPECT_EQ(out.field, c.named.index);
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("Attenzione: il risultato del campo \"%1\" è troppo grande")
                                               .arg(QString::fromUtf8(c.caption))))
            << out.message.toStdString();
    }
}

// An amount such as 1e-400, which underflows, is read as zero rather than refused. That gives 5,00
// × 2 = 10,00, and the balance is 10,00 − 0.
TEST(QuoteTotals, AnAmountTooSmallToHoldCountsAsZero)
{
    const TotalsOutcome out = quotes::computeTotals(input({"1e-400", "5,00", "", "", "", "", ""}, "1e-400", "2"));
    ASSERT_EQ(out.status, TotalsOutcome::Computed) << out.message.toStdString();
    EXPECT_EQ(out.menuTotal, QStringLiteral("5,00"));
    EXPECT_EQ(out.quoteTotal, QStringLiteral("10,00"));
    EXPECT_EQ(out.balance, QStringLiteral("10,00"));
}

// Editing a price resets the menu total and the balance, in that order, because QList equality
// compares order. The deposit resets only the balance. Guests and "Aperitivi" reset nothing.
TEST(QuoteTotals, KeysResetTheTotalsThatDependOnTheField)
{
    const QList<std::size_t> both{QuoteField("TotaleMenu").index, QuoteField("Saldo").index};
    EXPECT_EQ(quotes::totalsResetByKey(QuoteField("PrezzoApe").index), both);
    EXPECT_EQ(quotes::totalsResetByKey(QuoteField("PrezzoBev").index), both);
    EXPECT_EQ(quotes::totalsResetByKey(QuoteField("Acconto").index), QList<std::size_t>{QuoteField("Saldo").index});
    EXPECT_TRUE(quotes::totalsResetByKey(QuoteField("TotPersone").index).isEmpty());
    EXPECT_TRUE(quotes::totalsResetByKey(QuoteField("Aperitivi").index).isEmpty());
}

} // namespace
