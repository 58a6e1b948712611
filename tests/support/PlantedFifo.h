#pragma once
// Names that are no regular file, as a user sharing the folder or a bad
// restore can leave them, and a bound on the test that meets them: a reader
// that waits on a fifo or reads a device without end fails the test within
// seconds instead of hanging it.

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A fifo made at `path`; false when it could not be.
inline bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }

// A fifo at `path` for the life of the guard. A reader still waiting on it
// after `patience` is let go (a writer opens it and closes it, so the reader
// meets the end of the file) and released() turns true: the test goes on and
// fails on what it then sees.
class PlantedFifo {
public:
    explicit PlantedFifo(const QString &path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : m_path(QFile::encodeName(path)), m_made(makeFifo(path))
    {
        m_watch = std::thread([this, patience] {
            std::unique_lock lock(m_mutex);
            if (m_stop.wait_for(lock, patience, [this] { return m_stopping; }))
                return;
            while (!m_stopping) {
                // Opens only while a reader waits; then the reader gets the end of the file.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    m_released = true;
                }
                m_stop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; });
            }
        });
    }
    ~PlantedFifo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        m_watch.join();
    }
    PlantedFifo(const PlantedFifo &) = delete;
    PlantedFifo &operator=(const PlantedFifo &) = delete;

    bool made() const { return m_made; }
    // Whether a reader waited on the fifo past the patience.
    bool released() const { return m_released; }

private:
    QByteArray m_path;
    bool m_made;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::atomic<bool> m_released{false};
    std::thread m_watch;
};

// Runs `work` in a child process, ended by its alarm after `seconds`: work
// that waits without end (on a fifo, a lock, a read of a device that never
// ends) cannot hang the test. Returns what `work` returned as the child's
// exit code (0 to 255), or -1 when the child was ended or could not start.
// The child only reports through its exit code: no test assertion runs in it.
inline int inChild(const std::function<int()> &work, unsigned seconds = 5)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(seconds); // its default action ends the child
        int code = 255;
        try {
            code = work();
        } catch (...) {
            code = 254;
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) != child) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
