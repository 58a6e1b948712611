#include "records/WholeFile.h"

#include "records/Error.h"

#include <QSaveFile>

namespace records {

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    QString reason = file.errorString();
    if (written) {
        written = file.commit(); // flushes to disk before the rename
        reason = file.errorString();
    } else {
        file.cancelWriting();
    }
    if (!written)
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

} // namespace records
