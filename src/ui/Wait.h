#pragma once
// Waiting on what the program does not control: a worker that asks the print
// system, a lock another workstation holds, the desktop's opener. Meanwhile
// the windows keep painting and timers and queued calls run, while what the
// user types or clicks stays queued where the window system put it and comes
// once the wait ends, so that no action starts inside another and nothing
// typed is lost. A window closed meanwhile closes after the wait, once the
// program is back where it waited from: the user reads what the wait ended
// in first. A message that arrives during a wait is shown after it
// (afterWaits), where it can be answered. The wait cursor shows over every
// window. Every such wait of the program goes through here.
//
//     ui::Worker<QueueList> asking([] { return listQueues(); });   // on a thread of its own
//     std::optional<QueueList> queues = asking.wait();           // the window paints meanwhile
//
//     ui::Wait wait;                                             // a wait the caller drives
//     while (!done()) wait.pump();

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace ui {

class Wait {
public:
    // How long the window goes at most without looking again at what it waits on.
    static constexpr std::chrono::milliseconds kSlice{20};

    Wait();
    ~Wait();
    Wait(const Wait &) = delete;
    Wait &operator=(const Wait &) = delete;

    // Paints the windows and runs timers and queued calls for `slice` (none:
    // only what is pending now), sleeping in between, also once the program
    // has been told to end. User input stays queued, but once a dialog is
    // let in below.
    void pump(std::chrono::milliseconds slice = kSlice);

    // A dialog of the wait itself (a progress with "Annulla"), shown by the
    // caller, takes input from now on; what the user types or clicks in the
    // other windows is dropped, as a modal dialog would have it. The dialog
    // must not be modal itself: a close the window system asks of a window a
    // modal dialog blocks never reaches the program. nullptr holds all input
    // back again.
    void letInputTo(QWidget *dialog);

private:
    QPointer<QWidget> m_open;
};

// Waits as above until `done()` holds, asked at every slice; `keepWaiting`,
// when given, is asked too and ends the wait first by answering false. True
// when done.
bool waitUntil(const std::function<bool()> &done, const std::function<bool()> &keepWaiting = {});

// True while any wait runs.
bool waiting();

// Runs `action` at once when no wait runs; otherwise from the event loop
// right after the last wait has ended, so that a box it opens can be answered.
void afterWaits(std::function<void()> action);

// How many workers are still at work, abandoned ones included: a test sees
// that none is left waiting on anything.
int workersAtWork();

namespace detail {
void workerStarted();
void workerEnded();
} // namespace detail

// Work on a thread of its own, so that whatever it waits on never holds the
// window. The window collects the result when it is ready, or waits for it
// (wait()). A worker the window stops waiting for is abandoned: it ends on
// its own, and its result is dropped with what it holds.
template <class Result>
class Worker {
public:
    // A thread the system cannot give (its stack does not fit in the memory
    // left) throws std::bad_alloc, said as memory short wherever the action
    // runs: the work is not done, and nothing waits for it.
    explicit Worker(std::function<Result()> work) : m_shared(std::make_shared<Shared>())
    {
        detail::workerStarted();
        try {
            start(std::move(work));
        } catch (...) {
            detail::workerEnded();
            throw std::bad_alloc();
        }
    }
    // Leaving a worker abandons it.
    ~Worker() = default;
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    bool finished() const
    {
        const std::lock_guard hold(m_shared->lock);
        return m_shared->done;
    }
    // The result once finished (once only), otherwise nothing.
    std::optional<Result> take()
    {
        const std::lock_guard hold(m_shared->lock);
        if (!m_shared->done)
            return std::nullopt;
        return std::exchange(m_shared->result, std::nullopt);
    }
    // Waits for the result as a ui::Wait does; `keepWaiting`, asked at every
    // slice, may give up first (false): then nothing.
    std::optional<Result> wait(const std::function<bool()> &keepWaiting = {})
    {
        waitUntil([this] { return finished(); }, keepWaiting);
        return take();
    }
    // Blocks the calling thread, not a window's, until finished or `limit`.
    bool waitOffWindow(std::chrono::milliseconds limit)
    {
        std::unique_lock hold(m_shared->lock);
        return m_shared->given.wait_for(hold, limit, [this] { return m_shared->done; });
    }

private:
    void start(std::function<Result()> work)
    {
        std::thread([shared = m_shared, work = std::move(work)] {
            std::optional<Result> result;
            result.emplace(work());
            {
                const std::lock_guard hold(shared->lock);
                shared->result = std::move(result);
                shared->done = true;
            }
            shared->given.notify_all();
            detail::workerEnded();
        }).detach();
    }

    struct Shared {
        mutable std::mutex lock;
        std::condition_variable given;
        bool done = false;
        std::optional<Result> result;
    };
    std::shared_ptr<Shared> m_shared;
};

} // namespace ui
