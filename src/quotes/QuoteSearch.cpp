#include "quotes/QuoteSearch.h"

#include "records/Text.h"
#include "ui/Receivers.h"

namespace quotes {

const QList<ui::ListFilter> &quoteSearchFilters()
{
    static const QList<ui::ListFilter> filters{
        {"txtNumFatt", "Preventivo n.", QuoteField("NumFatt").index, "effCampo01"},
        {"txtData", "Data emissione:", QuoteField("Data").index, "effCampo02"},
        {"txtTipoEvento", "Tipo evento:", QuoteField("TipoEvento").index, "effCampo09"},
        {"txtDataEvento", "Data evento:", QuoteField("DataEvento").index, "effCampo10"},
        {"txtCliente", "Cognome e nome Cliente:", QuoteField("Cliente").index, "effCampo05"},
        {"txtCodFisc", "Codice fiscale Cliente:", QuoteField("CodFisc").index, "effCampo06"},
        {"txtPrimi", "Primi piatti:", QuoteField("Primi").index, "effCampo07"},
        {"txtSecondi", "Secondi piatti:", QuoteField("Secondi").index, "effCampo08"},
        {"txtDessert", "Dessert:", QuoteField("Dessert").index, "effCampo03"},
        {"txtBevande", "Vini e bevande:", QuoteField("Bevande").index, "effCampo04"},
    };
    return filters;
}

QString quoteListLine(const QuoteRecord &q)
{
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
    shape.record = kQuoteLayout;
    shape.cardKeyword = ui::kPreventivi;
    return shape;
}

} // namespace quotes
