#pragma once
// The desktop opener and the date reading shared by every window (both reach
// the world: the desktop and the clock).

#include "records/Text.h"

#include <QDate>
#include <QString>

#include <optional>

// Hands a web address, a "mailto:" link or a file path to the desktop, which opens
// it with the default application. One pair of enclosing double quotes that
// callers add around paths and mail links is removed. No shell runs; nothing is
// reported back.
struct TMisc {
    static void Open(const QString &target);
};

// True when the whole text reads as a date "dd/mm/yyyy" (see the implementation).
bool IsDate(const QString &s);
// The date the text reads as, by the same rule as IsDate; nothing when IsDate is false.
std::optional<QDate> ReadDate(const QString &s);
