#pragma once
// A connection of the program's own to the print server of the settings, and
// its watch: the silence rule of every question and job. Internal to the
// print system; used on workers only.

#include "report/PrintSystem.h"

#include <cups/cups.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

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
    bool silent() const { return m_silent; }
    bool stopped() const { return m_stopped; }
    // While a request is written, an answer of the server (a refusal before
    // the end) ends the write at the next tick: the server may no longer read.
    void writing(bool on) { m_writing = on; }
    // Whether that is why a write ended; if so, the writing is over and
    // the answer may be waited for.
    bool takeEarlyAnswer();
    // Whether the one who asked stopped, looked at now rather than at the next tick.
    bool stopNow();

private:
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
    bool renew();

private:
    static http_t *connectTo(milliseconds silence);
    Connection(http_t *http, milliseconds silence, LifeSign &life, std::function<bool()> stop);

    http_t *m_http;
    milliseconds m_silence;
    Watch m_watch;
    bool m_refused = false;
};

} // namespace report::detail
