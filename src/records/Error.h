#pragma once
// A failure of a file operation, with the text the user is shown when no
// handler of its own catches it.

#include <QString>
#include <stdexcept>

namespace records {

class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The file's lock stayed with another workstation (or another program) for
// longer than the program waits for it: nothing was read or written.
class LockBusy : public FileError {
public:
    using FileError::FileError;
};

// A refusal whose message names the file and says what to do about it: it is
// shown to the user as it is. Nothing was read or written.
class Refused : public FileError {
public:
    Refused(const QString &path, const QString &message) : FileError(message), m_path(path) {}
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// A save refused because the file's name is a symbolic link: writing through
// it would replace a file outside the folder, perhaps another user's (any user
// of a shared folder can plant one).
class LinkRefused : public Refused {
public:
    explicit LinkRefused(const QString &path)
        : Refused(path,
                  QStringLiteral("Attenzione: il file \"%1\" è un collegamento simbolico ad un altro file, quindi "
                                 "per sicurezza non viene sovrascritto.\r\n\r\n"
                                 "Eliminare il collegamento dalla cartella del programma e ripetere l'operazione.")
                      .arg(path))
    {}
};

// A name that is not a regular file (a folder, a fifo, a device, or a link to
// one), which a co-user of the folder or a bad restore can leave: a fifo
// would be waited on for ever, a device read without end.
class NotAFile : public Refused {
public:
    explicit NotAFile(const QString &path)
        : Refused(path, QStringLiteral("Attenzione: \"%1\" non è un file ordinario ma una cartella, una pipe o un "
                                       "dispositivo, quindi per sicurezza il programma non lo apre.\r\n\r\n"
                                       "Eliminarlo dalla cartella del programma e ripetere l'operazione.")
                            .arg(path))
    {}
};

// A file that exists but that the system does not let this user read (its
// permissions, a share's rights): taken for an empty one, a password store
// would let anyone in and a settings file would be rewritten without the
// user's values.
class Unreadable : public Refused {
public:
    explicit Unreadable(const QString &path)
        : Refused(path, QStringLiteral("Attenzione: il file \"%1\" esiste ma il sistema non permette di leggerlo, "
                                       "quindi il programma non lo usa.\r\n\r\n"
                                       "Accertarsi di possedere i privilegi di lettura sul file e ripetere "
                                       "l'operazione.")
                            .arg(path))
    {}
};

// A file larger than anything the program keeps in it: read whole, it could
// exhaust the memory.
class TooLarge : public Refused {
public:
    TooLarge(const QString &path, qint64 limit)
        : Refused(path, QStringLiteral("Attenzione: il file \"%1\" supera %2 MB, molto più di quanto il programma vi "
                                       "scriva, quindi per sicurezza non viene letto.\r\n\r\n"
                                       "Sostituirlo con una copia di sicurezza e ripetere l'operazione.")
                            .arg(path)
                            .arg(limit / (1024 * 1024)))
    {}
};

} // namespace records
