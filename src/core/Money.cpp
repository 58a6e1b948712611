#include "core/Money.h"

#include "records/Text.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

const QString kZero = QStringLiteral("0,00");

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Whether a number that the conversion could not hold is too large rather than
// too small (the conversion tells neither): its first significant digit,
// moved by the exponent (its sign and digits), stands before the units.
bool beyondRange(const QByteArray &whole, const QByteArray &fraction, const QByteArray &exponent)
{
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == '0')
        ++lead;
    qint64 place = whole.size() - lead - 1;
    if (lead == whole.size()) {
        qsizetype zeros = 0;
        while (zeros < fraction.size() && fraction.at(zeros) == '0')
            ++zeros;
        if (zeros == fraction.size())
            return false; // zero
        place = -(zeros + 1);
    }
    bool ok = false;
    const qint64 shift = exponent.toLongLong(&ok);
    if (!ok) // more digits than any count: the sign decides
        return !exponent.startsWith('-');
    return place + std::clamp<qint64>(shift, -(qint64(1) << 40), qint64(1) << 40) > 0;
}

} // namespace

// The whole text as a number: blanks, a sign, digits with at most one comma
// (a digit or the comma must be there; a lone comma is zero), an optional
// exponent, blanks. Nothing for anything else, and for a value too large for a
// double; a value too small reads as zero.
std::optional<double> readAmount(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto blanks = [&] {
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
    };
    const auto digits = [&](QByteArray &out) {
        while (i < n && isDigit(text.at(i)))
            out.append(char(text.at(i++).unicode()));
    };

    QByteArray number; // the same number in C notation, for the conversion
    blanks();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number.append(char(text.at(i++).unicode()));
    QByteArray whole, fraction;
    digits(whole);
    bool comma = false;
    if (i < n && text.at(i) == QLatin1Char(',')) {
        comma = true;
        ++i;
        digits(fraction);
    }
    if (whole.isEmpty() && !comma)
        return std::nullopt;
    number += (whole.isEmpty() ? QByteArray("0") : whole) + '.' + fraction + '0';
    QByteArray exponent; // its sign, then its digits
    if (i < n && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            exponent.append(char(text.at(i++).unicode()));
        const qsizetype signs = exponent.size();
        digits(exponent);
        if (exponent.size() == signs)
            return std::nullopt;
        number += 'e' + exponent;
    }
    blanks();
    if (i != n)
        return std::nullopt;

    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!std::isfinite(value))
        return std::nullopt;
    // An underflow is no failure: it reads as the zero it is closest to. An
    // overflow is no number, although the conversion gives zero for it too.
    if (!ok && (value != 0.0 || beyondRange(whole, fraction, exponent)))
        return std::nullopt;
    return value;
}

// The value with 15 significant digits in plain decimal notation, decimal
// comma, no trailing zeros after the comma and no comma for a whole number.
// Nothing when the value needs an exponent to be written (10^15 and more).
std::optional<QString> writeAmount(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value); // "-d.dddddddddddddde+XX"
    const QByteArray text(buffer);
    const bool negative = text.startsWith('-');
    const qsizetype e = text.indexOf('e');
    const QByteArray mantissa = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).replace(".", "");
    const int exponent = text.mid(e + 1).toInt();
    if (exponent >= 15)
        return std::nullopt;

    QByteArray whole, fraction;
    if (exponent >= 0) {
        whole = mantissa.left(exponent + 1);
        fraction = mantissa.mid(exponent + 1);
    } else {
        whole = "0";
        fraction = QByteArray(-exponent - 1, '0') + mantissa;
    }
    while (fraction.endsWith('0'))
        fraction.chop(1);
    QString result = QString::fromLatin1(whole);
    if (!fraction.isEmpty())
        result += QLatin1Char(',') + QString::fromLatin1(fraction);
    if (negative)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString NormalizeAmount(const QString &text, int decimals)
{
    if (records::trimText(text).isEmpty())
        return kZero;
    const std::optional<double> amount = readAmount(text);
    if (!amount)
        return kZero;
    const std::optional<QString> written = writeAmount(Rounder(*amount, decimals));
    if (!written)
        return kZero;
    QString result = *written;
    const qsizetype comma = result.indexOf(QLatin1Char(','));
    if (comma < 0)
        result += QStringLiteral(",00");
    else if (result.size() - comma == 2)
        result += QLatin1Char('0');
    return result;
}
