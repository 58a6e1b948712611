#pragma once
// A record archive: a file of fixed-size records (customers, staff, the
// quotes of a year, the booking days). Every call opens the file (creating
// it empty when it does not exist), does its one job, flushes what it wrote
// to the disk and closes the file on every path; a failure throws FileError.
// Reads open the file for reading only, so a folder the user may only read
// is read all the same (a missing archive there has no records); writes
// there fail.
// Reads hold a shared lock and writes an exclusive one, so no reader sees a
// record half written by another workstation.
// Records are numbered from 1 and are appended or overwritten in place: a
// write never leaves a hole and never truncates. A read follows a symbolic
// link at the archive's name; a write refuses it (LinkRefused).

#include "records/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace records {

class Archive {
public:
    Archive(const QString &path, qint64 recordSize);

    const QString &path() const { return m_path; }
    qint64 recordSize() const { return m_recordSize; }

    // Whole records in the file (an incomplete last record is not counted).
    qint64 count() const;
    // Record `number` (1..count); a number outside the file is a failure.
    QByteArray read(qint64 number) const;
    // Overwrites record `number`. The count is read again under the lock, so a
    // number past the end (another workstation replaced the file) is a
    // failure, never a hole.
    void overwrite(qint64 number, const QByteArray &record);
    // The same, only while record `number` still holds `expected` (as this
    // workstation read it): false, and nothing written, when another
    // workstation has changed it since.
    bool overwriteIf(qint64 number, const std::optional<QByteArray> &expected, const QByteArray &record);
    // Appends a record under the lock and returns its number.
    qint64 append(const QByteArray &record);
    // Reads the records in order, calling `visit(number, record)` for each;
    // the scan stops early when `visit` returns false. Returns the bytes read.
    qint64 scan(const std::function<bool(qint64 number, const QByteArray &record)> &visit) const;

private:
    QString m_path;
    qint64 m_recordSize;
};

} // namespace records
