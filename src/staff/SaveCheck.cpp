/*
 * Checks a staff card in a fixed order and stops at the first rule broken: surname, name and both
 * contract dates present, each date readable, hire date not after expiry, notice days present,
 * then the two amounts within their record fields. Every refusal is built by refuse, which sets
 * message, box kind and focus. A passing check has an empty message and carries both dates
 * rewritten as dd/MM/yyyy. Messages quote the user's text trimmed, while the dates are parsed from
 * the text as typed.
 */
#include "staff/SaveCheck.h"

#include "core/Dates.h"
#include "records/Text.h"

#include <optional>

namespace staff {

namespace {

using records::trimText;

// Goes between a refusal's statement and its instruction, so the box shows them as two paragraphs.
const QString kBreak = QStringLiteral("\n\r\n\r");

// Every refusal passes through here, and each caller's message is a non-empty literal
// concatenation, which is what makes passed() false.
SaveCheck refuse(const QString &message, ui::BoxKind kind, std::optional<std::size_t> focus)
{
    SaveCheck check;
    check.message = message;
    check.kind = kind;
    check.focus = focus;
    return check;
}

// Missing-value refusals use a warning box that names what is needed and move the focus to the
// field's record index.
SaveCheck missing(const QString &what, StaffField focus)
{
    return refuse(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + what + QLatin1Char('.'),
                  ui::BoxKind::Warning, focus.index);
}

// The date is quoted trimmed in a plain box, and the focus moves to that date's field.
SaveCheck noSuchDate(const QString &which, const QString &text, StaffField focus)
{
    return refuse(QStringLiteral("Attenzione: la data di ") + which + QLatin1Char(' ') + trimText(text)
                      + QStringLiteral(" non esiste.") + kBreak
                      + QStringLiteral("Per poter salvare la scheda è necessario indicare una data valida nel formato "
                                       "gg/mm/aaaa."),
                  ui::BoxKind::Plain, focus.index);
}

// An amount the normalisation made longer than its field would lose its end
// when stored: the user shortens it instead.
std::optional<SaveCheck> amountTooLong(const QString &text, StaffField field, const QString &label)
{
    // The capacity is the field's length in the staff layout, 15 for Totale; a trimmed amount of
    // 15 characters passes and one of 16 is refused.
    const int capacity = kStaffLayout.field(field.index).capacity;
    const QString amount = trimText(text);
    if (amount.size() <= capacity)
        return std::nullopt;
    return refuse(QStringLiteral("Attenzione: l'importo ") + amount + QStringLiteral(" indicato nel campo ") + label
                      + QStringLiteral(" supera i ") + QString::number(capacity)
                      + QStringLiteral(" caratteri che l'archivio può contenere.") + kBreak
                      + QStringLiteral("Per poter salvare la scheda è necessario indicare un importo più breve."),
                  ui::BoxKind::Warning, field.index);
}

// Day and month are padded to two digits, so 5 March 2024 becomes "05/03/2024", which is 10
// characters, the capacity of Decorrenza and Scadenza.
QString canonical(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// The emptiness checks run before any parsing, so an empty date gets the "missing" message rather
// than "does not exist". Preavviso is checked only after the dates, so a card with a bad date and
// no notice reports the date.
SaveCheck checkForSaving(const StaffCard &card)
{
    if (trimText(card["Cognome"]).isEmpty())
        return missing(QStringLiteral("il cognome del Cliente"), "Cognome");
    if (trimText(card["Nome"]).isEmpty())
        return missing(QStringLiteral("il nome del Cliente"), "Nome");
    if (trimText(card["Decorrenza"]).isEmpty())
        return missing(QStringLiteral("la data di decorrenza dell'acquisto rateale effettuato"), "Decorrenza");
    if (trimText(card["Scadenza"]).isEmpty())
        return missing(QStringLiteral("la data di scadenza della prossima rata"), "Scadenza");

    // The dates are read as typed, blanks included.
    const std::optional<QDate> hired = ReadDate(card["Decorrenza"]);
    if (!hired)
        return noSuchDate(QStringLiteral("decorrenza"), card["Decorrenza"], "Decorrenza");
    const std::optional<QDate> expires = ReadDate(card["Scadenza"]);
    if (!expires)
        return noSuchDate(QStringLiteral("scadenza"), card["Scadenza"], "Scadenza");
    // Equal dates pass; only an expiry earlier than the hire date is refused, for example
    // 10/05/2024 then 01/05/2024. The focus stays where it is.
    if (*hired > *expires) {
        return refuse(QStringLiteral("Attenzione: la data di scadenza della prossima rata (")
                          + trimText(card["Scadenza"])
                          + QStringLiteral(") non può essere anteriore a quella di decorrenza (")
                          + trimText(card["Decorrenza"]) + QStringLiteral(").") + kBreak
                          + QStringLiteral("Per poter salvare la scheda è necessario indicare un intervallo di tempo "
                                           "valido."),
                      ui::BoxKind::Plain, std::nullopt);
    }
    if (trimText(card["Preavviso"]).isEmpty())
        return missing(QStringLiteral("i giorni di preavviso"), "Preavviso");

    // The amounts are checked last and only for length, not for content. Totale is reported before
    // Rata.
    if (auto tooLong = amountTooLong(card["Totale"], "Totale", QStringLiteral("Compenso totale")))
        return *tooLong;
    if (auto tooLong = amountTooLong(card["Rata"], "Rata", QStringLiteral("Importo rata")))
        return *tooLong;

    // The canonical dates are filled only here, so any refusal leaves them empty.
    SaveCheck passed;
    passed.decorrenza = canonical(*hired);
    passed.scadenza = canonical(*expires);
    return passed;
}

} // namespace staff
