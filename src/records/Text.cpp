#include "records/Text.h"

#include <cfloat>
#include <cmath>

namespace records {

QString trimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmedAway(text.at(begin)))
        ++begin;
    while (end > begin && trimmedAway(text.at(end - 1)))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

} // namespace records

// ---------------------------------------------------------------------------
// Text helpers: texts indexed from 1, clipped, never failing.

QString LeftStr(const QString &s, std::uint16_t count) { return s.left(count); }

QString MidStr(const QString &s, std::uint16_t start, std::uint16_t count)
{
    const qsizetype p = start == 0 ? 1 : start;
    if (p > s.size() || count == 0)
        return QString();
    return s.mid(p - 1, count);
}

bool IsStrANumber(const QString &s)
{
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Rounder: floor(x * 10^d + 0.5) / 10^d, the product and the half formed in
// 80-bit extended precision, which also rounds negative
// amounts to d decimals (halves towards +infinity: -2.5 gives -2).

static_assert(LDBL_MANT_DIG == 64, "Rounder needs the 80-bit extended long double");

double Rounder(double x, int d)
{
    long double f = 1.0L;
    for (int i = 0; i < d; ++i)
        f *= 10.0L;
    const long double scaled = std::floor(static_cast<long double>(x) * f + 0.5L);
    return static_cast<double>(scaled / f);
}

QString PadColumn(const QString &x, int n) { return (records::trimText(x) + QString(n, QLatin1Char(' '))).left(n); }
