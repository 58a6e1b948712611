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

// A save refused because the file's name is a symbolic link: writing through
// it would replace a file outside the folder, perhaps another user's (any user
// of a shared folder can plant one). Nothing was written. The message names
// the file and is shown to the user as it is.
class LinkRefused : public FileError {
public:
    explicit LinkRefused(const QString &path)
        : FileError(QStringLiteral("Attenzione: il file \"%1\" è un collegamento simbolico ad un altro file, quindi "
                                   "per sicurezza non viene sovrascritto.\r\n\r\n"
                                   "Eliminare il collegamento dalla cartella del programma e ripetere l'operazione.")
                        .arg(path))
    {}
};

} // namespace records
