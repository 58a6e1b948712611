#pragma once
// How late this machine runs a thread that is ready, measured all along a
// test: a thread of its own sleeps 2 ms again and again and keeps the
// latest wake-up it saw. A bound on "at once" adds the allowance: a machine
// at rest gives next to none, so the bound stays tight there, and a busy one
// (other suites, builds) widens it by what the machine showed meanwhile. The
// program's own limits are not widened: a check that something did not come
// before its limit stays exact.
//
//     SchedulingDelay delay;
//     ... the work ...
//     EXPECT_LT(took, 200 + delay.allowanceMs());

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <thread>

class SchedulingDelay {
public:
    SchedulingDelay();
    ~SchedulingDelay();
    SchedulingDelay(const SchedulingDelay &) = delete;
    SchedulingDelay &operator=(const SchedulingDelay &) = delete;

    // The latest wake-up so far, in milliseconds.
    qint64 worstMs() const;
    // What to add to a bound on "at once", in milliseconds: a span that the
    // tests bound holds a few hand-overs between threads and processes, and
    // work of the window's that a busy machine stretches as much.
    qint64 allowanceMs() const;
    std::chrono::milliseconds allowance() const { return std::chrono::milliseconds(allowanceMs()); }

private:
    std::atomic<qint64> m_worstUs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_probe;
};
