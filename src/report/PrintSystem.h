#pragma once
// The print system (CUPS) as the program uses it. Everything here talks to the
// print system and BLOCKS: it is called only on a worker (ui::Worker, a thread
// of its own), never on the window's thread. Each call makes a connection of
// its own with the program's limits; nothing is left to libcups's default
// connection of the thread.
//
// A print server is silent when nothing has moved either way on a connection
// for PrintLimits::silence; a question or a job that keeps moving is never cut,
// however long it takes.

#include "report/PrintChoice.h" // JobOption

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// The limits of every wait on the print system; tests shorten them.
struct PrintLimits {
    // Nothing moved either way for this long: the print server is silent.
    // A scheduler on a busy machine pauses for seconds, and is waited for.
    std::chrono::milliseconds silence{10000};
    // A job still going after this long shows its progress, with "Annulla".
    std::chrono::milliseconds progressAfter{1000};
};
PrintLimits printLimits();
void setPrintLimits(const PrintLimits &limits);

// How long the window waits on the print system since its last sign of life:
// the silence limit and half as much again, so that a worker, which gives up
// after the silence limit, is heard first.
std::chrono::milliseconds windowPatience();

// How the print system answered a question.
enum class PrintSystemAnswer {
    Answered,    // it answered (a list may still be empty)
    Unreachable, // nothing listens where the settings (CUPS_SERVER, client.conf) say
    Silent,      // it took the connection and then fell silent
};

// When the print server last showed a sign of life (anything moved either way
// on a question's or a job's connection, or it began): written on the worker
// at every tick, read and write, read from any thread, so that a window waits
// on a question that keeps moving however long it takes, and gives up only on
// one gone silent. Only the connection's traffic counts: a worker that spins
// shows no life.
class LifeSign {
public:
    using Clock = std::chrono::steady_clock;
    LifeSign() { seen(); }
    void seen() { m_at.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }
    Clock::time_point at() const { return Clock::time_point(Clock::duration(m_at.load(std::memory_order_relaxed))); }
    // What the window looks at: the same sign the worker judges the silence by.
    Clock::time_point lastSeen() const { return at(); }

    // The one who asked no longer waits (its dialog closed): the question
    // ends at its next tick, with its connection.
    void stop() { m_stop.store(true, std::memory_order_relaxed); }
    bool stopAsked() const { return m_stop.load(std::memory_order_relaxed); }

private:
    std::atomic<Clock::rep> m_at{0};
    std::atomic<bool> m_stop{false};
};

// A destination to print on, as the print system and the user's saved
// printer settings (lpoptions) list it.
struct PrintQueue {
    QByteArray name;                // the queue on the print system
    QByteArray instance;            // an instance of it (saved settings under a name of their own), or empty
    bool isDefault = false;         // the default destination
    std::vector<JobOption> options; // the destination's own saved options (the instance's for an instance)
    QByteArray deviceUri;           // a printer found on the network (DNS-SD) that has no queue yet; empty for a queue
    // What the print dialog shows: "name", or "name/instance".
    QString label() const;
};

struct QueueList {
    PrintSystemAnswer answer = PrintSystemAnswer::Silent;
    std::vector<PrintQueue> queues; // the default first, then in the print system's order
};
// The destinations the print system offers; `life` follows the question.
QueueList listQueues(LifeSign &life);
QueueList listQueues();

// The printers the system's own clients find on the network (DNS-SD), each handed to `found` on the
// worker as it comes, never one already a queue; returns once the asker stops (life.stopAsked()):
// Answered, or the system browses nothing (no DNS-SD daemon: at once, with no added wait): Unreachable.
// A found printer is printed to, and asked about, through the temporary queue the scheduler makes
// for it on first use.
PrintSystemAnswer browseQueues(LifeSign &life, const std::function<void(PrintQueue)> &found);

// What a queue can do, asked of the print system for the queue.
struct QueueDetails {
    PrintSystemAnswer answer = PrintSystemAnswer::Silent;
    bool known = false;    // the print system knows the queue
    bool twoSided = false; // it prints on both sides (sides-supported holds a two-sided value)
    bool colour = false;   // it prints in colour, so grey is a choice
    // What the queue does when a job does not say (sides-default,
    // print-color-mode-default); nothing where the queue does not tell.
    std::optional<Sides> sidesDefault;
    std::optional<bool> greyDefault;
};
QueueDetails queueDetails(const PrintQueue &queue, LifeSign &life);
QueueDetails queueDetails(const PrintQueue &queue);

// How a job ended.
enum class JobOutcome {
    Printed,       // the print system confirmed the job with its whole document
    Failed,        // known not to print: refused (server or client error), cancelled or aborted by the print
                   // system, not reachable, or stopped before the whole request was handed over (the print
                   // server then throws the partial request away); no job of it left queued
    Cancelled,     // the user's "Annulla": the print system confirmed the job cancelled (or can never have it)
    Unconfirmed,   // the whole request was handed over, but no answer came and the job's state could not be
                   // learned (also: "Annulla" whose cancelling the print system did not answer)
    CancelRefused, // the user's "Annulla", refused by the print system: the job stays, and prints
    // Failed so: the print server asks for encryption and no encrypted connection could be made with it (no
    // TLS, a broken handshake, a refused certificate); why() begins "the print server NAME"; no job left queued.
    EncryptionFailed,
};

// One document sent as one job to a queue, over a connection of its own.
// run() is called once, on a worker; the rest may be called from any thread.
class PrintJob {
public:
    PrintJob(PrintQueue queue, QByteArray title, QByteArray pdf, std::vector<JobOption> options);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // Sends the job with its document in one request and reads the whole
    // answer. A request broken before every byte of it was handed over
    // leaves no job on the print server. Once it was handed over whole (the
    // kernel may still hold some of it: it reaches the server all the same),
    // a lost answer never cancels the job: the job is found by the identity
    // the program gave it and its state asked over a new connection, within
    // the silence limit.
    JobOutcome run();

    // The user pressed "Annulla": stop sending, cancel the job on the print system.
    void cancel();
    // The window no longer waits: stop at once; a job not whole is cancelled.
    void abandon();

    // For the progress shown to the user: bytes of the document handed over, and all of them.
    qint64 sent() const;
    qint64 total() const;
    // When anything last moved either way with the print server (or the job
    // began; asked from the window's thread): the window gives up only on a
    // connection silent for longer than the limit.
    std::chrono::steady_clock::time_point lastSignOfLife() const;
    // Why it ended so, for a developer (not shown to the user).
    QString why() const;
    // The print server the job went to, as the settings name it (known once
    // run() began): what the user is told when that server could not be reached.
    QString server() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace report
