#include "records/IniFile.h"

#include "records/Cp1252.h"
#include "records/Error.h"
#include "records/Text.h"
#include "records/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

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
// - close() rewrites through QSaveFile: a failure leaves the old file whole.

namespace records {

namespace {

const QByteArray kBomUtf8("\xEF\xBB\xBF", 3);
const QByteArray kBomUtf16LE("\xFF\xFE", 2);
const QByteArray kBomUtf16BE("\xFE\xFF", 2);

QString decode(QStringDecoder::Encoding encoding, QByteArrayView bytes, bool *ok = nullptr)
{
    // The mark is skipped by the caller; a second one belongs to the text.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless
                                         | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QByteArray encode(QStringEncoder::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless
                                         | QStringEncoder::Flag::ConvertInitialBom);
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

} // namespace

TIniFile::TIniFile(const QString &path) : m_path(path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));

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

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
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
    const QString content = text();
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf16LE:
        bytes = kBomUtf16LE + encode(QStringEncoder::Utf16LE, content);
        break;
    case Encoding::Utf16BE:
        bytes = kBomUtf16BE + encode(QStringEncoder::Utf16BE, content);
        break;
    case Encoding::None:   // the file did not exist
    case Encoding::Utf8:
    case Encoding::Cp1252: // read as Windows-1252, written back as UTF-8 (see above)
        bytes = kBomUtf8 + encode(QStringEncoder::Utf8, content);
        break;
    }

    writeWholeFile(m_path, bytes);
}

} // namespace records
