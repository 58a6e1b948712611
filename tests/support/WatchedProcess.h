#pragma once
// A test run again in a process of its own, watched from the one that started
// it: a body that would freeze or spin for ever fails the test instead of
// holding the suite.

#include <QtGlobal>

// The processor time a process has used so far, in ms; -1 once it is gone.
double processCpuMs(qint64 pid);

// The limits of the watch: the process is ended, and the test failed, once it
// has used `cpuMs` of processor time or lived `wallMs`.
struct WatchLimits {
    double cpuMs;
    qint64 wallMs;
    const char *what; // what did not end, for the failure: "the wait", "the export"
};

// Runs the current test again in a process of its own (marked by the
// environment variable `marker`), with no thread of an earlier test left, and
// judges it. True in that process, where the body runs; false in the one that
// watched it, whose test has then passed or failed as that process did.
bool inWatchedProcess(const char *marker, const WatchLimits &limits);
