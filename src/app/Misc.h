#pragma once
// The desktop opener and the small text and number helpers shared by every window.

#include <QString>
#include <cstdint>

// Hands a web address, a "mailto:" link or a file path to the desktop, which opens
// it with the default application. One pair of enclosing double quotes that
// callers add around paths and mail links is removed. No shell runs; nothing is
// reported back.
struct TMisc {
    static void Open(const QString &target);
};

// Texts are indexed from 1; positions and counts are unsigned 16-bit.
QString LeftStr(const QString &s, std::uint16_t count);
QString RightStr(const QString &s, std::uint16_t count);
QString MidStr(const QString &s, std::uint16_t start, std::uint16_t count);
// True when every character is an ASCII digit (and for the empty text).
bool IsStrANumber(const QString &s);
// True when the whole text reads as a date "dd/mm/yyyy" (see the implementation).
bool IsDate(const QString &s);
// x rounded to d decimals, halves upwards (towards +infinity).
double Rounder(double x, int d);
