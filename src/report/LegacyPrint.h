#pragma once
// Today's printing path, kept as it was while the window's side still uses
// it; it goes once the print dialog asks report/PrintSystem.h on workers.
//
// The print system (CUPS) as the program uses it: a finished PDF handed over
// as one job, and the print system's own answer on whether it took it.
//
// No wait on the print system is left to libcups's defaults (30 s to connect,
// 30 s and more for each answer, on the calling thread): the program's own
// questions and jobs run on a worker over a connection with short limits,
// the window painting meanwhile with user input held back; and Qt's own
// questions, which it asks on the window's thread, are bounded by a
// PrintServerWatch.

#include "report/PrintChoice.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <vector>

namespace report {

// What the print system said when asked for its queues.
enum class QueueAnswer {
    Queues,      // at least one queue to print on
    NoQueue,     // it answered, with none
    Unreachable, // nothing listens where the settings (CUPS_SERVER, client.conf) say
    Silent,      // it took the connection and did not answer within a few seconds
};

// Asks the print system for its queues on a worker that gives up after three
// seconds of silence; the window waits at most four, painting meanwhile.
QueueAnswer askForQueues();

// True when the print system can be reached and has at least one queue to
// print on: with none, Qt's print dialog would offer only a file.
bool havePrintQueue();

// While one lives on the window's thread, the questions Qt's print support
// asks there (the printers for a QPrinter, a queue's details in the print
// dialog and when it is accepted) give up on a print server that has been
// silent for three seconds, and at once after one has given up; the window
// keeps painting meanwhile, user input held back. They go through libcups's
// own connection of the thread, which this prepares; where libcups does not
// offer it, they wait as libcups does.
class PrintServerWatch {
public:
    PrintServerWatch();
    ~PrintServerWatch();
    PrintServerWatch(const PrintServerWatch &) = delete;
    PrintServerWatch &operator=(const PrintServerWatch &) = delete;

    // Prepares the connection again (libcups replaces one the server
    // closed) and forgets an earlier silence: before a step that asks.
    void rearm();
    // A question gave up since the last rearm: the print server is silent.
    bool silent() const;
};

// Sends `pdf` as one job named `title` to the print system's queue
// `destination` ("queue" or "queue/instance"), over a connection of its own
// on a worker, the window painting meanwhile. True once the print system has
// confirmed the job with its whole document; false when it did not take it
// (the queue refuses jobs or is gone, the scheduler cannot be reached, it
// stopped answering for three seconds, or the job was not handed over by
// `deadline`, with a few seconds' grace). Then no job of it is left behind
// where the scheduler can still be reached, and `why`, when given, says why.
bool sendToPrintSystem(const QString &destination, const QString &title, const QByteArray &pdf,
                       const std::vector<JobOption> &options, const QDeadlineTimer &deadline = QDeadlineTimer(8000),
                       QString *why = nullptr);

} // namespace report
