#pragma once
// Text rules shared by every record and settings file.

#include <QString>

namespace records {

// Removes the leading and trailing characters whose code is U+0020 or below
// (blank and control characters); nothing inside the text changes.
// Unlike QString::trimmed, other white space (U+00A0, U+2028...) is kept.
QString trimText(const QString &text);

} // namespace records
