#pragma once
// The window's side of a job: the job runs on a worker while the window
// waits (ui/Wait.h), painting, with user input held back. A job still going
// after PrintLimits::progressAfter shows its progress in a small dialog of
// its own, the bytes sent of the total, with "Annulla", which cancels the
// job on the print system. The window gives up only on a job that has shown
// no sign of life for windowPatience() (report/PrintSystem.h): it abandons
// it, and a job whose whole document went then counts as unconfirmed, any
// other as failed.

#include "report/PrintSystem.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace report {

// What the window asks of a job (report::PrintJob): `run` on a worker, the
// rest from the window's thread.
struct JobControl {
    std::function<JobOutcome()> run;
    std::function<void()> cancel;
    std::function<void()> abandon;
    std::function<qint64()> sent;
    std::function<qint64()> total;
    std::function<std::chrono::steady_clock::time_point()> lastSignOfLife;
};
JobControl controlOf(const std::shared_ptr<PrintJob> &job);

// Runs the job and waits for its outcome as said above.
JobOutcome runJob(const JobControl &job, QWidget *parent);

// What the progress dialog says.
QString jobProgressText(qint64 sent, qint64 total);
inline const QString kCancellingJob = QStringLiteral("Annullamento della stampa in corso...");

} // namespace report
