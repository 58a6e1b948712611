#pragma once
// The print system (CUPS) as the program uses it: a finished PDF handed over
// as one job, and the print system's own answer on whether it took it.

#include "report/PrintChoice.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace report {

// True when the print system can be reached and has at least one queue to
// print on: with none, Qt's print dialog would offer only a file. A print
// system that has not answered within four seconds counts as none; the
// calling window keeps painting (user input waits) meanwhile.
bool havePrintQueue();

// Sends `pdf` as one job named `title` to the print system's queue
// `destination` ("queue" or "queue/instance"). True once the print system has
// confirmed the job with its whole document; false when it did not take it
// (the queue refuses jobs or is gone, the scheduler cannot be reached, the
// data did not arrive): then no job of it is left behind, and `why`, when
// given, holds the print system's answer.
bool sendToPrintSystem(const QString &destination, const QString &title, const QByteArray &pdf,
                       const std::vector<JobOption> &options, QString *why = nullptr);

} // namespace report
