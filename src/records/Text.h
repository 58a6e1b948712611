#pragma once
// Text rules shared by every record and settings file.

#include <QString>
#include <cstdint>

namespace records {

// Removes the leading and trailing characters whose code is U+0020 or below
// (blank and control characters); nothing inside the text changes.
// Unlike QString::trimmed, other white space (U+00A0, U+2028...) is kept.
QString trimText(const QString &text);
// A character trimText removes at either end.
inline bool trimmedAway(QChar c) { return c.unicode() <= 0x20; }

} // namespace records

// Texts are indexed from 1; positions and counts are unsigned 16-bit.
QString LeftStr(const QString &s, std::uint16_t count);
QString MidStr(const QString &s, std::uint16_t start, std::uint16_t count);
// x trimmed, followed by n blanks, cut to its first n characters: a value
// left-aligned in a column of n characters, a longer one cut at n (the
// columns of the list dialogs' lines).
QString PadColumn(const QString &x, int n);
// True when every character is an ASCII digit (and for the empty text).
bool IsStrANumber(const QString &s);
// x rounded to d decimals, halves upwards (towards +infinity).
double Rounder(double x, int d);
