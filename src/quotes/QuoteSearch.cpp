#include "quotes/QuoteSearch.h"

#include "records/Text.h"

namespace quotes {

const QList<ui::ListFilter> &quoteSearchFilters()
{
    static const QList<ui::ListFilter> filters{
        {"txtNumFatt", "Preventivo n.", "NumFatt", "effCampo01"},
        {"txtData", "Data emissione:", "Data", "effCampo02"},
        {"txtTipoEvento", "Tipo evento:", "TipoEvento", "effCampo09"},
        {"txtDataEvento", "Data evento:", "DataEvento", "effCampo10"},
        {"txtCliente", "Cognome e nome Cliente:", "Cliente", "effCampo05"},
        {"txtCodFisc", "Codice fiscale Cliente:", "CodFisc", "effCampo06"},
        {"txtPrimi", "Primi piatti:", "Primi", "effCampo07"},
        {"txtSecondi", "Secondi piatti:", "Secondi", "effCampo08"},
        {"txtDessert", "Dessert:", "Dessert", "effCampo03"},
        {"txtBevande", "Vini e bevande:", "Bevande", "effCampo04"},
    };
    return filters;
}

bool matchesQuoteFilters(const QuoteRecord &quote, const QuoteFilterTexts &texts)
{
    const QList<ui::ListFilter> &filters = quoteSearchFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString filter = records::trimText(texts[std::size_t(i)]);
        if (filter.isEmpty())
            continue;
        const QString &field = quote.value(filters.at(i).recordField);
        if (!ui::lowerAZ(field).contains(ui::lowerAZ(filter)))
            return false;
    }
    return true;
}

QString quoteListLine(const QuoteRecord &q)
{
    return QStringLiteral("Prev. n. ") + ui::PadColumn(q.NumFatt, 10) + QStringLiteral("  Data: ")
           + ui::PadColumn(q.Data, 10) + QStringLiteral("  Evento: ") + ui::PadColumn(q.TipoEvento, 28)
           + QStringLiteral("  Cliente: ") + ui::PadColumn(q.Cliente, 28) + QStringLiteral("  Tel. ")
           + ui::PadColumn(q.Recapito, 14) + QStringLiteral("  Tot. € ") + records::trimText(q.TotalePreventivo);
}

ui::ListShape quoteSearchShape()
{
    ui::ListShape shape;
    shape.name = QStringLiteral("frmTrovaPrescrizioni");
    shape.caption = QStringLiteral(" Trova preventivi in archivio");
    shape.printTitle = QStringLiteral("Riepilogo preventivi");
    shape.filters = quoteSearchFilters();
    shape.record = ui::codecOf(kQuoteLayout);
    shape.cardKeyword = QStringLiteral("preventivi");
    return shape;
}

} // namespace quotes
