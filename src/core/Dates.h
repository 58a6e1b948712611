#pragma once
// Reading the dates the user types ("dd/mm/yyyy"): the rule every date field
// and check of the program follows.

#include <QDate>
#include <QString>

#include <optional>

// True when the whole text reads as a date "dd/mm/yyyy" (see the implementation).
bool IsDate(const QString &s);
// The date the text reads as, by the same rule as IsDate; nothing when IsDate is false.
std::optional<QDate> ReadDate(const QString &s);
