#pragma once
// The settings-file object over "Velmora.ini" and the password store.
// Opening reads the whole file; reads and writes work in memory; close()
// rewrites the whole file atomically. Names of sections and keys match
// without regard to letter case.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace records {

// The largest settings file or password store read, in bytes: 100 table
// cards filled to every field's limit and the quotes' sections take 0.61 MB
// at most (characters of three bytes in UTF-8), the store well under 1 KB.
// A larger file is refused (TooLarge) rather than read.
constexpr qint64 kSettingsLimit = 4 * 1024 * 1024;

class TIniFile {
public:
    // The encoding found when the file was read (None: no file). A file without
    // byte-order mark that is not valid UTF-8 reads as Cp1252 and is written back
    // as UTF-8 with its mark; the others are written back as they were found.
    enum class Encoding { None, Utf8, Utf16LE, Utf16BE, Cp1252 };

    // Reads the whole file, through a link as any read; a missing file gives
    // an empty object. Throws NotAFile when the name is no regular file (a
    // fifo, a device, a folder), TooLarge past kSettingsLimit, Unreadable
    // when it exists but the user may not read it (never an empty object: the
    // next close() would write the user's settings away), FileError ("Cannot
    // open file ...") for any other failure to read it.
    explicit TIniFile(const QString &path);
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;
    ~TIniFile() = default;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Rewrites the whole file, also after a use that only read. The file is
    // locked meanwhile (where the file system has locks) and read again, and
    // this object's writes are applied to it, so what another workstation
    // wrote since the opening is kept.
    // Throws FileError ("Cannot create file ...") and leaves the old file whole on failure;
    // LockBusy when another workstation held the file's lock too long;
    // LinkRefused, writing nothing, when the file's name is a symbolic link
    // (which the opening reads through); NotAFile or TooLarge as the opening.
    void close();
    // The close() of a use that only read: the file is rewritten as close()
    // does, but a rewrite that fails (full disk, a folder where no file can be
    // created, a lock held elsewhere) is passed over, since the values read
    // are whole and nothing of this use is lost. After a WriteString it is
    // close(), failure and all.
    void closeAfterReading();

    // The text close() writes, without the byte-order mark (for tests and callers
    // that want to inspect it).
    QString text() const;
    Encoding encoding() const { return m_encoding; }
    const QString &path() const { return m_path; }

private:
    struct Section {
        QString name;
        QStringList lines;
    };
    struct Write {
        QString section, key, value;
    };
    void parse(const QByteArray &bytes);
    void apply(const QString &section, const QString &key, const QString &value);
    int findSection(const QString &name) const;
    static int findKey(const Section &section, const QString &key);

    QString m_path;
    Encoding m_encoding = Encoding::None;
    QVector<Section> m_sections;
    QVector<Write> m_writes; // what WriteString was given, in order
};

} // namespace records
