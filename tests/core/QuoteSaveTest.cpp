// Saving a quote: totals first, the checks in their order, then the write.

#include "core/QuoteSave.h"
#include "records/Error.h"

#include "support/VelmoraTest.h"

using quotes::QuoteRecord;

namespace {

QuoteRecord completeQuote()
{
    // Every field the checks need is filled and valid, and 40 guests with prices 5,00 and 15,00
    // and a deposit of 100,00 make the totals easy to trace.
    QuoteRecord q;
    q["Ristorante"] = QStringLiteral("Da Mario");
    q["NumFatt"] = QStringLiteral("7");
    q["Data"] = QStringLiteral("10/01/2014");
    q["Cliente"] = QStringLiteral("Rossi Mario");
    q["TotPersone"] = QStringLiteral("40");
    q["PrezzoApe"] = QStringLiteral("5,00");
    q["PrezzoPri"] = QStringLiteral("15,00");
    q["Acconto"] = QStringLiteral("100,00");
    return q;
}

class QuoteSaveTest : public VelmoraTest {
protected:
    // The fake clock puts the current year at 2014, the year a date typed without one falls in.
    void SetUp() override { fake.clock = QDateTime(QDate(2014, 3, 5), QTime(10, 0)); }
    QString archivePath() const { return path(QStringLiteral("2014.mnu")); }
};

TEST_F(QuoteSaveTest, ChecksInTheirOrder)
{
    struct Case {
        const char *what;
        std::function<void(QuoteRecord &)> change;
        // Built from a field name and compared by its index with the field the check reports.
        quotes::QuoteField field;
        const char *message;
    };
    // The checks run in the order restaurant, number, date present, customer, guests, date valid;
    // each case that empties two fields expects the earlier one, and the amount case shows that a
    // malformed amount is reported before even the restaurant.
    const Case cases[] = {
        {"no restaurant", [](QuoteRecord &q) { q["Ristorante"] = QStringLiteral("  "); }, "Ristorante",
         "Attenzione: per salvare il preventivo è necessario indicare la denominazione del Ristorante."},
        {"restaurant before customer",
         [](QuoteRecord &q) {
             q["Ristorante"].clear();
             q["Cliente"].clear();
         },
         "Ristorante", "Attenzione: per salvare il preventivo è necessario indicare la denominazione del Ristorante."},
        {"no number", [](QuoteRecord &q) { q["NumFatt"].clear(); }, "NumFatt",
         "Attenzione: per salvare la scheda è necessario indicare il numero progressivo del preventivo."},
        {"no date", [](QuoteRecord &q) { q["Data"].clear(); }, "Data",
         "Attenzione: per salvare la scheda è necessario indicare la data di emissione del preventivo."},
        {"customer before guests",
         [](QuoteRecord &q) {
             q["Cliente"].clear();
             q["TotPersone"].clear();
         },
         "Cliente", "Attenzione: per salvare il preventivo è necessario indicare il nome del Cliente."},
        {"no guests", [](QuoteRecord &q) { q["TotPersone"] = QStringLiteral(" "); }, "TotPersone",
         "Attenzione: per salvare il preventivo è necessario indicare il totale delle persone."},
        {"guests before the date's validity",
         [](QuoteRecord &q) {
             q["TotPersone"].clear();
             q["Data"] = QStringLiteral("31/02/2014");
         },
         "TotPersone", "Attenzione: per salvare il preventivo è necessario indicare il totale delle persone."},
        {"no such date", [](QuoteRecord &q) { q["Data"] = QStringLiteral("31/02/2014"); }, "Data",
         "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare una "
         "data valida nel formato gg/mm/anno."},
        {"an amount before every check",
         [](QuoteRecord &q) {
             q["Ristorante"].clear();
             q["PrezzoSec"] = QStringLiteral("1,2,3");
         },
         "PrezzoSec", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh complete quote, so only its own change can make the check
        // fail.
        QuoteRecord q = completeQuote();
        c.change(q);
        const quotes::SaveCheck check = quotes::checkBeforeSaving(q);
        EXPECT_FALSE(check.accepted);
        EXPECT_EQ(check.field, c.field.index);
        // A null message leaves the text of the amount's error unchecked; only its field is
        // compared.
        if (c.message) {
            EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(QuoteSaveTest, TheSaveComputesTheTotalsItStores)
{
    QuoteRecord q = completeQuote();
    q["Data"] = QStringLiteral("10/01"); // day and month only: a date, stored as typed
    // checkBeforeSaving writes the totals into q itself, before the quote is stored.
    const quotes::SaveCheck check = quotes::checkBeforeSaving(q);
    ASSERT_TRUE(check.accepted) << check.message.toStdString();
    // TotaleMenu is the sum of the prices, 5 + 15 = 20; TotalePreventivo is that times the 40
    // guests, 800; Saldo subtracts the deposit, 800 − 100 = 700.
    EXPECT_EQ(q["TotaleMenu"], QStringLiteral("20,00"));
    EXPECT_EQ(q["TotalePreventivo"], QStringLiteral("800,00"));
    EXPECT_EQ(q["Saldo"], QStringLiteral("700,00"));

    // Without guests nothing is computed and "1" is not slipped in: the check refuses.
    QuoteRecord noGuests = completeQuote();
    noGuests["TotPersone"].clear();
    EXPECT_FALSE(quotes::checkBeforeSaving(noGuests).accepted);
    // The refused quote keeps its empty guests and its empty totals: nothing is written into it.
    EXPECT_TRUE(noGuests["TotPersone"].isEmpty());
    EXPECT_TRUE(noGuests["TotaleMenu"].isEmpty());
}

} // namespace
