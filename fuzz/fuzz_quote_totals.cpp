// The quote totals over arbitrary texts in the nine fields they read (seven
// prices, the deposit, the guests: the input as UTF-8, cut at "|"), as the
// calculate button runs them over a quote. They never fail. An empty number
// of guests only becomes "1". Computed totals are in the display form, read
// back as numbers and fit their record fields, so the quote stores what the
// editor shows. A refusal changes nothing and names a field: the first of
// the nine fields that holds no number, else the deposit when it is beyond
// what the totals hold, or else the total too large for its field.

#include "FuzzSupport.h"

#include "core/Money.h"
#include "core/QuoteTotals.h"
#include "records/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using quotes::QuoteField;
using quotes::TotalsOutcome;

// In the order the step reads them.
constexpr std::array<QuoteField, 9> kInputs{{
    "PrezzoApe",
    "PrezzoAnt",
    "PrezzoPri",
    "PrezzoSec",
    "PrezzoCon",
    "PrezzoDes",
    "PrezzoBev",
    "Acconto",
    "TotPersone",
}};
constexpr std::array<QuoteField, 3> kTotals{{"TotaleMenu", "TotalePreventivo", "Saldo"}};

bool isNumber(const QString &text, bool emptyIsZero)
{
    const QString trimmed = records::trimText(text);
    return (emptyIsZero && trimmed.isEmpty()) || readAmount(trimmed).has_value();
}

// The field the step must name when some field holds no number; nothing when all do.
std::optional<std::size_t> firstNotANumber(const quotes::QuoteRecord &quote)
{
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        const bool guests = i + 1 == kInputs.size();
        if (!isNumber(quote[kInputs[i]], !guests))
            return kInputs[i].index;
    }
    return std::nullopt;
}

void requireComputed(const quotes::QuoteRecord &before, const quotes::QuoteRecord &after)
{
    for (const QuoteField t : kTotals) {
        const QString &total = after[t];
        FUZZ_REQUIRE(total.size() <= quotes::kQuoteLayout.field(t.index).capacity);
        FUZZ_REQUIRE(readAmount(total).has_value());
        FUZZ_REQUIRE(NormalizeAmount(total, quotes::kQuoteDecimals) == total);
    }
    const QString deposit = before["Acconto"];
    FUZZ_REQUIRE(after["Acconto"] == (records::trimText(deposit).isEmpty() ? QStringLiteral("0,00") : deposit));
    FUZZ_REQUIRE(after["TotPersone"] == before["TotPersone"]);

    // Stored and read back, the quote holds what the editor shows.
    const quotes::QuoteRecord stored = quotes::QuoteRecord::read(after.write());
    for (const QuoteField t : kTotals)
        FUZZ_REQUIRE(stored[t] == after[t]);
}

void requireRefused(const TotalsOutcome &out, const quotes::QuoteRecord &quote)
{
    FUZZ_REQUIRE(out.message.startsWith(QStringLiteral("Attenzione: ")));
    if (const std::optional<std::size_t> notANumber = firstNotANumber(quote)) {
        FUZZ_REQUIRE(out.field == notANumber);
        FUZZ_REQUIRE(out.message.contains(QStringLiteral(" non contiene ")));
        return;
    }
    FUZZ_REQUIRE(out.message.contains(QStringLiteral("è troppo grande")));
    const QString deposit = records::trimText(quote["Acconto"]);
    if (!deposit.isEmpty() && std::fabs(*readAmount(deposit)) >= 1e15) {
        FUZZ_REQUIRE(out.field == QuoteField("Acconto").index);
        return;
    }
    FUZZ_REQUIRE(std::any_of(kTotals.begin(), kTotals.end(), [&](QuoteField t) { return out.field == t.index; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList texts =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('|'));
    quotes::QuoteRecord quote;
    for (std::size_t i = 0; i < kInputs.size() && qsizetype(i) < texts.size(); ++i)
        quote[kInputs[i]] = texts.at(qsizetype(i));
    // Totals that the step must replace or leave, never keep by chance.
    for (const QuoteField t : kTotals)
        quote[t] = QStringLiteral("stale");
    const quotes::QuoteRecord before = quote;

    const TotalsOutcome out = quotes::runTotalsStep(quote, quotes::EmptyGuests::DefaultOnly);
    switch (out.status) {
    case TotalsOutcome::GuestsDefaulted: {
        FUZZ_REQUIRE(records::trimText(before["TotPersone"]).isEmpty());
        quotes::QuoteRecord expected = before;
        expected["TotPersone"] = QStringLiteral("1");
        FUZZ_REQUIRE(quote == expected);
        break;
    }
    case TotalsOutcome::Computed:
        FUZZ_REQUIRE(!firstNotANumber(before));
        requireComputed(before, quote);
        break;
    case TotalsOutcome::Refused:
        FUZZ_REQUIRE(quote == before);
        requireRefused(out, before);
        break;
    case TotalsOutcome::Skipped:
        FUZZ_REQUIRE(false); // only saving skips
        break;
    }
    return 0;
}
