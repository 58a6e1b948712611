#pragma once
// Another workstation holding a file's lock, for the life of one object: a
// second open file description of the file, locked with flock(), conflicts
// with the program's own lock even inside one process. Meanwhile the program
// waits for a lock `wait` at most instead of its few seconds.

#include "records/RecordFile.h"

#include <QFile>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

class LockHeld {
public:
    explicit LockHeld(const QString &path, std::chrono::milliseconds wait = std::chrono::milliseconds(300),
                      records::LockMode mode = records::LockMode::Exclusive)
        : m_previous(records::lockTimeout())
    {
        records::setLockTimeout(wait);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(m_fd, 0) << "no file to lock: " << path.toStdString();
        if (m_fd >= 0) {
            EXPECT_EQ(::flock(m_fd, (mode == records::LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB), 0);
        }
    }
    ~LockHeld()
    {
        release();
        records::setLockTimeout(m_previous);
    }
    LockHeld(const LockHeld &) = delete;
    LockHeld &operator=(const LockHeld &) = delete;

    // The other workstation is done.
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    std::chrono::milliseconds m_previous;
    int m_fd = -1;
};
