#include "core/QuoteTotals.h"

#include "core/Money.h"
#include "records/Text.h"

#include <cmath>
#include <optional>

namespace quotes {

namespace {

struct AmountField {
    QuoteField field;
    const char *caption; // how the warning names the field
};

constexpr std::array<AmountField, 7> kPrices{{
    {"PrezzoApe", "Prezzo aperitivi"},
    {"PrezzoAnt", "Prezzo antipasti"},
    {"PrezzoPri", "Prezzo primi piatti"},
    {"PrezzoSec", "Prezzo secondi piatti"},
    {"PrezzoCon", "Prezzo contorni"},
    {"PrezzoDes", "Prezzo dessert"},
    {"PrezzoBev", "Prezzo vini e bevande"},
}};
constexpr AmountField kDeposit{"Acconto", "Acconto versato"};
constexpr AmountField kGuests{"TotPersone", "Tot. persone"};
constexpr AmountField kMenuTotal{"TotaleMenu", "Totale menu"};
constexpr AmountField kQuoteTotal{"TotalePreventivo", "Totale preventivo"};
constexpr AmountField kBalance{"Saldo", "Saldo rimanente"};

const QString kZero = QStringLiteral("0,00");

TotalsOutcome refused(const AmountField &field, const QString &message)
{
    TotalsOutcome out;
    out.status = TotalsOutcome::Refused;
    out.field = field.field.index;
    out.message = message;
    return out;
}

TotalsOutcome notANumber(const AmountField &field, const QString &what)
{
    return refused(field, QStringLiteral("Attenzione: il campo \"%1\" non contiene %2.\n\r\n\r"
                                         "Indicare il valore in cifre, con la virgola prima degli eventuali decimali "
                                         "(per esempio 12,50).")
                              .arg(QString::fromUtf8(field.caption), what));
}

TotalsOutcome tooLarge(const AmountField &field)
{
    return refused(field, QStringLiteral("Attenzione: il risultato del campo \"%1\" è troppo grande per essere "
                                         "salvato in archivio.\n\r\n\r"
                                         "Controllare i prezzi, il totale delle persone e l'acconto.")
                              .arg(QString::fromUtf8(field.caption)));
}

// A field's amount: 0 when its trimmed text is empty, nothing when it is no number.
std::optional<double> amountOf(const QString &text)
{
    const QString trimmed = records::trimText(text);
    if (trimmed.isEmpty())
        return 0.0;
    return readAmount(trimmed);
}

// The totals hold amounts that can be written without an exponent: beyond,
// the rounding would turn them into "0,00".
bool withinLimit(double value) { return std::isfinite(value) && std::fabs(value) < 1e15; }

// A computed total as shown: written plainly, then rounded to two decimals.
// Nothing when it is beyond the limit or longer than its record field holds.
std::optional<QString> totalText(double value, const AmountField &total)
{
    if (!withinLimit(value))
        return std::nullopt;
    const QString text = NormalizeAmount(writeAmount(value).value_or(QString()), kQuoteDecimals);
    if (text.size() > kQuoteLayout.field(total.field.index).capacity)
        return std::nullopt;
    return text;
}

} // namespace

TotalsInput totalsInput(const QuoteRecord &q)
{
    return TotalsInput{{q["PrezzoApe"], q["PrezzoAnt"], q["PrezzoPri"], q["PrezzoSec"], q["PrezzoCon"], q["PrezzoDes"],
                        q["PrezzoBev"]},
                       q["Acconto"],
                       q["TotPersone"]};
}

TotalsOutcome computeTotals(const TotalsInput &input)
{
    TotalsOutcome out;
    out.guests = input.guests;
    if (records::trimText(input.guests).isEmpty()) {
        out.status = TotalsOutcome::GuestsDefaulted;
        out.guests = QStringLiteral("1");
        return out;
    }

    // The prices, the deposit and the guests are all read before anything is
    // shown, so a refusal leaves every field as the user left it.
    long double menu = 0.0L;
    for (std::size_t i = 0; i < kPrices.size(); ++i) {
        const std::optional<double> price = amountOf(input.prices[i]);
        if (!price)
            return notANumber(kPrices[i], QStringLiteral("un importo valido"));
        menu += *price;
    }
    const std::optional<double> deposit = amountOf(input.deposit);
    if (!deposit)
        return notANumber(kDeposit, QStringLiteral("un importo valido"));
    const std::optional<double> guests = readAmount(records::trimText(input.guests));
    if (!guests)
        return notANumber(kGuests, QStringLiteral("un numero valido"));

    // A deposit beyond what the totals hold would leave a balance that cannot
    // be shown: the deposit itself is refused, where the user can mend it.
    if (!withinLimit(*deposit))
        return tooLarge(kDeposit);

    // Sums and products in extended precision, each total then kept as a double.
    const double menuTotal = double(menu);
    const double quoteTotal = double(static_cast<long double>(*guests) * menuTotal);
    const double balance = double(static_cast<long double>(quoteTotal) - *deposit);

    const std::optional<QString> menuText = totalText(menuTotal, kMenuTotal);
    if (!menuText)
        return tooLarge(kMenuTotal);
    const std::optional<QString> quoteText = totalText(quoteTotal, kQuoteTotal);
    if (!quoteText)
        return tooLarge(kQuoteTotal);
    const std::optional<QString> balanceText = totalText(balance, kBalance);
    if (!balanceText)
        return tooLarge(kBalance);

    out.deposit = records::trimText(input.deposit).isEmpty() ? kZero : input.deposit;
    out.menuTotal = *menuText;
    out.quoteTotal = *quoteText;
    out.balance = *balanceText;
    return out;
}

TotalsOutcome runTotalsStep(QuoteRecord &quote, EmptyGuests rule)
{
    TotalsInput input = totalsInput(quote);
    if (records::trimText(input.guests).isEmpty()) {
        if (rule == EmptyGuests::Skip) {
            TotalsOutcome skipped;
            skipped.status = TotalsOutcome::Skipped;
            skipped.guests = quote["TotPersone"];
            return skipped;
        }
    }

    TotalsOutcome out = computeTotals(input);
    switch (out.status) {
    case TotalsOutcome::GuestsDefaulted:
    case TotalsOutcome::Skipped:
        quote["TotPersone"] = out.guests;
        break;
    case TotalsOutcome::Computed:
        quote["TotPersone"] = out.guests;
        quote["Acconto"] = out.deposit;
        quote["TotaleMenu"] = out.menuTotal;
        quote["TotalePreventivo"] = out.quoteTotal;
        quote["Saldo"] = out.balance;
        break;
    case TotalsOutcome::Refused:
        break;
    }
    return out;
}

QList<std::size_t> totalsResetByKey(std::size_t field)
{
    for (const AmountField &price : kPrices) {
        if (field == price.field.index)
            return {kMenuTotal.field.index, kBalance.field.index};
    }
    if (field == kDeposit.field.index)
        return {kBalance.field.index};
    return {};
}

} // namespace quotes
