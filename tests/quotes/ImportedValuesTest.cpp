// A customer record copied into the quote editor through the customer search:
// each value keeps its characters as the customer card holds them, losing only
// control characters, what exceeds the quote field and the blanks a save
// trims, so that a save stores exactly what the editor shows.

#include "core/CustomerCard.h"
#include "quotes/TfrmPrescrizioni.h"
#include "records/Archive.h"
#include "records/Cp1252.h"

#include "support/CardTest.h"
#include "support/CustomerPicker.h"

namespace {

class ImportedValuesTest : public CardTest<TfrmPrescrizioni> {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        // As the year chooser does before it shows the editor.
        window->setArchive(path(QStringLiteral("2026.mnu")));
    }
    void set(const char *name, const QString &text) { window->setText(QString::fromLatin1(name), text); }
};

TEST_F(ImportedValuesTest, ACustomerEntersTheQuoteAsItsCardHoldsItAndIsSavedAsShown)
{
    // An old archive, or one edited by hand, holds what the customer card's
    // own fields would not take.
    const QString payment = QString(49, QLatin1Char('b')) + QLatin1Char(' ') + QString(200, QLatin1Char('c'));
    records::Archive(customers::customerArchivePath(), customers::kCustomerCard.size())
        .append(::recordOf(customers::kCustomerCard, {{"Ditta", QStringLiteral("Rossi\tMario\x1B[31m")},
                                                      {"PartitaIva", "12AB5"},
                                                      {"CodFisc", "rssmra 85t10a562"},
                                                      {"CapRes", "2O1OO"},
                                                      {"ProvRes", "mi"},
                                                      {"Pagamento", payment}}));
    fake.onModal(pickTheOnlyCustomer);
    click("impCliente");

    const struct {
        const char *control;
        const char *field;
        QString shown;
    } expected[] = {
        {"txtCliente", "Cliente", QStringLiteral("Rossi Mario[31m")},
        // Letters a VAT number's field refuses when typed: still the same number.
        {"txtPartitaIva", "PartitaIva", QStringLiteral("12AB5")},
        {"txtCodFisc", "CodFisc", QStringLiteral("rssmra 85t10a562")},
        {"txtCapRes", "CapRes", QStringLiteral("2O1OO")},
        {"txtProvRes", "ProvRes", QStringLiteral("mi")},
        {"txtPagamento", "Pagamento", QString(49, QLatin1Char('b'))},
    };
    for (const auto &e : expected)
        EXPECT_EQ(window->text(QString::fromLatin1(e.control)), e.shown) << e.control;

    set("txtRistorante", QStringLiteral("Da Mario"));
    set("txtNumFatt", QStringLiteral("1"));
    set("txtData", QStringLiteral("10/12/2026"));
    set("txtTotPersone", QStringLiteral("4"));
    click("cmdSalva");
    ASSERT_EQ(fake.lastMessage(), ui::CardWorkspace::kInserted);

    // The record's bytes, length byte and text, are what the screen showed.
    const QByteArray record = archiveBytes();
    ASSERT_EQ(record.size(), codec().size());
    for (const auto &e : expected) {
        const records::Field f = codec().field(std::size_t(fieldIndex(codec(), QString::fromLatin1(e.field))));
        const QByteArray stored = record.mid(f.offset, f.size());
        const QByteArray shown = records::toCp1252(window->text(QString::fromLatin1(e.control)));
        EXPECT_EQ(stored.left(1 + stored.at(0)), char(shown.size()) + shown) << e.field;
    }
}

} // namespace
