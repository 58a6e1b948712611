#pragma once
// A display far away: a relay of the test's own in front of a display server
// of the test's own (an X server, PrivateX, or a Wayland compositor) that
// holds every chunk it passes, each way, for a set time, as a link to a
// distant site does (ssh -X). After a set number of the server's answers it
// goes silent, as a forwarding whose far end is gone: connections stay open
// and nothing more passes either way; or, for X, just before the server says
// it mapped a window. Descriptors sent along (a Wayland
// client's shared memory) go with their bytes.
//
// For X it listens on this machine's loopback, on a port the system chose
// (the display 127.0.0.1:N is port 6000 + N), or on the abstract socket of a
// local display number it found free by taking it (the display :N); for
// Wayland, on a socket file the test names. Each name is the relay's own from
// the moment it is bound, so two test runs never meet.
//
//     PrivateX x({.resets = false});
//     DelayingRelay relay(x.display(), {.delay = 40ms});
//     ... start a program with DISPLAY=relay.display() ...

#include <QString>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

class DelayingRelay {
public:
    enum class Listen { Tcp, LocalX, Path };
    struct Options {
        std::chrono::milliseconds delay{0};            // how long each chunk is held, each way
        int answers = std::numeric_limits<int>::max(); // the server's chunks passed before silence
        // X only: silent from just before the server's first MapNotify event
        // on: the server mapped a window and the client never hears it.
        bool silentAtMap = false;
        Listen listen = Listen::Tcp;
        QString path{}; // Listen::Path: the socket file to make
    };

    // `server`: an X server's display ":N", reached on its local socket, or
    // the path of a Wayland compositor's socket.
    DelayingRelay(const QString &server, Options options);
    ~DelayingRelay();
    DelayingRelay(const DelayingRelay &) = delete;
    DelayingRelay &operator=(const DelayingRelay &) = delete;

    bool running() const { return m_listening >= 0; }
    const QString &why() const { return m_why; }
    // "127.0.0.1:N", ":N" or the socket file's path.
    const QString &display() const { return m_display; }
    // The server's chunks handed on to the client so far.
    int answersPassed() const { return m_answers.load(); }
    // Whether it has fallen silent.
    bool silent() const { return m_silent.load(); }
    // When the client last heard from the display (the steady clock): its
    // connection taken, or an answer handed on; the clock's epoch before.
    std::chrono::steady_clock::time_point lastHeard() const;

private:
    void run();

    Options m_options;
    QString m_server, m_display, m_why;
    int m_listening = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_answers{0};
    std::atomic<bool> m_silent{false};
    mutable std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_lastHeard;
    std::thread m_thread;
};
