/*
 * Supplies the quote-specific parts of the shared list dialog: the ten filters, the fixed-width
 * line shown for each quote, and a shape that bundles the window name, captions, print title,
 * filters and the record layout the dialog decodes records with.
 */
#include "quotes/QuoteSearch.h"

#include "quotes/QuoteCardFields.h"
#include "records/Text.h"

namespace quotes {

namespace {

// A filter on what the card's control shows, with its highlight.
ui::ListFilter filter(QuoteControl control, const char *caption, const char *highlight)
{
    // The card control's name and its record field are taken from the same QuoteControl, so a
    // filter always reads the field that control shows.
    return {control.control, caption, control.field, highlight};
}

} // namespace

const QList<ui::ListFilter> &quoteSearchFilters()
{
    // Built once on the first call; the returned reference stays valid for the program's life. The
    // highlight names follow the list order, not their own numbers.
    static const QList<ui::ListFilter> filters{
        filter("txtNumFatt", "Preventivo n.", "effCampo01"),
        filter("txtData", "Data emissione:", "effCampo02"),
        filter("txtTipoEvento", "Tipo evento:", "effCampo09"),
        filter("txtDataEvento", "Data evento:", "effCampo10"),
        filter("txtCliente", "Cognome e nome Cliente:", "effCampo05"),
        filter("txtCodFisc", "Codice fiscale Cliente:", "effCampo06"),
        filter("txtPrimi", "Primi piatti:", "effCampo07"),
        filter("txtSecondi", "Secondi piatti:", "effCampo08"),
        filter("txtDessert", "Dessert:", "effCampo03"),
        filter("txtBevande", "Vini e bevande:", "effCampo04"),
    };
    return filters;
}

QString quoteListLine(const QuoteRecord &q)
{
    // Each column is padded to a fixed width so that lines align in the list; the total is only
    // trimmed because it ends the line.
    return QStringLiteral("Prev. n. ") + PadColumn(q["NumFatt"], 10) + QStringLiteral("  Data: ")
           + PadColumn(q["Data"], 10) + QStringLiteral("  Evento: ") + PadColumn(q["TipoEvento"], 28)
           + QStringLiteral("  Cliente: ") + PadColumn(q["Cliente"], 28) + QStringLiteral("  Tel. ")
           + PadColumn(q["Recapito"], 14) + QStringLiteral("  Tot. € ") + records::trimText(q["TotalePreventivo"]);
}

ui::ListShape quoteSearchShape()
{
    ui::ListShape shape;
    shape.name = QStringLiteral("frmTrovaPrescrizioni");
    shape.caption = QStringLiteral(" Trova preventivi in archivio");
    shape.printTitle = QStringLiteral("Riepilogo preventivi");
    shape.filters = quoteSearchFilters();
    // The layout goes with the shape so the dialog can decode the year's records by itself.
    shape.record = kQuoteLayout;
    return shape;
}

} // namespace quotes
