#pragma once
// Windows-1252, the code page of every record file and export.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace records {

// Encodes text; a character the code page cannot hold becomes `replacement`
// (or, when `replacement` is 0, its HTML numeric reference "&#N;").
// *lossless (when given) tells whether every character was held.
QByteArray toCp1252(const QString &text, char replacement = '?', bool *lossless = nullptr);
QString fromCp1252(QByteArrayView bytes);
// True when every character of the text has a Windows-1252 byte.
bool fitsCp1252(const QString &text);
// The byte of one UTF-16 code unit, or -1 when the code page has none.
int cp1252Byte(char16_t c);

} // namespace records
