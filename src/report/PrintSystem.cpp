// The print system on workers. Every question and every job goes over a
// connection of its own to the print server of the settings, read anew on
// the worker's thread; libcups's own connection of the thread is never used.
// The connection and its watch (PrintConnection), the one request path
// (PrintExchange), the saved settings (SavedSettings), the questions
// (PrintQuestions) and the job (PrintJob) each have a file of their own.

#include "report/PrintSystem.h"

#include <mutex>

namespace report {

namespace {

std::mutex g_limitsLock;
PrintLimits g_limits;

} // namespace

PrintLimits printLimits()
{
    const std::lock_guard hold(g_limitsLock);
    return g_limits;
}

void setPrintLimits(const PrintLimits &limits)
{
    const std::lock_guard hold(g_limitsLock);
    g_limits = limits;
}

std::chrono::milliseconds windowPatience()
{
    const std::chrono::milliseconds silence = printLimits().silence;
    return silence + silence / 2;
}

QString PrintQueue::label() const
{
    return instance.isEmpty() ? QString::fromUtf8(name) : QString::fromUtf8(name + '/' + instance);
}

} // namespace report
