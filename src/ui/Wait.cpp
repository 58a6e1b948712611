#include "ui/Wait.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

using namespace std::chrono_literals;

std::atomic<int> g_atWork{0};

// What the waits hold back until the last one ends. User input needs nothing
// here while no dialog of the wait takes it: the event loop of a wait excludes
// it, and the window system keeps it queued meanwhile. A close is no user
// input: the window it asks to close would leave the screen while its own
// action still runs (a register sent back to the menu in the middle of a
// print, the program's loop ended with the wait inside it).
//
// Once a dialog of the wait takes input (a print job's progress), the other
// windows' input is dropped here, as a modal dialog would have it dropped; the
// dialog is no modal one, since Qt drops a close the window system asks of a
// window a modal dialog blocks, and the user's close would be lost.
class AfterWaits : public QObject {
public:
    int depth = 0;
    int loopLevel = 0; // where the first wait began
    QPointer<QWidget> letIn;
    std::vector<std::function<void()>> actions;
    std::vector<QPointer<QWidget>> closes;

    void begin()
    {
        if (depth++ > 0)
            return;
        loopLevel = QThread::currentThread()->loopLevel();
        QCoreApplication::instance()->installEventFilter(this);
    }

    void end()
    {
        if (--depth > 0)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        if (!actions.empty() || !closes.empty())
            QTimer::singleShot(0, this, [this] { runHeld(); });
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            return holdClose(receiver, event);
        if (!letIn || !isUserInput(event->type()) || !event->spontaneous() || insideLetIn(receiver))
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            event->accept(); // no shortcut of another window runs either
        return true;
    }

private:
    bool holdClose(QObject *receiver, QEvent *event)
    {
        if (!receiver->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(receiver);
        // A modal dialog runs a loop of its own above the wait: held, its
        // close would keep that loop, and the wait below it, for ever.
        if (!window->isWindow() || window == letIn || window->isModal())
            return false;
        event->ignore();
        if (std::find(closes.begin(), closes.end(), window) == closes.end())
            closes.emplace_back(window);
        return true;
    }

    static bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    bool insideLetIn(QObject *receiver) const
    {
        if (receiver->isWidgetType())
            return static_cast<QWidget *>(receiver)->window() == letIn;
        if (receiver->isWindowType())
            return receiver == letIn->windowHandle();
        return false; // an action's shortcut, of whichever window
    }

    void runHeld()
    {
        if (depth > 0)
            return; // a wait began meanwhile: its end runs them
        // Every wait an action begins has ended when it returns.
        for (const std::function<void()> &action : std::exchange(actions, {}))
            action();
        if (closes.empty())
            return;
        // What the wait ended in is read first: a box the action that waited
        // shows runs a loop of its own, and the windows close once it is gone.
        if (QThread::currentThread()->loopLevel() > loopLevel) {
            QTimer::singleShot(50ms, this, [this] { runHeld(); });
            return;
        }
        for (const QPointer<QWidget> &window : std::exchange(closes, {}))
            if (window)
                window->close();
    }
};

AfterWaits &afterWaitsState()
{
    static AfterWaits state;
    return state;
}

} // namespace

Wait::Wait()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    afterWaitsState().begin();
}

Wait::~Wait()
{
    AfterWaits &state = afterWaitsState();
    if (state.letIn == m_open)
        state.letIn = nullptr;
    state.end();
    QGuiApplication::restoreOverrideCursor();
}

void Wait::letInputTo(QWidget *dialog)
{
    m_open = dialog;
    afterWaitsState().letIn = dialog;
}

void Wait::pump(std::chrono::milliseconds slice)
{
    // A loop of its own, so the thread sleeps between events instead of
    // spinning; what the platform queued meanwhile comes once the wait is over.
    const QEventLoop::ProcessEventsFlags flags =
        m_open ? QEventLoop::AllEvents : QEventLoop::ProcessEventsFlags(QEventLoop::ExcludeUserInputEvents);
    if (slice <= std::chrono::milliseconds::zero()) {
        QCoreApplication::processEvents(flags);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(slice, &loop, &QEventLoop::quit);
    loop.exec(flags);
    // Once the program has been told to end, every loop returns at once: the
    // slice is slept instead, the windows still painted at its start.
    const std::chrono::milliseconds left = slice - std::chrono::milliseconds(clock.elapsed());
    if (left > std::chrono::milliseconds::zero()) {
        QCoreApplication::processEvents(flags);
        std::this_thread::sleep_for(left);
    }
}

bool waitUntil(const std::function<bool()> &done, const std::function<bool()> &keepWaiting)
{
    if (done())
        return true;
    Wait wait;
    while (!done()) {
        if (keepWaiting && !keepWaiting())
            return done();
        wait.pump();
    }
    return true;
}

bool waiting() { return afterWaitsState().depth > 0; }

void afterWaits(std::function<void()> action)
{
    if (!waiting()) {
        action();
        return;
    }
    afterWaitsState().actions.push_back(std::move(action));
}

int workersAtWork() { return g_atWork.load(); }

namespace detail {
void workerStarted() { ++g_atWork; }
void workerEnded() { --g_atWork; }
} // namespace detail

} // namespace ui
