// The amount normaliser on arbitrary text (as typed, UTF-8, and as any
// UTF-16 code units), with the decimals the program uses: 2 in the quotes,
// 4 on the staff card. It never fails; its result is a decimal-comma number
// with two decimals at least and no more than asked ("0,00" for no amount),
// no minus before a zero, normalising it again gives it back, and it is the
// typed amount rounded (or "0,00" when that amount is nothing or too large to
// write). Under it, the amount reader and writer: what the writer writes
// reads back and is written again the same.

#include "FuzzSupport.h"

#include "core/Money.h"

#include <algorithm>
#include <cmath>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An optional minus, the whole part (no leading zero but "0" itself), then
// the decimals: the digits after the comma, or an empty text for no comma.
struct Decimal {
    bool valid = false;
    QString whole;
    QString decimals;
    bool comma = false;
};

Decimal splitDecimal(const QString &text)
{
    Decimal d;
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    d.comma = comma >= 0;
    d.whole = text.mid(start, d.comma ? comma - start : -1);
    d.decimals = d.comma ? text.mid(comma + 1) : QString();
    const auto digits = [](const QString &t) { return std::all_of(t.begin(), t.end(), isDigit); };
    d.valid = !d.whole.isEmpty() && digits(d.whole) && digits(d.decimals)
              && !(d.whole.size() > 1 && d.whole.startsWith(QLatin1Char('0')));
    return d;
}

// The display form: two decimals at least, `most` at most.
bool isDisplayed(const QString &text, int most)
{
    const Decimal d = splitDecimal(text);
    return d.valid && d.comma && d.decimals.size() >= 2 && d.decimals.size() <= most;
}

// The writer's form: no trailing zero after the comma, no comma for a whole number.
bool isPlain(const QString &text)
{
    const Decimal d = splitDecimal(text);
    return d.valid && (!d.comma || (!d.decimals.isEmpty() && !d.decimals.endsWith(QLatin1Char('0'))));
}

bool isZero(const QString &text)
{
    for (const QChar c : text) {
        if (isDigit(c) && c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// Amounts the writer cannot write without an exponent (15 significant digits).
constexpr double kTooLarge = 999999999999999.5;

void checkNormalised(const QString &text, int decimals)
{
    const QString normal = NormalizeAmount(text, decimals);
    FUZZ_REQUIRE(isDisplayed(normal, std::max(decimals, 2)));
    FUZZ_REQUIRE(!(normal.startsWith(QLatin1Char('-')) && isZero(normal)));
    FUZZ_REQUIRE(NormalizeAmount(normal, decimals) == normal);

    const std::optional<double> shown = readAmount(normal);
    FUZZ_REQUIRE(shown.has_value());
    const std::optional<double> typed = readAmount(text);
    if (!typed) {
        FUZZ_REQUIRE(normal == QLatin1String("0,00"));
        return;
    }
    // Half a unit of the last decimal, and the writer's 15 significant digits.
    const double step = std::pow(10.0, -decimals);
    const double tolerance = step / 2 * (1 + 1e-9) + std::fabs(*typed) * 1e-14;
    if (std::fabs(*shown - *typed) > tolerance)
        FUZZ_REQUIRE(normal == QLatin1String("0,00") && std::fabs(*typed) >= kTooLarge - step);
}

void checkReadAndWrite(const QString &text)
{
    const std::optional<double> value = readAmount(text);
    if (!value)
        return;
    FUZZ_REQUIRE(std::isfinite(*value));
    const std::optional<QString> written = writeAmount(*value);
    if (!written) {
        FUZZ_REQUIRE(std::fabs(*value) >= kTooLarge);
        return;
    }
    FUZZ_REQUIRE(isPlain(*written));
    const std::optional<double> again = readAmount(*written);
    FUZZ_REQUIRE(again.has_value());
    FUZZ_REQUIRE(writeAmount(*again) == written);
}

void check(const QString &text)
{
    checkNormalised(text, 2);
    checkNormalised(text, 4);
    checkReadAndWrite(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    check(fuzz::unitsOf(data, size));
    return 0;
}
