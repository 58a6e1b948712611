#include "records/RecordFile.h"

#include "records/Cp1252.h"
#include "records/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace records {

namespace {

FaultInjector &injector()
{
    static FaultInjector hook;
    return hook;
}

std::atomic<qint64> g_totalBytesRead{0};

std::chrono::milliseconds g_lockTimeout{3000};
constexpr std::chrono::milliseconds kLockRetry{50};

LockWaitHook &lockWaitHook()
{
    static LockWaitHook hook;
    return hook;
}

ShortWriteHook &shortWriteHook()
{
    static ShortWriteHook hook;
    return hook;
}

ModeChangeHook &modeChangeHook()
{
    static ModeChangeHook hook;
    return hook;
}

// One try, without waiting: 0, EWOULDBLOCK while another holds the lock, or
// the refusal.
int tryLock(int fd, int operation, const QString &path)
{
    if (const Fault f = injectedFault(FileOp::Lock, path))
        return f.errorNumber();
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

void setFaultInjector(FaultInjector hook) { injector() = std::move(hook); }

void setLockTimeout(std::chrono::milliseconds limit) { g_lockTimeout = limit; }

std::chrono::milliseconds lockTimeout() { return g_lockTimeout; }

void setLockWaitHook(LockWaitHook hook) { lockWaitHook() = std::move(hook); }

void setShortWriteHook(ShortWriteHook hook) { shortWriteHook() = std::move(hook); }

void setModeChangeHook(ModeChangeHook hook) { modeChangeHook() = std::move(hook); }

int changeMode(int fd, mode_t mode)
{
    if (const ModeChangeHook &hook = modeChangeHook())
        return hook(fd, mode);
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

bool modesFixed(int errorNumber) { return errorNumber == EPERM || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP; }

int waitForLock(int fd, int operation, const QString &path)
{
    // Never a blocking flock(): a lock held by a hung workstation or a backup
    // tool would freeze the program with no word to the user.
    int error = tryLock(fd, operation, path);
    if (error != EWOULDBLOCK)
        return error;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + g_lockTimeout;
    const LockWaitHook hook = lockWaitHook();
    struct Waiting {
        const LockWaitHook &hook;
        explicit Waiting(const LockWaitHook &h) : hook(h)
        {
            if (hook)
                hook(LockWait::Started);
        }
        ~Waiting()
        {
            if (hook)
                hook(LockWait::Ended);
        }
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;
    } waiting(hook);
    for (Clock::time_point now = Clock::now(); error == EWOULDBLOCK && now < deadline; now = Clock::now()) {
        std::this_thread::sleep_for(std::min<Clock::duration>(kLockRetry, deadline - now));
        if (hook)
            hook(LockWait::Waiting);
        error = tryLock(fd, operation, path);
    }
    return error;
}

Fault injectedFault(FileOp op, const QString &path) { return injector() ? injector()(op, path) : Fault(); }

bool locksUnavailable(int errorNumber)
{
    return errorNumber == ENOLCK || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP;
}

void syncFolderOf(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    const auto fail = [&](int error) {
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(filePath, QString::fromLocal8Bit(std::strerror(error))));
    };
    if (const Fault f = injectedFault(FileOp::SyncFolder, filePath))
        fail(f.errorNumber());
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems (network shares among them) cannot flush a folder:
    // there is nothing more the program can do for the file's name there.
    if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP)
        error = 0;
    if (error)
        fail(error);
}

bool isSymbolicLink(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

int regularFileCheck(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    return S_ISREG(info.st_mode) ? 0 : kNotRegular;
}

int readAtMost(int fd, qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (info.st_size > limit)
        return EFBIG;
    // The size is only a hint: the file may grow while it is read.
    bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return errno;
        }
        if (bytes.size() + n > limit) {
            bytes.clear();
            return EFBIG;
        }
        bytes.append(buffer, n);
    }
}

int shareWithGroup(int fd, const QString &path)
{
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return 0; // nothing known of the folder: the file stays as made
    constexpr mode_t kShared = S_ISGID | S_IWGRP;
    if ((folder.st_mode & kShared) != kShared)
        return 0; // a private folder: the umask decides, as for any file
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return errno;
    const mode_t wanted = (made.st_mode & 07777) | S_IRGRP | S_IWGRP;
    if (wanted == (made.st_mode & 07777))
        return 0;
    const int error = changeMode(fd, wanted);
    // Some shares keep modes of their own and refuse any change.
    return modesFixed(error) ? 0 : error;
}

namespace {

// The stored bytes of the field's text, read in place: the length byte clamped
// to the capacity and to the record's end. Null when the field starts outside
// the record.
QByteArrayView storedText(const QByteArray &record, const Field &field)
{
    if (field.offset < 0 || field.offset >= record.size())
        return {};
    qsizetype length = static_cast<unsigned char>(record.at(field.offset));
    length = qMin<qsizetype>(length, qMax(field.capacity, 0));
    length = qMin<qsizetype>(length, record.size() - field.offset - 1);
    return QByteArrayView(record.constData() + field.offset + 1, length);
}

} // namespace

QString readField(const QByteArray &record, const Field &field)
{
    const QByteArrayView text = storedText(record, field);
    return text.isNull() ? QString() : fromCp1252(text);
}

QByteArrayView storedTrimmedBytes(const QByteArray &record, const Field &field)
{
    QByteArrayView text = storedText(record, field);
    if (text.isNull())
        return {};
    // Trimmed on the bytes: in Windows-1252 the bytes up to 0x20 are exactly
    // the characters up to U+0020, so no decoded text is thrown away.
    const auto *b = reinterpret_cast<const unsigned char *>(text.data());
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && b[begin] <= 0x20)
        ++begin;
    while (end > begin && b[end - 1] <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

QString readTrimmedField(const QByteArray &record, const Field &field)
{
    const QByteArrayView text = storedTrimmedBytes(record, field);
    return text.isNull() ? QString() : fromCp1252(text);
}

void writeField(QByteArray &record, const Field &field, const QString &value)
{
    Q_ASSERT(field.offset + field.size() <= record.size());
    const QByteArray bytes = toCp1252(trimText(value), '?').left(field.capacity);
    char *out = record.data() + field.offset;
    std::memset(out, 0, field.size());
    out[0] = static_cast<char>(bytes.size());
    std::memcpy(out + 1, bytes.constData(), bytes.size());
}

RecordFile::RecordFile(const QString &path, qint64 recordSize) : m_path(path), m_recordSize(recordSize)
{
    Q_ASSERT(recordSize > 0);
}

RecordFile::~RecordFile()
{
    if (m_fd >= 0)
        ::close(m_fd); // an error path already reported its own failure
}

qint64 RecordFile::totalBytesRead() { return g_totalBytesRead.load(); }

void RecordFile::fail(const QString &what, int error) const
{
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(what, m_path, QString::fromLocal8Bit(std::strerror(error))));
}

void RecordFile::check(FileOp op) const
{
    if (const Fault f = injectedFault(op, m_path))
        fail(QStringLiteral("Injected failure on"), f.errorNumber());
}

namespace {

// The refusals of a new file in a folder the user may only read.
bool folderReadOnly(int error) { return error == EROFS || error == EACCES || error == EPERM; }

} // namespace

void RecordFile::openOrCreate() { open(O_RDWR); }

void RecordFile::openForReading() { open(O_RDONLY); }

void RecordFile::open(int access)
{
    if (isOpen())
        close();
    check(FileOp::Open);
    m_readOnly = access == O_RDONLY;
    const QByteArray name = QFile::encodeName(m_path);
    // A file opened for writing is never reached through a link, which may
    // lead out of the folder to a file of another user who shares it; a read
    // may follow one.
    const int flags = access | kOpenFlags | (m_readOnly ? 0 : O_NOFOLLOW);
    int fd = ::open(name.constData(), flags);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        // Only a missing file is created; O_EXCL keeps a file that another
        // workstation has just created from being touched, and follows no link.
        if (const Fault f = injectedFault(FileOp::Create, m_path))
            errno = f.errorNumber();
        else
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            // Made meanwhile, by another workstation or as a link: opened as
            // any existing file, so a write still never follows a link.
            fd = ::open(name.constData(), flags);
        } else if (fd < 0 && m_readOnly && folderReadOnly(errno)) {
            // Nothing was ever written there, and nothing can be: no records.
            m_absent = true;
            m_position = 0;
            return;
        }
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP && !m_readOnly && isSymbolicLink(m_path))
            throw LinkRefused(m_path);
        if (error == EISDIR)
            throw NotAFile(m_path);
        fail(QStringLiteral("Cannot open file"), error);
    }
    if (const int error = regularFileCheck(fd)) {
        ::close(fd);
        if (error == kNotRegular)
            throw NotAFile(m_path);
        fail(QStringLiteral("Cannot open file"), error);
    }
    m_fd = fd;
    m_position = 0;
    if (created) {
        // On failure the destructor closes the file.
        if (const int error = shareWithGroup(fd, m_path))
            fail(QStringLiteral("Cannot open file"), error);
        syncFolderOf(m_path); // the new name reaches the disk too
    }
}

bool RecordFile::lock(LockMode mode)
{
    if (m_absent)
        return true; // no file: nobody can be writing it
    const int error = waitForLock(m_fd, mode == LockMode::Shared ? LOCK_SH : LOCK_EX, m_path);
    if (error == 0)
        return true;
    if (locksUnavailable(error))
        return false; // a share without locks: the file is used as it is
    if (error == EWOULDBLOCK)
        throw LockBusy(QStringLiteral("File \"%1\" is locked by another workstation.").arg(m_path));
    fail(QStringLiteral("Cannot lock file"), error);
}

void RecordFile::close()
{
    m_absent = false;
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1; // closed whatever happens: a failed close cannot be retried
    const Fault injected = injectedFault(FileOp::Close, m_path);
    if (::close(fd) != 0)
        fail(QStringLiteral("Cannot close file"), errno);
    if (injected)
        fail(QStringLiteral("Injected failure on"), injected.errorNumber());
}

qint64 RecordFile::fileSize() const
{
    if (m_absent)
        return 0;
    if (m_fd < 0)
        fail(QStringLiteral("File not open"), EBADF);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        fail(QStringLiteral("Cannot read the size of"), errno);
    return info.st_size;
}

qint64 RecordFile::recordCount() const { return fileSize() / m_recordSize; }

void RecordFile::seek(qint64 index)
{
    if (index < 0)
        fail(QStringLiteral("Negative record index in"), EINVAL);
    m_position = index;
}

void RecordFile::pread(char *buffer, qint64 length, qint64 offset)
{
    check(FileOp::Read);
    readAt(buffer, length, offset);
}

void RecordFile::readAt(char *buffer, qint64 length, qint64 offset)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(QStringLiteral("Cannot read file"), errno);
        if (n == 0)
            fail(QStringLiteral("Unexpected end of file"), EIO);
        done += n;
    }
    m_bytesRead += done;
    g_totalBytesRead += done;
}

QByteArray RecordFile::readNext()
{
    if (m_position >= recordCount())
        fail(QStringLiteral("Read past the last record of"), EIO);
    QByteArray record(m_recordSize, '\0');
    pread(record.data(), m_recordSize, m_position * m_recordSize);
    ++m_position;
    return record;
}

QByteArray RecordFile::readPart(qint64 index, int offset, int length)
{
    if (index < 0 || index >= recordCount() || offset < 0 || length < 0 || offset + length > m_recordSize)
        fail(QStringLiteral("Read outside the records of"), EINVAL);
    QByteArray part(length, '\0');
    pread(part.data(), length, index * m_recordSize + offset);
    return part;
}

void RecordFile::write(const QByteArray &record)
{
    if (m_readOnly)
        fail(QStringLiteral("Cannot write file"), EBADF);
    if (record.size() != m_recordSize)
        fail(QStringLiteral("Wrong record size for"), EINVAL);
    const qint64 oldSize = fileSize();
    if (m_position > oldSize / m_recordSize)
        fail(QStringLiteral("Write past the end of"), EINVAL);
    check(FileOp::Write);
    const qint64 offset = m_position * m_recordSize;
    // The bytes this write replaces (a whole record in place, the bytes of an
    // incomplete last record, or none), read first so that a failed write can
    // put them back.
    QByteArray replaced(qBound<qint64>(0, oldSize - offset, m_recordSize), '\0');
    readAt(replaced.data(), replaced.size(), offset);

    const qint64 stop = shortWriteHook() ? shortWriteHook()(m_path) : -1;
    const qint64 length = stop >= 0 ? qMin(stop, m_recordSize) : m_recordSize;
    qint64 done = 0;
    int error = writeAt(record.constData(), length, offset, &done);
    if (error == 0 && length < m_recordSize)
        error = ENOSPC;
    if (error != 0) {
        // The place now holds the bytes that went through, then the old ones
        // they did not reach.
        putBack(record.left(done) + replaced.mid(done), replaced, offset, oldSize);
        fail(QStringLiteral("Cannot write file"), error);
    }
    error = injectedFault(FileOp::Sync, m_path).errorNumber();
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    if (error != 0) {
        // The record may or may not be on the disk: the failure is reported, so
        // the file must hold what it held before.
        putBack(record, replaced, offset, oldSize);
        fail(QStringLiteral("Cannot flush file"), error);
    }
    ++m_position;
}

int RecordFile::writeAt(const char *bytes, qint64 length, qint64 offset, qint64 *done)
{
    qint64 written = 0;
    const auto result = [&](int error) {
        if (done)
            *done = written;
        return error;
    };
    while (written < length) {
        const ssize_t n = ::pwrite(m_fd, bytes + written, size_t(length - written), off_t(offset + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return result(n < 0 ? errno : ENOSPC);
        written += n;
    }
    return result(0);
}

void RecordFile::putBack(const QByteArray &left, const QByteArray &replaced, qint64 offset, qint64 oldSize)
{
    // As much as can be done: the write's own failure is reported whatever
    // happens here. On a full disk both steps need no new room.
    struct stat info {};
    const bool sized = ::fstat(m_fd, &info) == 0;
    if (sized) {
        // On a share without locks another workstation may have written this
        // record's place since: then its record stays as it wrote it. Only the
        // exact bytes this write left there are its own; anything else, even
        // a record that starts like this one and ends like the old one (two
        // workstations changing the same first field), is someone else's.
        QByteArray now(qBound<qint64>(0, qint64(info.st_size) - offset, m_recordSize), '\0');
        bool examined = true;
        try {
            pread(now.data(), now.size(), offset); // a read like any other: an injected fault reaches it
        } catch (const FileError &) {
            examined = false; // unknown: taken for this write's own bytes, as under a lock
        }
        if (examined && now != left)
            return;
    }
    // What the write added is cut off; never anything past this record, which
    // on a share without locks may be another workstation's.
    if (sized && info.st_size > oldSize && info.st_size <= offset + m_recordSize) {
        if (::ftruncate(m_fd, off_t(oldSize)) != 0) {
            // nothing more to try: the failure is reported below all the same
        }
    }
    if (!replaced.isEmpty())
        writeAt(replaced.constData(), replaced.size(), offset);
    ::fsync(m_fd);
}

} // namespace records
