/*
 * Judges whether a staff card is due for renewal, formats its line in the renewal list and builds
 * the warning for cards that could not be judged. renewalOf reads the card's expiry date and
 * notice days; if either fails to read, the card is Unreadable. renewalNotice turns the archive
 * numbers of such cards into one warning, worded in the singular for one card and in the plural
 * for several.
 */
#include "core/Renewal.h"

#include "core/Dates.h"
#include "records/Text.h"

#include <QStringList>
#include <optional>

namespace staff {

using records::trimText;

namespace {

// A whole number: an optional sign and decimal digits, nothing else.
std::optional<int> readDays(const QString &text)
{
    bool ok = false;
    // Base-10 conversion after trimming: " 7" reads as 7, while empty text or "7,5" fails and
    // makes the card Unreadable.
    const int days = trimText(text).toInt(&ok, 10);
    return ok ? std::optional<int>(days) : std::nullopt;
}

} // namespace

Renewal renewalOf(const StaffCard &card, const QDate &today)
{
    const std::optional<QDate> expiry = ReadDate(card["Scadenza"]);
    const std::optional<int> notice = readDays(card["Preavviso"]);
    if (!expiry || !notice)
        return Renewal::Unreadable;
    // Due from the notice day on, that day included: expiry on the 20th with 5 days' notice is due
    // from the 15th.
    return expiry->addDays(-*notice) <= today ? Renewal::Due : Renewal::NotDue;
}

QString RenewalListLine(const StaffCard &card)
{
    return staffNameColumn(card, 30) + QStringLiteral("  Tel. ") + PadColumn(card["Recapito"], 12)
           + QStringLiteral("  Scad. ") + PadColumn(card["Scadenza"], 10) + QStringLiteral("  Tot. € ")
           + PadColumn(card["Totale"], 12) + QStringLiteral("  Rata: € ") + PadColumn(card["Rata"], 12)
           + QStringLiteral("  Tipo: ") + trimText(card["Acquisto"]);
}

QString renewalNotice(const QVector<qint64> &unreadable)
{
    // No unreadable cards gives an empty text.
    if (unreadable.isEmpty())
        return QString();
    QStringList numbers;
    for (const qint64 n : unreadable)
        numbers << QString::number(n);
    if (numbers.size() == 1) {
        return QStringLiteral("Attenzione: la scheda n. ") + numbers.first()
               + QStringLiteral(" dell'archivio non indica una data di prossima scadenza o dei giorni di preavviso "
                                "validi e non compare nel riepilogo.\n\r\n\r"
                                "Per includerla è necessario correggerla e salvarla di nuovo.");
    }
    return QStringLiteral("Attenzione: le schede n. ") + numbers.join(QStringLiteral(", "))
           + QStringLiteral(" dell'archivio non indicano una data di prossima scadenza o dei giorni di preavviso "
                            "validi e non compaiono nel riepilogo.\n\r\n\r"
                            "Per includerle è necessario correggerle e salvarle di nuovo.");
}

} // namespace staff
