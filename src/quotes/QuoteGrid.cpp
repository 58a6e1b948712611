/*
 * One 25-entry table describes every quote field: its grid column, header, width, editability,
 * record cell and export header and width. Both the grid's columns and the export layout are built
 * from it in table order. Grid column k+1 and export column k therefore show the same field, with
 * "N." ahead of them in the grid only.
 */
#include "quotes/QuoteGrid.h"

#include "quotes/QuoteCardFields.h"
#include "records/Text.h"

#include <array>
#include <string_view>

namespace quotes {

namespace {

// The cell of what the card's control shows.
consteval ui::RecordCell cell(std::string_view control)
{
    // consteval makes each table entry resolve its control name to a quote field, and then to that
    // field's layout cell, during compilation.
    return {kQuoteLayout.field(kQuoteCardFields.field(control))};
}

// The grid uses column, header, width, editable and cell. The export reads only exportHeader and
// exportWidth.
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
    {"colNumFatt", "Preventivo n.", 150, false, cell("txtNumFatt"), "Preventivo n.", 200},
    {"colData", "Data emissione", 150, false, cell("txtData"), "Data emissione", 180},
    {"colTipoEvento", "Tipo evento", 250, false, cell("txtTipoEvento"), "Tipo evento", 250},
    {"colDataEvento", "Data evento", 120, true, cell("txtDataEvento"), "Data evento", 180},
    {"colOraInizio", "Ora inizio", 120, true, cell("txtOraInizio"), "Ora inizio", 180},
    {"colTotTavoli", "Tot. tavoli", 100, false, cell("txtTotTavoli"), "Tot. tavoli", 180},
    {"colCliente", "Cognome e nome Cliente", 250, false, cell("txtCliente"), "Cognome e nome Cliente", 250},
    {"colPartitaIva", "Partita IVA", 180, false, cell("txtPartitaIva"), "Partita IVA", 200},
    {"colCodFisc", "Codice fiscale", 180, false, cell("txtCodFisc"), "Codice fiscale", 200},
    {"colRecapito", "Recapito preferenziale", 250, false, cell("txtRecapito"), "Recapito preferenziale", 250},
    {"colIndirizzoRes", "Indirizzo di residenza", 250, false, cell("txtIndirizzoRes"), "Indirizzo residenza", 250},
    {"colComuneRes", "Città", 250, true, cell("txtComuneRes"), "Città", 250},
    {"colPagamento", "Modalità di pagamento", 250, false, cell("txtPagamento"), "Modalità pagamento", 250},
    {"colAperitivi", "Aperitivi", 350, true, cell("txtAperitivi"), "Aperitivi", 350},
    {"colAntipasti", "Antipasti", 350, false, cell("txtAntipasti"), "Antipasti", 350},
    {"colPrimi", "Primi piatti", 350, false, cell("txtPrimi"), "Primi piatti", 350},
    {"colSecondi", "Secondi piatti", 350, true, cell("txtSecondi"), "Secondi piatti", 350},
    {"colContorni", "Contorni", 350, true, cell("txtContorni"), "Contorni", 350},
    {"colDessert", "Dessert", 350, true, cell("txtDessert"), "Dessert", 350},
    {"colBevande", "Vini e bevande", 350, true, cell("txtBevande"), "Vini e bevande", 350},
    {"colTotale", "Totale menu", 180, true, cell("txtTotale"), "Totale menu", 180},
    {"colTotPersone", "Tot. persone", 100, false, cell("txtTotPersone"), "Tot. persone", 180},
    {"colEmittente", "Totale preventivo", 180, false, cell("txtEmittente"), "Totale preventivo", 180},
    {"colAcconto", "Acconto versato", 150, true, cell("txtAcconto"), "Acconto versato", 180},
    {"colSaldo", "Saldo rimanente", 150, true, cell("txtSaldo"), "Saldo rimanente", 180},
}};

} // namespace

QVector<GridColumn> quoteGridColumns()
{
    // "N." is built outside kFields and has no record cell. It is never editable and never reaches
    // the export.
    QVector<GridColumn> columns{{QStringLiteral("colNum"), QStringLiteral("N."), 60, false}};
    for (const GridField &f : kFields)
        columns.append({QString::fromUtf8(f.column), QString::fromUtf8(f.header), f.width, f.editable, f.cell});
    return columns;
}

ExportLayout quoteExportLayout()
{
    // The column list starts empty and is filled below, one entry per table row.
    ExportLayout layout{QStringLiteral("Archivio_Preventivi.xls"), QStringLiteral("Archivio Preventivi"), {}};
    for (const GridField &f : kFields)
        layout.columns.append({QString::fromUtf8(f.exportHeader), f.exportWidth});
    return layout;
}

} // namespace quotes
