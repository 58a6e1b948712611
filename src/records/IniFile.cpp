#include "records/IniFile.h"

#include "records/Cp1252.h"
#include "records/Error.h"
#include "records/RecordFile.h"
#include "records/Text.h"
#include "records/WholeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Choices of this reader and writer:
// - A file without byte-order mark whose bytes are not valid UTF-8 is read as
//   Windows-1252 (every byte has a character, so nothing is dropped); encoding()
//   then reports Cp1252, and close() writes it back as UTF-8 with its mark, like
//   every file the program rewrites, so no character can be lost on the way back.
// - A NUL does not end the text: it is an ordinary control character, trimmed at
//   the ends of a line like any other and kept inside a line in memory. Nothing
//   after it is lost.
// - close() writes CR, LF and NUL inside any line (names, keys, values) as a blank:
//   a value can never start a new line or section, and the file never holds a NUL
//   that another reader might take for its end. Reads from the same object still
//   see the value exactly as written.
// - close() rewrites through a new file renamed over the old one (writeWholeFile):
//   a failure leaves the old file whole.

namespace records {

namespace {

const QByteArray kBomUtf8("\xEF\xBB\xBF", 3);
const QByteArray kBomUtf16LE("\xFF\xFE", 2);
const QByteArray kBomUtf16BE("\xFE\xFF", 2);

QString decode(QStringDecoder::Encoding encoding, QByteArrayView bytes, bool *ok = nullptr)
{
    // The mark is skipped by the caller; a second one belongs to the text.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QByteArray encode(QStringEncoder::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless | QStringEncoder::Flag::ConvertInitialBom);
    return encoder.encode(text);
}

// Lines end at CR LF, at a lone LF and at a lone CR.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// A line as close() writes it: no CR, LF or NUL left inside it.
QString oneLine(QString line)
{
    for (QChar &c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return line;
}

// An exclusive advisory lock on the file at a path, held for the object's life.
// The file is replaced by a rename when it is rewritten, so a lock taken on a
// file that has meanwhile been replaced is dropped and taken again on the new one.
// On a share without locks the file is read and rewritten without one.
class LockedPath {
public:
    explicit LockedPath(const QString &path) : m_path(path)
    {
        const QByteArray native = QFile::encodeName(path);
        // Never through a link: it may lead out of the folder, and a new file
        // would be made wherever a dangling one points.
        const int flags = O_RDWR | O_NOFOLLOW | kOpenFlags;
        for (;;) {
            if (const Fault f = injectedFault(FileOp::Open, path))
                fail(f.errorNumber());
            bool created = false;
            m_fd = ::open(native.constData(), flags);
            if (m_fd < 0 && errno == ENOENT) {
                if (const Fault f = injectedFault(FileOp::Create, path))
                    errno = f.errorNumber();
                else
                    m_fd = ::open(native.constData(), flags | O_CREAT | O_EXCL, 0666);
                created = m_fd >= 0;
                // Made meanwhile, by another workstation or as a link: opened
                // as any existing file.
                if (m_fd < 0 && errno == EEXIST)
                    m_fd = ::open(native.constData(), flags);
            }
            if (m_fd < 0)
                fail(errno);
            if (const int error = regularFileCheck(m_fd))
                fail(error);
            if (created) {
                if (const int error = shareWithGroup(m_fd, path))
                    fail(error);
            }
            const int error = waitForLock(m_fd, LOCK_EX, path);
            if (locksUnavailable(error))
                return;
            if (error == EWOULDBLOCK)
                busy();
            if (error != 0)
                fail(error);
            struct stat held {
            }, named{};
            if (::fstat(m_fd, &held) == 0 && ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino)
                return;
            ::close(m_fd);
        }
    }
    ~LockedPath()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockedPath(const LockedPath &) = delete;
    LockedPath &operator=(const LockedPath &) = delete;

    QByteArray readAll()
    {
        if (const Fault f = injectedFault(FileOp::Read, m_path))
            fail(f.errorNumber());
        QByteArray bytes;
        if (const int error = readAtMost(m_fd, kSettingsLimit, bytes))
            fail(error);
        return bytes;
    }

private:
    [[noreturn]] void busy()
    {
        ::close(m_fd);
        m_fd = -1;
        throw LockBusy(QStringLiteral("File \"%1\" is locked by another workstation.").arg(m_path));
    }
    [[noreturn]] void fail(int error)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (error == ELOOP && isSymbolicLink(m_path))
            throw LinkRefused(m_path);
        if (error == kNotRegular || error == EISDIR)
            throw NotAFile(m_path);
        if (error == EFBIG)
            throw TooLarge(m_path, kSettingsLimit);
        throw FileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(m_path, QString::fromLocal8Bit(std::strerror(error))));
    }

    QString m_path;
    int m_fd = -1;
};

} // namespace

TIniFile::TIniFile(const QString &path) : m_path(path)
{
    if (path.isEmpty())
        return;
    if (const std::optional<QByteArray> bytes = readWholeFile(path, kSettingsLimit))
        parse(*bytes);
}

void TIniFile::parse(const QByteArray &bytes)
{
    m_sections.clear();
    QString text;
    if (bytes.startsWith(kBomUtf8)) {
        m_encoding = Encoding::Utf8;
        text = decode(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith(kBomUtf16LE)) {
        m_encoding = Encoding::Utf16LE;
        text = decode(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith(kBomUtf16BE)) {
        m_encoding = Encoding::Utf16BE;
        text = decode(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(2));
    } else {
        bool valid = false;
        text = decode(QStringDecoder::Utf8, bytes, &valid);
        if (valid) {
            m_encoding = Encoding::Utf8;
        } else {
            m_encoding = Encoding::Cp1252;
            text = fromCp1252(bytes);
        }
    }

    Section *current = nullptr;
    for (const QString &raw : splitLines(text)) {
        const QString line = trimText(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            m_sections.append(Section{trimText(line.mid(1, line.size() - 2)), {}});
            current = &m_sections.last();
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->lines.append(line);
        else
            current->lines.append(trimText(line.left(eq)) + QLatin1Char('=') + trimText(line.mid(eq + 1)));
    }
}

int TIniFile::findSection(const QString &name) const
{
    const QString upper = name.toUpper();
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name.toUpper() == upper)
            return i;
    }
    return -1;
}

int TIniFile::findKey(const Section &section, const QString &key)
{
    const QString upper = key.toUpper();
    for (int i = 0; i < section.lines.size(); ++i) {
        const QString &line = section.lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).toUpper() == upper)
            return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(m_sections[s], key);
    if (k < 0)
        return defaultValue;
    const QString &line = m_sections[s].lines[k];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    m_writes.append({section, key, value});
    apply(section, key, value);
}

void TIniFile::apply(const QString &section, const QString &key, const QString &value)
{
    int s = findSection(section);
    if (s < 0) {
        m_sections.append(Section{section, {}});
        s = int(m_sections.size()) - 1;
    }
    Section &sec = m_sections[s];
    const QString line = key + QLatin1Char('=') + value;
    const int k = findKey(sec, key);
    if (k < 0)
        sec.lines.append(line);
    else
        sec.lines[k] = line;
}

QString TIniFile::text() const
{
    QString out;
    for (const Section &sec : m_sections) {
        out += QLatin1Char('[') + oneLine(sec.name) + QLatin1String("]\n");
        for (const QString &line : sec.lines)
            out += oneLine(line) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out;
}

void TIniFile::close()
{
    // Several workstations may share the program folder: the file is locked while
    // it is rewritten, and this object's writes are applied to the file as it is
    // now, so a change another workstation made since this object read the file
    // is kept.
    LockedPath lock(m_path);
    parse(lock.readAll());
    for (const Write &w : std::as_const(m_writes))
        apply(w.section, w.key, w.value);

    const QString content = text();
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf16LE:
        bytes = kBomUtf16LE + encode(QStringEncoder::Utf16LE, content);
        break;
    case Encoding::Utf16BE:
        bytes = kBomUtf16BE + encode(QStringEncoder::Utf16BE, content);
        break;
    case Encoding::None: // the file did not exist
    case Encoding::Utf8:
    case Encoding::Cp1252: // read as Windows-1252, written back as UTF-8 (see above)
        bytes = kBomUtf8 + encode(QStringEncoder::Utf8, content);
        break;
    }

    writeWholeFile(m_path, bytes);
}

void TIniFile::closeAfterReading()
{
    if (!m_writes.isEmpty()) {
        close(); // a use that wrote hears of its failure
        return;
    }
    try {
        close();
    } catch (const FileError &) {
        // The values were read whole and the file is as it was: nothing of
        // this use is lost, so there is nothing to tell the user.
    }
}

} // namespace records
