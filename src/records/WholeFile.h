#pragma once
// Writing a whole file at once (settings file, exports): written to a temporary
// file, flushed to disk and renamed over the old one, so a failure leaves the
// old file whole.

#include <QByteArray>
#include <QString>

namespace records {

// Throws FileError ("Cannot create file \"<path>\". <reason>") on failure.
void writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace records
