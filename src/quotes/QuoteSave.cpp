/*
 * Saving runs in two steps that callers chain: checkBeforeSaving, then storeQuote.
 * checkBeforeSaving runs the totals step first, which can write computed values into the quote,
 * then tests the required fields in a fixed order. The first failure comes back as a control name
 * and a warning. storeQuote does no checking itself: it appends the quote when the position text
 * is empty and otherwise overwrites the record the position names. A position that is no record
 * number raises the same FileError as a failed write.
 */
#include "quotes/QuoteSave.h"

#include "quotes/QuoteTotals.h"
#include "records/Error.h"
#include "records/Text.h"
#include "ui/Misc.h"

namespace quotes {

namespace {

// A refusal carries the control that should take the focus and the warning to show.
SaveCheck refuse(const QString &field, const QString &message) { return SaveCheck{false, field, message}; }

// Text made only of spaces counts as missing.
bool blank(const QString &text) { return records::trimText(text).isEmpty(); }

} // namespace

SaveCheck checkBeforeSaving(QuoteRecord &quote)
{
    // The totals step comes before any field check, so an amount that is no number is reported
    // first, and its results stay in `quote` even when a later check refuses.
    const TotalsOutcome totals = runTotalsStep(quote, EmptyGuests::Skip);
    if (totals.status == TotalsOutcome::Refused)
        return refuse(totals.field, totals.message);

    // The first failing check decides the warning: with both the restaurant and the customer
    // empty, the focus goes to txtRistorante.
    if (blank(quote.Ristorante))
        return refuse(QStringLiteral("txtRistorante"),
                      QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare la denominazione "
                                     "del Ristorante."));
    if (blank(quote.NumFatt))
        return refuse(QStringLiteral("txtNumFatt"),
                      QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il numero progressivo "
                                     "del preventivo."));
    if (blank(quote.Data))
        return refuse(QStringLiteral("txtData"),
                      QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di emissione "
                                     "del preventivo."));
    if (blank(quote.Cliente))
        return refuse(QStringLiteral("txtCliente"),
                      QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare il nome del "
                                     "Cliente."));
    if (blank(quote.TotPersone))
        return refuse(QStringLiteral("txtTotPersone"),
                      QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare il totale delle "
                                     "persone."));
    // This runs after the blank check, so an empty date gets the "indicate" warning rather than
    // "does not exist"; the date is trimmed before IsDate sees it.
    if (!IsDate(records::trimText(quote.Data)))
        return refuse(QStringLiteral("txtData"),
                      QStringLiteral("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
                                     "necessario indicare una data valida nel formato gg/mm/anno."));
    // A default SaveCheck is accepted, with an empty field and message.
    return SaveCheck{};
}

StoreOutcome storeQuote(const QString &archivePath, const QString &posizione, const QuoteRecord &quote)
{
    QuoteArchive archive(archivePath);
    const QString position = records::trimText(posizione);
    // An empty position means the quote is new; its appended number comes back so the editor's
    // position label can hold it.
    if (position.isEmpty())
        return StoreOutcome{archive.append(quote), QStringLiteral("La scheda corrente è stata inserita in archivio.")};
    bool ok = false;
    const qint64 number = position.toLongLong(&ok);
    // All three tests must pass: "abc" fails the parse, "0" and "-3" fail the lower bound, and
    // IsStrANumber must also accept the text.
    if (!ok || number < 1 || !IsStrANumber(position))
        throw records::FileError(QStringLiteral("\"%1\" is not a record number.").arg(position));
    archive.overwrite(number, quote);
    return StoreOutcome{number,
                        QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")};
}

} // namespace quotes
