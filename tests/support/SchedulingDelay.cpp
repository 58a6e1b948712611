#include "support/SchedulingDelay.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::microseconds kNap{2000};
// A bounded span holds about this many hand-overs, each of which may come
// as late as the worst wake-up.
constexpr qint64 kHandOvers = 5;

} // namespace

SchedulingDelay::SchedulingDelay()
    : m_probe([this] {
          while (!m_stop) {
              const Clock::time_point asleep = Clock::now();
              std::this_thread::sleep_for(kNap);
              const qint64 late =
                  std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asleep - kNap).count();
              qint64 worst = m_worstUs;
              while (late > worst && !m_worstUs.compare_exchange_weak(worst, late)) {
              }
          }
      })
{}

SchedulingDelay::~SchedulingDelay()
{
    m_stop = true;
    m_probe.join();
}

qint64 SchedulingDelay::worstMs() const { return (m_worstUs + 999) / 1000; }

qint64 SchedulingDelay::allowanceMs() const { return kHandOvers * worstMs(); }
