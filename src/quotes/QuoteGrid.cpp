#include "quotes/QuoteGrid.h"

#include "records/Error.h"
#include "records/Text.h"

#include <array>

namespace quotes {

namespace {

struct GridField {
    const char *column;
    const char *header;
    int width;
    bool editable;
    QuoteField field;
    const char *exportHeader;
    int exportWidth;
};

// Two exported headers are worded otherwise than the grid's, and the widths differ.
constexpr std::array<GridField, 25> kFields{{
    {"colNumFatt", "Preventivo n.", 150, false, "NumFatt", "Preventivo n.", 200},
    {"colData", "Data emissione", 150, false, "Data", "Data emissione", 180},
    {"colTipoEvento", "Tipo evento", 250, false, "TipoEvento", "Tipo evento", 250},
    {"colDataEvento", "Data evento", 120, true, "DataEvento", "Data evento", 180},
    {"colOraInizio", "Ora inizio", 120, true, "OraInizio", "Ora inizio", 180},
    {"colTotTavoli", "Tot. tavoli", 100, false, "TotTavoli", "Tot. tavoli", 180},
    {"colCliente", "Cognome e nome Cliente", 250, false, "Cliente", "Cognome e nome Cliente", 250},
    {"colPartitaIva", "Partita IVA", 180, false, "PartitaIva", "Partita IVA", 200},
    {"colCodFisc", "Codice fiscale", 180, false, "CodFisc", "Codice fiscale", 200},
    {"colRecapito", "Recapito preferenziale", 250, false, "Recapito", "Recapito preferenziale", 250},
    {"colIndirizzoRes", "Indirizzo di residenza", 250, false, "IndirizzoRes", "Indirizzo residenza", 250},
    {"colComuneRes", "Città", 250, true, "ComuneRes", "Città", 250},
    {"colPagamento", "Modalità di pagamento", 250, false, "Pagamento", "Modalità pagamento", 250},
    {"colAperitivi", "Aperitivi", 350, true, "Aperitivi", "Aperitivi", 350},
    {"colAntipasti", "Antipasti", 350, false, "Antipasti", "Antipasti", 350},
    {"colPrimi", "Primi piatti", 350, false, "Primi", "Primi piatti", 350},
    {"colSecondi", "Secondi piatti", 350, true, "Secondi", "Secondi piatti", 350},
    {"colContorni", "Contorni", 350, true, "Contorni", "Contorni", 350},
    {"colDessert", "Dessert", 350, true, "Dessert", "Dessert", 350},
    {"colBevande", "Vini e bevande", 350, true, "Bevande", "Vini e bevande", 350},
    {"colTotale", "Totale menu", 180, true, "TotaleMenu", "Totale menu", 180},
    {"colTotPersone", "Tot. persone", 100, false, "TotPersone", "Tot. persone", 180},
    {"colEmittente", "Totale preventivo", 180, false, "TotalePreventivo", "Totale preventivo", 180},
    {"colAcconto", "Acconto versato", 150, true, "Acconto", "Acconto versato", 180},
    {"colSaldo", "Saldo rimanente", 150, true, "Saldo", "Saldo rimanente", 180},
}};

} // namespace

QVector<GridColumn> quoteGridColumns()
{
    QVector<GridColumn> columns{{QStringLiteral("colNum"), QStringLiteral("N."), 60, false}};
    for (const GridField &f : kFields)
        columns.append({QString::fromUtf8(f.column), QString::fromUtf8(f.header), f.width, f.editable});
    return columns;
}

ExportLayout quoteExportLayout()
{
    ExportLayout layout{QStringLiteral("Archivio_Preventivi.xls"), QStringLiteral("Archivio Preventivi"), {}};
    for (const GridField &f : kFields)
        layout.columns.append({QString::fromUtf8(f.exportHeader), f.exportWidth});
    return layout;
}

QStringList quoteGridRow(qint64 number, const QuoteRecord &quote)
{
    QStringList row{QString::number(number)};
    for (const GridField &f : kFields)
        row << records::trimText(quote[f.field]);
    return row;
}

QuoteGridFill readQuoteGrid(const QString &archivePath)
{
    QuoteGridFill fill;
    try {
        // Read under the archive's shared lock, like every other reader.
        records::Archive archive = quoteArchive(archivePath);
        fill.recordCount = archive.count();
        archive.scan([&fill](qint64 number, const QByteArray &record) {
            if (number > fill.recordCount)
                return false; // grown meanwhile by another workstation: the grid keeps its count
            fill.rows.append(quoteGridRow(number, QuoteRecord::read(record)));
            return true;
        });
    } catch (const records::FileError &) {
        fill.partial = true;
    }
    return fill;
}

} // namespace quotes
