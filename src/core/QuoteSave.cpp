/*
 * Decides whether a quote may be written. The totals step runs first and leaves its results in the
 * quote; then the required fields are tested in a fixed order. The first failure becomes a refusal
 * naming that field's index and its warning. A default SaveCheck means accepted.
 */
#include "core/QuoteSave.h"

#include "core/Dates.h"
#include "core/QuoteTotals.h"
#include "records/Error.h"
#include "records/Text.h"

namespace quotes {

namespace {

SaveCheck refuse(QuoteField field, const QString &message) { return SaveCheck{false, field.index, message}; }

bool blank(const QString &text) { return records::trimText(text).isEmpty(); }

} // namespace

SaveCheck checkBeforeSaving(QuoteRecord &quote)
{
    // Skip leaves an empty guest count empty, so the blank check on TotPersone below catches it
    // instead of a computed "1" slipping through.
    const TotalsOutcome totals = runTotalsStep(quote, EmptyGuests::Skip);
    if (totals.status == TotalsOutcome::Refused)
        return SaveCheck{false, totals.field, totals.message};

    if (blank(quote["Ristorante"]))
        return refuse("Ristorante",
                      QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare la denominazione "
                                     "del Ristorante."));
    if (blank(quote["NumFatt"]))
        return refuse("NumFatt",
                      QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il numero progressivo "
                                     "del preventivo."));
    if (blank(quote["Data"]))
        return refuse("Data",
                      QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di emissione "
                                     "del preventivo."));
    if (blank(quote["Cliente"]))
        return refuse("Cliente",
                      QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare il nome del "
                                     "Cliente."));
    if (blank(quote["TotPersone"]))
        return refuse("TotPersone",
                      QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare il totale delle "
                                     "persone."));
    // The date is tested as a date only after the blank test, so an empty Data gets the
    // missing-date warning, not this one.
    if (!IsDate(records::trimText(quote["Data"])))
        return refuse("Data",
                      QStringLiteral("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
                                     "necessario indicare una data valida nel formato gg/mm/anno."));
    return SaveCheck{};
}

} // namespace quotes
