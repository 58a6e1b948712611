/*
 * Amounts are read by scanning the text's parts with a small cursor and rebuilding them in point
 * form for the C locale. They are written back as text with a decimal comma.
 */
#include "quotes/QuoteAmounts.h"

#include <QLocale>
#include <cmath>

namespace quotes {

namespace {

// A forward cursor over `s`. A method that matches moves `pos` past what it took; on a miss `pos`
// stays put, so each part can be tried as optional.
struct Scanner {
    const QString &s;
    qsizetype pos = 0;

    bool at(QChar c) const { return pos < s.size() && s.at(pos) == c; }
    bool take(QChar c)
    {
        if (!at(c))
            return false;
        ++pos;
        return true;
    }
    void blanks()
    {
        while (take(QLatin1Char(' '))) {
        }
    }
    QString sign()
    {
        // Only "-" is kept for the rebuilt text; a "+" is consumed and returns empty.
        if (take(QLatin1Char('-')))
            return QStringLiteral("-");
        take(QLatin1Char('+'));
        return QString();
    }
    QString digits()
    {
        const qsizetype begin = pos;
        while (pos < s.size() && s.at(pos) >= QLatin1Char('0') && s.at(pos) <= QLatin1Char('9'))
            ++pos;
        return s.mid(begin, pos - begin);
    }
};

} // namespace

std::optional<double> readAmount(const QString &text)
{
    Scanner scan{text};
    scan.blanks();
    const QString sign = scan.sign();
    const QString whole = scan.digits();
    const bool comma = scan.take(QLatin1Char(','));
    const QString fraction = comma ? scan.digits() : QString();
    // Example: ",5" has no whole digits but has a comma, so it passes and reads as 0.5. A lone "-"
    // or "E3" fails here.
    if (whole.isEmpty() && !comma)
        return std::nullopt;
    QString exponent;
    if (scan.take(QLatin1Char('E')) || scan.take(QLatin1Char('e'))) {
        const QString expSign = scan.sign();
        const QString expDigits = scan.digits();
        if (expDigits.isEmpty())
            return std::nullopt;
        exponent = QStringLiteral("e") + expSign + expDigits;
    }
    scan.blanks();
    // Any leftover character ends the parse. For example, "1.5" stops at the dot and reads as no
    // number.
    if (scan.pos != text.size())
        return std::nullopt;

    // The C locale reads the point form whatever the user's settings say.
    const QString c = sign + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                      + (fraction.isEmpty() ? QStringLiteral("0") : fraction) + exponent;
    bool ok = false;
    const double value = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString plainNumber(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    // Example: 1234.5 gives "1234,5". With 1e15, 'g' gives "1e+15", and toInt on "+15" rebuilds it
    // as "1E15".
    const QString g = QString::number(value, 'g', 15);
    const qsizetype e = g.indexOf(QLatin1Char('e'));
    QString mantissa = e < 0 ? g : g.left(e);
    mantissa.replace(QLatin1Char('.'), QLatin1Char(','));
    if (e < 0)
        return mantissa;
    return mantissa + QLatin1Char('E') + QString::number(g.mid(e + 1).toInt());
}

} // namespace quotes
