#pragma once
// Reading and writing amounts as the quote editor does: text with a decimal
// comma, no thousands separator.

#include <QString>
#include <optional>

namespace quotes {

// The number a text reads as, or nothing: optional blanks, an optional sign,
// digits with an optional comma and more digits (a lone comma reads as zero),
// an optional exponent ("E" or "e", an optional sign, digits), optional
// blanks. Anything else (a second comma, a dot, a letter, a value beyond the
// range of a double) is no number.
std::optional<double> readAmount(const QString &text);

// The number rounded to 15 significant digits in plain notation with a
// decimal comma: trailing zeros dropped, no comma for a whole number, a
// leading "-" when negative; exponent form from 10^15 on.
QString plainNumber(double value);

} // namespace quotes
