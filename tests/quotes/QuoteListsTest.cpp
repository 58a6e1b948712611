// The quote search's filters and lines, the grid's columns and export layout, and the printout's items.

#include "quotes/QuoteGrid.h"
#include "quotes/QuoteLogo.h"
#include "quotes/QuotePrintout.h"
#include "quotes/QuoteSearch.h"

#include "support/VelmoraTest.h"

#include <QFile>

using quotes::QuoteRecord;

namespace {

// Builds a record holding only the number, date and customer; any other field a test reads is
// absent, which the printout test relies on to show what an empty field prints.
QuoteRecord quote(const char *numFatt, const char *data, const char *cliente)
{
    QuoteRecord q;
    q["NumFatt"] = QString::fromUtf8(numFatt);
    q["Data"] = QString::fromUtf8(data);
    q["Cliente"] = QString::fromUtf8(cliente);
    return q;
}

TEST(QuoteSearch, LineColumns)
{
    // The number has sixteen characters and the expected line shows only its first ten,
    // "1234567890", so the list cuts the field to a fixed width of ten.
    QuoteRecord q = quote("12345678901/2014", "10/01/2014", "Rossi Mario");
    q["TipoEvento"] = QStringLiteral("Matrimonio");
    // The spaces around the total are dropped in the line, and the unset phone prints as its label
    // followed by blank padding.
    q["TotalePreventivo"] = QStringLiteral(" 2800,00 ");
    const QString line = quotes::quoteListLine(q);
    EXPECT_EQ(line, QStringLiteral("Prev. n. 1234567890  Data: 10/01/2014  Evento: Matrimonio                  "
                                   "  Cliente: Rossi Mario                   Tel.                 Tot. € 2800,00"));
    // QString::mid counts from zero, so offset 135 is the label's first character; it only stays
    // there because every field before it, the empty phone included, is padded to a fixed width.
    EXPECT_EQ(line.mid(135, 9), QStringLiteral("  Tot. € ")); // characters 136 to 144
}

TEST(QuoteSearch, ShapeNamesRealFields)
{
    const ui::ListShape shape = quotes::quoteSearchShape();
    ASSERT_EQ(shape.filters.size(), 10);
    EXPECT_EQ(QString::fromLatin1(shape.filters.first().control), QStringLiteral("txtNumFatt"));
    EXPECT_EQ(QString::fromLatin1(shape.filters.last().highlight), QStringLiteral("effCampo04"));
    // The filter's field is checked through the record's own name lookup, so each filter's field
    // must be an index into that record.
    EXPECT_EQ(shape.record.name(shape.filters.at(4).field), "Cliente");
    EXPECT_EQ(shape.record.size(), 4841);
}

TEST(QuoteGrid, ColumnsAndExportLayout)
{
    const QVector<GridColumn> columns = quotes::quoteGridColumns();
    // The grid has 26 columns while the export layout below has 25, one fewer.
    ASSERT_EQ(columns.size(), 26);
    EXPECT_EQ(columns[0].name, QStringLiteral("colNum"));
    EXPECT_EQ(columns[1].name, QStringLiteral("colNumFatt"));

    const ExportLayout layout = quotes::quoteExportLayout();
    EXPECT_EQ(layout.fileName, QStringLiteral("Archivio_Preventivi.xls"));
    EXPECT_EQ(layout.worksheet, QStringLiteral("Archivio Preventivi"));
    ASSERT_EQ(layout.columns.size(), 25);
    // Headers are checked by position, so inserting or reordering an export column shifts these
    // indices.
    EXPECT_EQ(layout.columns[10].header, QStringLiteral("Indirizzo residenza"));
    EXPECT_EQ(layout.columns[12].header, QStringLiteral("Modalità pagamento"));
    EXPECT_EQ(layout.columns[0].width, 200);
}

class QuotePrintoutTest : public VelmoraTest {};

TEST_F(QuotePrintoutTest, ItemsCarryTheirPrefixesAndTheFooter)
{
    // The number is padded with spaces; the printed item shows it trimmed after its prefix.
    QuoteRecord q = quote(" 7/2024 ", "05/03/2024", "Rossi Mario");
    q["Ristorante"] = QStringLiteral("<b>Da Mario</b>");
    q["PrezzoApe"] = QStringLiteral("12,50");
    q["TotaleMenu"] = QStringLiteral("12,50");
    // The print time is passed in rather than read from a clock, which makes the footer's text
    // exact.
    const quotes::QuotePrintout printout = quotes::quotePrintout(q, QDateTime(QDate(2024, 3, 5), QTime(18, 7, 9)));
    // Returns a placeholder named "missing" with empty text and no tags when no item has the name,
    // so an absent item fails the checks below instead of being skipped.
    const auto item = [&](const char *name) {
        for (const quotes::PrintItem &i : printout.items) {
            if (i.name == QLatin1String(name))
                return i;
        }
        return quotes::PrintItem{QStringLiteral("missing"), {}, false};
    };
    EXPECT_EQ(printout.items.size(), 39);
    EXPECT_EQ(item("txtNumFatt").text, QStringLiteral("Preventivo n. 7/2024"));
    EXPECT_EQ(item("txtData").text, QStringLiteral("Data emissione:  05/03/2024"));
    EXPECT_EQ(item("txtPartitaIva").text, QStringLiteral("Partita IVA:  ")); // an empty field keeps its prefix
    EXPECT_EQ(item("txtTotPersone").text, QStringLiteral("N. "));
    EXPECT_EQ(item("txtPrezzoApe").text, QStringLiteral("€ 12,50"));
    // An unset price prints only its euro prefix, with no zero amount filled in.
    EXPECT_EQ(item("txtPrezzoAnt").text, QStringLiteral("€ "));
    EXPECT_EQ(item("txtTotale").text, QStringLiteral("€ 12,50"));
    EXPECT_EQ(item("txtRecapito").text, QStringLiteral("Recapito:  "));
    EXPECT_EQ(item("txtCalce").text, QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore 18:07:09"));
    // The heading's tags reach the memos that read them; a customer's tags print as typed.
    EXPECT_EQ(item("txtRistorante").text, QStringLiteral("<b>Da Mario</b>"));
    EXPECT_TRUE(item("txtRistorante").tags);
    EXPECT_TRUE(item("txtIntRigo04").tags);
    EXPECT_FALSE(item("txtCliente").tags);
    // No logo file is written in this test, so the printout carries the default picture.
    EXPECT_EQ(printout.logo, quotes::defaultLogo());
}

} // namespace
