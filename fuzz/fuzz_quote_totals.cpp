// The quote totals over arbitrary texts in the nine fields they read (seven
// prices, the deposit, the guests: the input as UTF-8, cut at "|"), as the
// calculate button runs them over a quote. They never fail. An empty number
// of guests only becomes "1". Computed totals are in the display form, read
// back as numbers and fit their record fields, so the quote stores what the
// editor shows. A refusal changes nothing and names a control: the first of
// the nine fields that holds no number, or else the total too large for its
// field.

#include "FuzzSupport.h"

#include "core/Money.h"
#include "core/QuoteTotals.h"
#include "records/Text.h"

#include <algorithm>
#include <array>

namespace {

using quotes::QuoteField;
using quotes::TotalsOutcome;

struct Input {
    QuoteField field;
    const char *control;
};
// In the order the step reads them.
constexpr std::array<Input, 9> kInputs{{
    {"PrezzoApe", "txtPrezzoApe"},
    {"PrezzoAnt", "txtPrezzoAnt"},
    {"PrezzoPri", "txtPrezzoPri"},
    {"PrezzoSec", "txtPrezzoSec"},
    {"PrezzoCon", "txtPrezzoCon"},
    {"PrezzoDes", "txtPrezzoDes"},
    {"PrezzoBev", "txtPrezzoBev"},
    {"Acconto", "txtAcconto"},
    {"TotPersone", "txtTotPersone"},
}};

struct Total {
    QuoteField field;
    const char *control;
};
constexpr std::array<Total, 3> kTotals{{
    {"TotaleMenu", "txtTotale"},
    {"TotalePreventivo", "txtEmittente"},
    {"Saldo", "txtSaldo"},
}};

bool isNumber(const QString &text, bool emptyIsZero)
{
    const QString trimmed = records::trimText(text);
    return (emptyIsZero && trimmed.isEmpty()) || readAmount(trimmed).has_value();
}

// The control the step must name when some field holds no number; empty when all do.
QString firstNotANumber(const quotes::QuoteRecord &quote)
{
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        const bool guests = i + 1 == kInputs.size();
        if (!isNumber(quote[kInputs[i].field], !guests))
            return QString::fromLatin1(kInputs[i].control);
    }
    return QString();
}

void requireComputed(const quotes::QuoteRecord &before, const quotes::QuoteRecord &after)
{
    for (const Total &t : kTotals) {
        const QString &total = after[t.field];
        FUZZ_REQUIRE(total.size() <= quotes::kQuoteLayout.field(t.field.index).capacity);
        FUZZ_REQUIRE(readAmount(total).has_value());
        FUZZ_REQUIRE(NormalizeAmount(total, quotes::kQuoteDecimals) == total);
    }
    const QString deposit = before["Acconto"];
    FUZZ_REQUIRE(after["Acconto"] == (records::trimText(deposit).isEmpty() ? QStringLiteral("0,00") : deposit));
    FUZZ_REQUIRE(after["TotPersone"] == before["TotPersone"]);

    // Stored and read back, the quote holds what the editor shows.
    const quotes::QuoteRecord stored = quotes::QuoteRecord::read(after.write());
    for (const Total &t : kTotals)
        FUZZ_REQUIRE(stored[t.field] == after[t.field]);
}

void requireRefused(const TotalsOutcome &out, const quotes::QuoteRecord &quote)
{
    FUZZ_REQUIRE(out.message.startsWith(QStringLiteral("Attenzione: ")));
    const QString notANumber = firstNotANumber(quote);
    if (!notANumber.isEmpty()) {
        FUZZ_REQUIRE(out.field == notANumber);
        FUZZ_REQUIRE(out.message.contains(QStringLiteral(" non contiene ")));
        return;
    }
    FUZZ_REQUIRE(std::any_of(kTotals.begin(), kTotals.end(),
                             [&](const Total &t) { return out.field == QLatin1String(t.control); }));
    FUZZ_REQUIRE(out.message.contains(QStringLiteral("è troppo grande")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList texts =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('|'));
    quotes::QuoteRecord quote;
    for (std::size_t i = 0; i < kInputs.size() && qsizetype(i) < texts.size(); ++i)
        quote[kInputs[i].field] = texts.at(qsizetype(i));
    // Totals that the step must replace or leave, never keep by chance.
    for (const Total &t : kTotals)
        quote[t.field] = QStringLiteral("stale");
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
        FUZZ_REQUIRE(firstNotANumber(before).isEmpty());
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
