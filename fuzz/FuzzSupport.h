#pragma once
// What the harnesses share: a scratch file that holds the fuzzer's bytes, so
// the readers meet them the way they meet a damaged or foreign file on disk,
// a reader that takes small numbers and texts from the front of the input,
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
#include <cstring>
#include <unistd.h>

namespace fuzz {

// Writes `bytes` as the whole file at `path`; a failure stops the run.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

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

    void write(const QByteArray &bytes) const;

private:
    QString m_path;
};

inline void ScratchFile::write(const QByteArray &bytes) const { writeFile(m_path, bytes); }

// A folder of this process beside the scratch files, with what is in it
// removed when the run ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const QString &name) : m_file(name)
    {
        if (!QDir().mkpath(m_file.path())) {
            std::fprintf(stderr, "cannot make the scratch folder %s\n", qPrintable(m_file.path()));
            std::abort();
        }
    }
    ~ScratchFolder() { QDir(m_file.path()).removeRecursively(); }

    // The folder, ending with "/".
    QString path() const { return m_file.path() + QLatin1Char('/'); }

private:
    ScratchFile m_file; // its name, taken for the folder
};

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input's bytes as UTF-16 code units, two a unit (lone surrogates too):
// any text a field, a pasted value or a file name may hold.
inline QString unitsOf(const std::uint8_t *data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, std::size_t(text.size()) * sizeof(QChar));
    return text;
}

// Small numbers and texts taken from the front of the input; 0 and empty
// texts once it is used up.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    int next() { return m_used < m_size ? m_data[m_used++] : 0; }
    // Low byte first.
    int next16()
    {
        const int low = next();
        return low | next() << 8;
    }
    // A text of up to `maxUnits` code units: by its first byte either bytes
    // read as Latin-1 (where the markup's characters, blanks and the code
    // page's letters are near) or whole UTF-16 code units.
    QString text(int maxUnits)
    {
        const int head = next();
        const int units = (head & 0x7F) % (maxUnits + 1);
        QString t;
        t.reserve(units);
        for (int i = 0; i < units && m_used < m_size; ++i)
            t += QChar(char16_t(head & 0x80 ? next16() : next()));
        return t;
    }
    QByteArray rest() const { return bytesOf(m_data + m_used, m_size - m_used); }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_used = 0;
};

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
