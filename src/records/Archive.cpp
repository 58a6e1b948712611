/*
 * Each call builds its own RecordFile on the path, opens it, locks it shared to read or
 * exclusively to write, and closes it, so no handle or lock outlives a call; record number n lives
 * at seek index n - 1.
 */
#include "records/Archive.h"

namespace records {

Archive::Archive(const QString &path, qint64 recordSize) : m_path(path), m_recordSize(recordSize) {}

qint64 Archive::count() const
{
    RecordFile file(m_path, m_recordSize);
    file.openForReading();
    const qint64 n = file.recordCount();
    file.close();
    return n;
}

QByteArray Archive::read(qint64 number) const
{
    RecordFile file(m_path, m_recordSize);
    file.openForReading();
    file.lock(LockMode::Shared);
    // Checked after the lock is taken, so the count is the file's as it stands now.
    if (number < 1 || number > file.recordCount())
        throw FileError(QStringLiteral("Record %1 not in \"%2\".").arg(number).arg(m_path));
    file.seek(number - 1);
    QByteArray record = file.readNext();
    file.close();
    return record;
}

void Archive::overwrite(qint64 number, const QByteArray &record) { overwriteIf(number, std::nullopt, record); }

bool Archive::overwriteIf(qint64 number, const std::optional<QByteArray> &expected, const QByteArray &record)
{
    RecordFile file(m_path, m_recordSize);
    file.openOrCreate();
    file.lock();
    if (number < 1 || number > file.recordCount())
        throw FileError(QStringLiteral("Record %1 not in \"%2\".").arg(number).arg(m_path));
    file.seek(number - 1);
    if (expected) {
        const QByteArray stored = file.readNext();
        // readNext moved past the record, so the position goes back to it before any write.
        file.seek(number - 1);
        if (stored != *expected) {
            file.close();
            return false;
        }
    }
    file.write(record);
    file.close();
    return true;
}

qint64 Archive::append(const QByteArray &record)
{
    RecordFile file(m_path, m_recordSize);
    file.openOrCreate();
    file.lock();
    // With 5 records the new one goes to index 5 and is returned as number 6.
    const qint64 index = file.recordCount();
    file.seek(index);
    file.write(record);
    file.close();
    return index + 1;
}

qint64 Archive::scan(const std::function<bool(qint64, const QByteArray &)> &visit) const
{
    RecordFile file(m_path, m_recordSize);
    file.openForReading();
    file.lock(LockMode::Shared);
    const qint64 n = file.recordCount();
    for (qint64 i = 0; i < n; ++i) {
        if (!visit(i + 1, file.readNext()))
            break;
    }
    // An early stop still reports only the bytes actually read.
    const qint64 bytes = file.bytesRead();
    file.close();
    return bytes;
}

} // namespace records
