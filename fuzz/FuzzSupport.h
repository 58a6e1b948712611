#pragma once
// What the harnesses share: a scratch file that holds the fuzzer's bytes, so
// the readers meet them the way they meet a damaged or foreign file on disk,
// and a check that stops the run (and keeps the input) when a reader breaks
// one of its own promises.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

// A file of this process in a memory-backed folder where there is one (the
// readers open, lock and rewrite it on every input); removed when the run ends.
class ScratchFile {
public:
    explicit ScratchFile(const QString &name)
    {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        const QString folder = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        m_path = QStringLiteral("%1/velmora-fuzz-%2-%3").arg(folder).arg(::getpid()).arg(name);
    }
    ~ScratchFile() { QFile::remove(m_path); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const QString &path() const { return m_path; }

    void write(const QByteArray &bytes) const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(m_path));
            std::abort();
        }
    }

private:
    QString m_path;
};

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

[[noreturn]] inline void broken(const char *promise, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, promise);
    std::abort();
}

} // namespace fuzz

#define FUZZ_REQUIRE(promise)                                                                                          \
    do {                                                                                                               \
        if (!(promise))                                                                                                \
            fuzz::broken(#promise, __FILE__, __LINE__);                                                                \
    } while (0)
