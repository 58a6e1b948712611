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

} // namespace records
