#include "ui/Wait.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace ui {

namespace {

std::atomic<int> g_atWork{0};

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// While any wait lasts, input that reaches the program anyway (from a loop
// that does not exclude it, or sent straight to a window) is kept and handed
// on when the last wait ends, as Qt hands on what it queued meanwhile.
class InputHold : public QObject {
public:
    QPointer<QWidget> letIn;
    int depth = 0;

    void release()
    {
        for (Held &h : m_held)
            if (h.receiver)
                QCoreApplication::postEvent(h.receiver, h.event.release());
        m_held.clear();
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!isUserInput(event->type()) || forLetIn(receiver))
            return false;
        m_held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    bool forLetIn(QObject *receiver) const
    {
        if (!letIn)
            return false;
        if (auto *widget = qobject_cast<QWidget *>(receiver))
            return widget == letIn || letIn->isAncestorOf(widget);
        if (auto *window = qobject_cast<QWindow *>(receiver))
            return window == letIn->windowHandle();
        return false;
    }

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

InputHold &inputHold()
{
    static InputHold hold;
    return hold;
}

} // namespace

Wait::Wait()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    InputHold &hold = inputHold();
    if (hold.depth++ == 0)
        QCoreApplication::instance()->installEventFilter(&hold);
}

Wait::~Wait()
{
    InputHold &hold = inputHold();
    if (hold.letIn == m_open)
        hold.letIn = nullptr;
    if (--hold.depth == 0) {
        QCoreApplication::instance()->removeEventFilter(&hold);
        hold.release();
    }
    QGuiApplication::restoreOverrideCursor();
}

void Wait::letInputTo(QWidget *dialog)
{
    m_open = dialog;
    inputHold().letIn = dialog;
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
    QEventLoop loop;
    QTimer::singleShot(slice, &loop, &QEventLoop::quit);
    loop.exec(flags);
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

int workersAtWork() { return g_atWork.load(); }

namespace detail {
void workerStarted() { ++g_atWork; }
void workerEnded() { --g_atWork; }
} // namespace detail

} // namespace ui
