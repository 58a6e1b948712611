#pragma once
// Money amounts are text with a decimal comma, never numbers. NormalizeAmount
// brings such a text into its display form when the user leaves a money field
// (4 decimals on the staff card, 2 in the quotes).

#include <QString>
#include <optional>

// The amount rounded half up to `decimals` decimals and written back with a
// decimal comma and at least two decimals: "12" -> "12,00", "12,34567" ->
// "12,3457" (4), "2,675" -> "2,67" (2). Text that is no number, and an amount
// too large to be written without an exponent (10^15 and more), give "0,00".
// Never fails and reports nothing.
QString NormalizeAmount(const QString &text, int decimals);

// The whole text as a number: blanks, a sign, digits with at most one comma
// (a lone comma is zero), an optional exponent, blanks. Nothing for any other
// text and for a value too large for a double; one too small reads as zero.
std::optional<double> readAmount(const QString &text);
// The value with 15 significant digits in plain notation with a decimal comma,
// no trailing zeros and no comma for a whole number; nothing when it needs an
// exponent to be written (10^15 and more).
std::optional<QString> writeAmount(double value);
