#pragma once
// The processor time the test's thread has used, to see that a wait sleeps;
// and a way back from QCoreApplication::exit(), after which every event loop
// of the process returns at once until the application's own loop has run.

#include <QCoreApplication>
#include <QTimer>

#include <ctime>

inline double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Runs the application's loop once, which forgets an earlier exit().
inline void forgetProgramEnd()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
