#pragma once
// Files of fixed-size records without header: record n (1-based) lies at byte
// (n - 1) x record size. Every archive of the program (booking year files,
// customers, staff, quotes) goes through this class, so that all of them are
// opened without truncation, written one whole record at a time, flushed to
// the disk before success is reported and closed on every path.
//
// Fields are length-prefixed 8-bit strings of fixed capacity C: one length
// byte, then C bytes of Windows-1252 text; the bytes after the text are zero.

#include "records/Error.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <chrono>
#include <concepts>
#include <fcntl.h>
#include <functional>
#include <sys/types.h>

namespace records {

// One text field of a record: where it starts and how many characters it holds.
struct Field {
    int offset;
    int capacity;
    int size() const { return capacity + 1; }
};

// The field's text as stored, untrimmed. A length byte above the capacity
// (a damaged file) is read as the capacity; a record too short reads as empty.
QString readField(const QByteArray &record, const Field &field);
// The same text trimmed as records::trimText does, without a second copy.
QString readTrimmedField(const QByteArray &record, const Field &field);
// Its Windows-1252 bytes, in place in the record (for readers that keep the
// bytes and decode later); null when the field starts outside the record.
QByteArrayView storedTrimmedBytes(const QByteArray &record, const Field &field);
// Stores `value` trimmed, converted to Windows-1252 ('?' for a character the
// code page cannot hold) and cut to the capacity; the rest of the field is
// zeroed, so no earlier, longer value survives behind the text.
void writeField(QByteArray &record, const Field &field, const QString &value);

// The operations a test can make fail, since CI runs as root and file
// permissions do not stop it. They cover the record files and the whole-file
// rewrites (settings file, password store, exports): Create is the making of
// a file found missing (a record file, the settings file), Commit the rename
// of a rewrite into place, SyncFolder the flush of the folder that records a
// created or renamed file. A test may also act at Create, as another user
// would between the look for the file and its making.
enum class FileOp { Open, Create, Lock, Read, Write, Sync, Close, Commit, SyncFolder };

// The injector's answer: no fault, or a failure with the system's error number.
// A plain `true` fails with EIO.
class Fault {
public:
    constexpr Fault() = default;
    template <std::same_as<bool> B>
    constexpr Fault(B fails) : m_error(fails ? EIO : 0)
    {}
    static constexpr Fault withError(int errorNumber)
    {
        Fault f;
        f.m_error = errorNumber;
        return f;
    }
    constexpr int errorNumber() const { return m_error; }
    constexpr explicit operator bool() const { return m_error != 0; }

private:
    int m_error = 0;
};
// When set, a fault it answers makes the operation on `path` fail as if the
// system had refused it with that error.
using FaultInjector = std::function<Fault(FileOp op, const QString &path)>;
void setFaultInjector(FaultInjector injector);
Fault injectedFault(FileOp op, const QString &path);

// Some network file systems have no locks and answer a lock request with
// ENOLCK, ENOTSUP or EOPNOTSUPP: then the file is used without the lock.
bool locksUnavailable(int errorNumber);

// A lock held elsewhere is waited for, trying again every 50 ms, at most this
// long (3 s unless set); then the operation gives up with LockBusy and the
// file is left as it was. Tests shorten it.
void setLockTimeout(std::chrono::milliseconds limit);
std::chrono::milliseconds lockTimeout();

// What the window layer does while a lock is waited for, so the windows stay
// painted (records itself knows no windows): Started before the first wait,
// Waiting at every retry, Ended on every way out. A lock had at the first try
// calls nothing.
enum class LockWait { Started, Waiting, Ended };
using LockWaitHook = std::function<void(LockWait)>;
void setLockWaitHook(LockWaitHook hook);

// Takes the flock() `operation` (LOCK_SH or LOCK_EX) on `fd`, waiting as
// above. Returns 0, EWOULDBLOCK when the lock stayed busy past the limit, or
// the error of a refusal. A Lock fault injected for `path` counts as the
// answer of each try.
int waitForLock(int fd, int operation, const QString &path);

// A disk that fills up midway through a record write over old records, which
// no file-size limit can bring about: when set and it answers k >= 0 for the
// file, RecordFile::write stops after k bytes of the record and fails with
// ENOSPC. Tests set it; -1 writes normally.
using ShortWriteHook = std::function<qint64(const QString &path)>;
void setShortWriteHook(ShortWriteHook hook);

// A share that keeps modes of its own (a CIFS mount with fixed modes) refuses
// every change of mode with EPERM, which no test machine does. When set, it
// answers in place of fchmod(): 0, or the error the system would give.
using ModeChangeHook = std::function<int(int fd, mode_t mode)>;
void setModeChangeHook(ModeChangeHook hook);
// fchmod() through the hook: 0 or the system's error.
int changeMode(int fd, mode_t mode);
// The refusals of a share that keeps modes of its own: a save goes on
// without the change.
bool modesFixed(int errorNumber);

// Flushes the folder holding `filePath`, so that a file just created or renamed
// there is on the disk too. A folder the file system cannot flush is passed over.
// Throws FileError ("Cannot create file ...").
void syncFolderOf(const QString &filePath);

// Whether the name `path` itself is a symbolic link. A file is written only
// under its own name, never through a link, which may lead out of the folder
// to a file of another user who shares it.
bool isSymbolicLink(const QString &path);

// The flags every open adds: a fifo or a device at the name (or where a link
// read through leads) is opened at once instead of waited on, and refused
// after; a terminal never becomes the program's own.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Whether the open `fd` is a regular file: 0 when it is, kNotRegular when it
// is anything else (a folder, a fifo, a device), or the system's error.
constexpr int kNotRegular = -1;
int regularFileCheck(int fd);

// Reads what is left of the open `fd` into `bytes`, at most `limit` bytes:
// returns 0, EFBIG (nothing read) when the file holds more, or the system's
// error.
int readAtMost(int fd, qint64 limit, QByteArray &bytes);

// A file just made, open as `fd`, in a folder shared through its group (the
// set-group-ID bit and write for the group): the group gets read and write
// on it whatever the maker's umask, so that the other users of the group can
// replace it or add to it. Elsewhere nothing changes. Returns 0 or the
// system's error; a file system that keeps modes of its own is passed over.
int shareWithGroup(int fd, const QString &path);

enum class LockMode {
    Shared,    // readers: several at once, never while a writer holds the file
    Exclusive, // one writer, alone
};

class RecordFile {
public:
    RecordFile(const QString &path, qint64 recordSize);
    ~RecordFile(); // closes the file if still open, without reporting
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Opens the file for reading and writing at record 0. Only a file that does
    // not exist is created (empty, and its folder flushed so that it stays);
    // an existing file is never truncated, and one that cannot be opened is a
    // failure, never a reason to create it anew. A symbolic link at the name
    // is not followed: it may lead out of the folder, so LinkRefused.
    void openOrCreate();
    // Opens the file for reading only, at record 0: a folder or file the user
    // may only read (a read-only share, a write-protected stick) is read all
    // the same, and so is a file reached through a symbolic link. A missing
    // file is created as openOrCreate() does; where the folder allows no new
    // file, it reads as an empty file, without records, and nothing is
    // created. A write through this handle is refused.
    void openForReading();
    // Waits for an advisory lock on the whole file, held until close:
    // workstations sharing the folder take turns on one archive, and nobody
    // reads a record while another writes it. A lock still held elsewhere
    // after lockTimeout() throws LockBusy. Where the file system has no locks
    // (locksUnavailable) the file is used without one: returns false. Any
    // other refusal is a failure.
    bool lock(LockMode mode = LockMode::Exclusive);
    // Closes the file; a failure to close is reported.
    void close();
    bool isOpen() const { return m_fd >= 0 || m_absent; }

    // Whole records only: the bytes of an incomplete last record are not counted.
    qint64 recordCount() const;
    // The 0-based index of the next record, that is the 1-based number of the
    // record just read or written.
    qint64 position() const { return m_position; }
    // The next read or write concerns record index + 1.
    void seek(qint64 index);

    // Reads the record at the position and moves on by one.
    QByteArray readNext();
    // Reads `length` bytes at `offset` inside record `index` (0-based) without
    // moving the position: enough to look at one field of every record.
    QByteArray readPart(qint64 index, int offset, int length);
    // Writes a whole record at the position, flushes it to the disk and moves
    // on by one. Writing past the end of the file (which would leave a hole of
    // zeros) is refused; writing at the end appends, over an incomplete record.
    // A write that fails (a full disk taking part of the record, a failed
    // flush) puts the file back as it was before reporting: the bytes it
    // replaced are written back and what it added is cut off, so the file
    // never keeps part of a record. On a share without locks another
    // workstation may have written meanwhile: the record's place is put back
    // only while it holds exactly what this write left there (the whole
    // record, or the bytes written followed by those they did not reach), so
    // another's record, in this record's place or after it, is left whole,
    // and so is this write's whole record when another's follows it (cutting
    // it would take the other's along).
    void write(const QByteArray &record);

    const QString &path() const { return m_path; }
    qint64 recordSize() const { return m_recordSize; }
    // Bytes this handle has read from the file.
    qint64 bytesRead() const { return m_bytesRead; }
    // Bytes read by every handle since the program started (for measurements).
    static qint64 totalBytesRead();

private:
    void open(int access);
    [[noreturn]] void fail(const QString &what, int error) const;
    void check(FileOp op) const;
    void pread(char *buffer, qint64 length, qint64 offset);
    void readAt(char *buffer, qint64 length, qint64 offset);
    qint64 fileSize() const;
    int writeAt(const char *bytes, qint64 length, qint64 offset, qint64 *done = nullptr);
    void putBack(const QByteArray &left, const QByteArray &replaced, qint64 offset, qint64 oldSize);

    QString m_path;
    qint64 m_recordSize;
    int m_fd = -1;
    bool m_readOnly = false; // opened by openForReading()
    bool m_absent = false;   // missing, in a folder where it could not be created: no records
    qint64 m_position = 0;
    qint64 m_bytesRead = 0;
};

} // namespace records
