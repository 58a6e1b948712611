#include "records/WholeFile.h"

#include "records/Error.h"
#include "records/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Not QSaveFile: Qt 6.4 keeps writes of 16 KiB or less in a buffer and its
// commit() does not report a buffer it could not flush, so on a full disk an
// empty file replaced the old one and success was reported. Here every system
// call is checked.

namespace records {

namespace {

// The new content's file is "<name>.~velmora-<random>.tmp": a name no user
// file has, so the leftovers of a rewrite cut short can be told apart.
constexpr char kPendingMark[] = ".~velmora-";
constexpr char kPendingEnd[] = ".tmp";

// The new content's file until it is renamed into place; removed on every
// other way out.
class PendingFile {
public:
    explicit PendingFile(const QString &path) : m_path(path) {}
    ~PendingFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    void create()
    {
        injected(FileOp::Open);
        const QByteArray native = QFile::encodeName(m_path);
        struct stat old {};
        const bool exists = ::lstat(native.constData(), &old) == 0;
        // A link is never written through: it may lead out of the folder, to
        // a file of another user who shares it.
        if (exists && S_ISLNK(old.st_mode))
            throw LinkRefused(m_path);
        // As a plain save does: a file the user may not write is not replaced.
        if (exists && ::access(native.constData(), W_OK) != 0)
            fail(errno);
        for (int attempt = 0; m_fd < 0; ++attempt) {
            const QByteArray name =
                native + kPendingMark + QByteArray::number(QRandomGenerator::global()->generate(), 36) + kPendingEnd;
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                m_name = name;
            else if (errno != EEXIST || attempt == 20)
                fail(errno);
        }
        if (exists)
            keepGroupAndMode(old);
        else if (const int error = shareWithGroup(m_fd, m_path))
            fail(error);
    }

    void write(const QByteArray &bytes)
    {
        injected(FileOp::Write);
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(n < 0 ? errno : ENOSPC);
            done += n;
        }
    }

    void syncAndClose()
    {
        injected(FileOp::Sync);
        if (::fsync(m_fd) != 0)
            fail(errno);
        const int fd = m_fd;
        m_fd = -1;
        const Fault fault = injectedFault(FileOp::Close, m_path);
        if (::close(fd) != 0)
            fail(errno);
        if (fault)
            fail(fault.errorNumber());
    }

    void commit()
    {
        injected(FileOp::Commit);
        if (::rename(m_name.constData(), QFile::encodeName(m_path).constData()) != 0)
            fail(errno);
        m_name.clear(); // it is the file now
    }

private:
    // The new file would belong to the saver's primary group: in a folder
    // shared through a group the other users could no longer replace it.
    // The group is changed first, since a change of group may clear the
    // set-group-ID bit of the mode.
    void keepGroupAndMode(const struct stat &old)
    {
        // A group the saver is not a member of cannot be given (nor on some
        // file systems any group): the save goes on without it.
        if (::fchown(m_fd, uid_t(-1), old.st_gid) != 0 && !groupRefused(errno))
            fail(errno);
        // A share that keeps modes of its own gives the new file its mode.
        if (const int error = changeMode(m_fd, old.st_mode & 07777); error != 0 && !modesFixed(error))
            fail(error);
    }
    static bool groupRefused(int error)
    {
        return error == EPERM || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
    }
    void injected(FileOp op)
    {
        if (const Fault f = injectedFault(op, m_path))
            fail(f.errorNumber());
    }
    [[noreturn]] void fail(int error)
    {
        throw FileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(m_path, QString::fromLocal8Bit(std::strerror(error))));
    }

    QString m_path; // the file replaced, by its name: never what a link there points to
    QByteArray m_name;
    int m_fd = -1;
};

// A file the program keeps whole that could not be read. An existing file
// this user may not read is refused as such, never taken for a missing one.
[[noreturn]] void cannotOpen(const QString &path, int error)
{
    if (error == EACCES || error == EPERM)
        throw Unreadable(path);
    throw FileError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    {
        PendingFile file(path);
        file.create();
        file.write(bytes);
        file.syncAndClose();
        // The rename replaces the name itself: a link planted there after the
        // check above is replaced, never written through.
        file.commit();
    }
    // The rename is on the disk only once its folder is: until then a power
    // cut could bring the old file back, so this failure is reported too.
    syncFolderOf(path);
}

std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | kOpenFlags);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;
    if (fd < 0)
        cannotOpen(path, errno);
    const struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    for (FileOp op : {FileOp::Open, FileOp::Read}) {
        if (const Fault f = injectedFault(op, path))
            cannotOpen(path, f.errorNumber());
    }
    if (const int error = regularFileCheck(fd)) {
        if (error == kNotRegular)
            throw NotAFile(path);
        cannotOpen(path, error);
    }
    QByteArray bytes;
    if (const int error = readAtMost(fd, limit, bytes)) {
        if (error == EFBIG)
            throw TooLarge(path, limit);
        cannotOpen(path, error);
    }
    return bytes;
}

int removeLeftoverRewrites(const QString &folder, std::chrono::seconds age)
{
    // The name of a file, then the mark, the random part (32 bits in base 36) and the end.
    static const QRegularExpression pending(
        QStringLiteral("^.+") + QRegularExpression::escape(QLatin1String(kPendingMark))
        + QStringLiteral("[0-9a-z]{1,7}") + QRegularExpression::escape(QLatin1String(kPendingEnd)) + QLatin1Char('$'));
    const auto oldest = std::chrono::system_clock::now() - age;
    const QDir dir(folder);
    int removed = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!pending.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        // Only a plain file, never what a link points to.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // File times come from the system clock (of the file server on a share):
        // the age is measured on that clock, not on the program's own.
        const auto modified =
            std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (modified < oldest && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace records
