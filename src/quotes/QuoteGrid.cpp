#include "quotes/QuoteGrid.h"

#include "records/Text.h"

#include <array>
#include <string_view>

namespace quotes {

namespace {

// The cell of a quote record field.
consteval ui::RecordCell cell(std::string_view field) { return ui::recordCell(kQuoteLayout, field); }

struct GridField {
    const char *column;
    const char *header;
    int width;
    bool editable;
    ui::RecordCell cell;
    const char *exportHeader;
    int exportWidth;
};

// Two exported headers are worded otherwise than the grid's, and the widths differ.
constexpr std::array<GridField, 25> kFields{{
    {"colNumFatt", "Preventivo n.", 150, false, cell("NumFatt"), "Preventivo n.", 200},
    {"colData", "Data emissione", 150, false, cell("Data"), "Data emissione", 180},
    {"colTipoEvento", "Tipo evento", 250, false, cell("TipoEvento"), "Tipo evento", 250},
    {"colDataEvento", "Data evento", 120, true, cell("DataEvento"), "Data evento", 180},
    {"colOraInizio", "Ora inizio", 120, true, cell("OraInizio"), "Ora inizio", 180},
    {"colTotTavoli", "Tot. tavoli", 100, false, cell("TotTavoli"), "Tot. tavoli", 180},
    {"colCliente", "Cognome e nome Cliente", 250, false, cell("Cliente"), "Cognome e nome Cliente", 250},
    {"colPartitaIva", "Partita IVA", 180, false, cell("PartitaIva"), "Partita IVA", 200},
    {"colCodFisc", "Codice fiscale", 180, false, cell("CodFisc"), "Codice fiscale", 200},
    {"colRecapito", "Recapito preferenziale", 250, false, cell("Recapito"), "Recapito preferenziale", 250},
    {"colIndirizzoRes", "Indirizzo di residenza", 250, false, cell("IndirizzoRes"), "Indirizzo residenza", 250},
    {"colComuneRes", "Città", 250, true, cell("ComuneRes"), "Città", 250},
    {"colPagamento", "Modalità di pagamento", 250, false, cell("Pagamento"), "Modalità pagamento", 250},
    {"colAperitivi", "Aperitivi", 350, true, cell("Aperitivi"), "Aperitivi", 350},
    {"colAntipasti", "Antipasti", 350, false, cell("Antipasti"), "Antipasti", 350},
    {"colPrimi", "Primi piatti", 350, false, cell("Primi"), "Primi piatti", 350},
    {"colSecondi", "Secondi piatti", 350, true, cell("Secondi"), "Secondi piatti", 350},
    {"colContorni", "Contorni", 350, true, cell("Contorni"), "Contorni", 350},
    {"colDessert", "Dessert", 350, true, cell("Dessert"), "Dessert", 350},
    {"colBevande", "Vini e bevande", 350, true, cell("Bevande"), "Vini e bevande", 350},
    {"colTotale", "Totale menu", 180, true, cell("TotaleMenu"), "Totale menu", 180},
    {"colTotPersone", "Tot. persone", 100, false, cell("TotPersone"), "Tot. persone", 180},
    {"colEmittente", "Totale preventivo", 180, false, cell("TotalePreventivo"), "Totale preventivo", 180},
    {"colAcconto", "Acconto versato", 150, true, cell("Acconto"), "Acconto versato", 180},
    {"colSaldo", "Saldo rimanente", 150, true, cell("Saldo"), "Saldo rimanente", 180},
}};

} // namespace

QVector<GridColumn> quoteGridColumns()
{
    QVector<GridColumn> columns{{QStringLiteral("colNum"), QStringLiteral("N."), 60, false}};
    for (const GridField &f : kFields)
        columns.append({QString::fromUtf8(f.column), QString::fromUtf8(f.header), f.width, f.editable, f.cell});
    return columns;
}

ExportLayout quoteExportLayout()
{
    ExportLayout layout{QStringLiteral("Archivio_Preventivi.xls"), QStringLiteral("Archivio Preventivi"), {}};
    for (const GridField &f : kFields)
        layout.columns.append({QString::fromUtf8(f.exportHeader), f.exportWidth});
    return layout;
}

} // namespace quotes
