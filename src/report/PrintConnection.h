#pragma once
// A connection of the program's own to the print server of the settings, and
// its watch: the silence rule of every question and job. Internal to the
// print system; used on workers only.

#include "report/PrintSystem.h"

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace report::detail {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// libcups hands control back to the program whenever a wait on the socket
// passes this long with nothing to read or no room to write: how soon a
// silence, an "Annulla" or an abandoned job is seen.
constexpr milliseconds kTick{50};
// The document goes in pieces, each handed to the socket before the next:
// the progress moves often. A local socket frees a piece written only once
// the server has read all of it, so there the pieces are smaller: a server
// that reads a few hundred bytes at a time shows it in the unsent count
// within seconds. Much smaller, and a paused server's socket holds too
// little of the request (each piece costs the kernel about a kilobyte).
qsizetype pieceSize(http_t *http);

// What the kernel and libcups show of a connection's traffic. A change
// between two looks means that something moved either way: the server took
// bytes (TCP: acknowledged them; a local socket: read them) or sent some,
// also bytes libcups read and used up within one of its calls, as the lines
// of an answer's head.
struct Traffic {
    int unread = 0;       // bytes from the server that libcups has not read yet
    int unsent = 0;       // bytes for the server it has not taken yet (TCP: not acknowledged)
    quint64 received = 0; // TCP: every byte the server ever sent
    // TCP: every segment the server's system ever sent, its answers to the
    // window probes included: a server that reads slowly keeps its window
    // shut between reads, and the program learns it reopened only by asking,
    // more rarely each time (a shut window asked for ever falls silent).
    quint32 segments = 0;
    time_t activity = 0; // a local socket, which counts nothing: libcups's last read or write, in seconds
    bool operator==(const Traffic &) const = default;
};
Traffic trafficOf(http_t *http);
// What the kernel alone shows of a socket's traffic (TCP: encrypted bytes
// too, which move while libcups's own buffers hold decrypted ones).
Traffic socketTraffic(int fd, bool *tcp = nullptr);

// Judges the print server on one connection: silent once nothing moved
// either way for the silence limit. libcups calls it whenever a tick passes
// with nothing to read or no room to write, also in the middle of a write
// that is slow but moving, so the ticks alone say nothing: it looks at the
// traffic instead, and answers whether to wait on. The program's own reads
// and writes count too (moved()). `stop` ends a wait at the next tick (the
// user's "Annulla", an abandoned job, a question nobody waits for).
class Watch {
public:
    Watch(milliseconds silence, LifeSign &life, std::function<bool()> stop)
        : m_silence(silence), m_life(life), m_stop(std::move(stop))
    {}
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    void attach(http_t *http);
    // Bytes of the program's own went or came.
    void moved() { m_life.seen(); }
    bool silent() const { return m_silent || m_cut == Cut::Silent; }
    bool stopped() const { return m_stopped || m_cut == Cut::Stopped; }
    // While a request is written, an answer of the server (a refusal before
    // the end) ends the write at the next tick: the server may no longer read.
    void writing(bool on) { m_writing = on; }
    // Whether that is why a write ended; if so, the writing is over and
    // the answer may be waited for.
    bool takeEarlyAnswer();
    // Whether the one who asked stopped, looked at now rather than at the next tick.
    bool stopNow();

private:
    friend class Guard;
    enum class Cut { No, Silent, Stopped };
    static int onTick(http_t *, void *watch);
    bool waitOn();

    milliseconds m_silence;
    LifeSign &m_life;
    std::function<bool()> m_stop;
    http_t *m_http = nullptr;
    Traffic m_last;
    bool m_silent = false;
    bool m_stopped = false;
    bool m_writing = false;
    bool m_early = false;
    std::atomic<Cut> m_cut{Cut::No}; // what a guard ended the connection for
};

// The TLS handshake, and reads and writes of encrypted records, wait on the
// socket inside libcups without its ticks: a peer that says it upgrades and
// then falls silent would hold the worker for ever. While a guard lives, a
// thread of its own watches the socket's traffic as the ticks do, and shuts
// the socket down once the connection is silent for the limit or its asker
// stops, which ends any wait of libcups on it.
class Guard {
public:
    Guard(Watch &watch, http_t *http);
    ~Guard();
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    void run();

    Watch &m_watch;
    int m_fd = -1; // a duplicate: still the same socket once libcups closed its own
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// The time a request is written, for its watch.
class Writing {
public:
    explicit Writing(Watch &watch) : m_watch(watch) { m_watch.writing(true); }
    ~Writing() { m_watch.writing(false); }
    Writing(const Writing &) = delete;
    Writing &operator=(const Writing &) = delete;

private:
    Watch &m_watch;
};

// A connection of the program's own to the print server of the settings,
// under a watch. A write to a connection the server closed fails with EPIPE
// and ends nothing: libcups ignores SIGPIPE for the whole program once it
// first connects.
class Connection {
public:
    // Nothing when nothing listens there, or not within the silence limit.
    // The time it takes to connect is bounded on its own: silence is
    // counted from the request's first piece, written as soon as the server
    // took the connection.
    static std::unique_ptr<Connection> open(milliseconds silence, LifeSign &life, std::function<bool()> stop);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    Watch &watch() { return m_watch; }

    // After an HTTP refusal libcups would connect again on its own, with
    // its own limits, at the next request: the program does it first, with
    // its own, keeping what the server was told of the user.
    void refused() { m_refused = true; }
    // The server answered 426 Upgrade Required: every request from now on
    // goes encrypted, as libcups's own clients do whatever their settings.
    void requireEncryption() { m_encrypt = true; }
    bool encrypting() const { return m_encrypt; }
    // Ready for the next request: made anew after a refusal, and encrypted
    // where the server or the settings ask for it. False when it is not;
    // encryptionFailed() then tells whether the peer could not do TLS (or its
    // certificate was refused), rather than falling silent or being stopped.
    bool ready();
    bool encryptionFailed() const { return m_encryptionFailed; }
    // Why libcups could not encrypt, in its words.
    const QString &encryptionError() const { return m_encryptionError; }

private:
    static http_t *connectTo(milliseconds silence, http_encryption_t encryption);
    Connection(http_t *http, milliseconds silence, LifeSign &life, std::function<bool()> stop);
    bool renew();
    bool encrypt();

    http_t *m_http;
    milliseconds m_silence;
    Watch m_watch;
    bool m_refused = false;
    http_encryption_t m_connectWith = HTTP_ENCRYPTION_IF_REQUESTED;
    bool m_encrypt = false;
    bool m_encryptionFailed = false;
    QString m_encryptionError;
};

// The print server of the settings as its user would name it: "host:port",
// or the local socket's path.
QString printServerName();

} // namespace report::detail
