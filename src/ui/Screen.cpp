#include "ui/Screen.h"

#include "ui/SessionBus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <xcb/xproto.h>

namespace ui {

namespace {

QString setting(const char *name) { return QLatin1String(name) + QLatin1Char('=') + qEnvironmentVariable(name); }

QString waylandMissing()
{
    return QStringLiteral("Velmora 2.0 non può aprire le finestre su Wayland (%1): manca il pacchetto qt6-wayland.")
        .arg(setting("WAYLAND_DISPLAY"));
}

// A message of Qt's, kept whole until it is known whether it goes to the
// terminal.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

// Shared by the message handler, which Qt may call on any thread, and the
// watchdog. A handler is a plain function: its state cannot be anyone's member.
struct Held {
    std::mutex mutex;
    QList<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
    bool watching = false;
};

Held &held()
{
    static Held h;
    return h;
}

QStringList heldTexts(const Held &h)
{
    QStringList texts;
    for (const HeldMessage &m : h.messages)
        texts << m.text;
    return texts;
}

// Called with the mutex held, which is never given back: whatever else is
// under way (Qt still waiting on the display, the other of the two ends)
// stops with the process.
[[noreturn]] void sayAndEnd(const QString &line) { sayAndEndNow(line.toUtf8().constData()); }

// Qt says a platform it found could not be loaded, not why: the system's
// loader is asked again.
bool unloadableForMemory(const QStringList &qtSaid)
{
    static const QRegularExpression found(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\" in \"[^\"]*\" even though it was found"));
    for (const QString &said : qtSaid) {
        const QRegularExpressionMatch match = found.match(said);
        if (match.hasMatch() && platformUnloadableForMemory(match.captured(1).toUtf8().constData()))
            return true;
    }
    return false;
}

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Held &h = held();
    std::unique_lock lock(h.mutex);
    if (!h.watching) {
        // A message from a thread that read the handler just as the watch ended.
        lock.unlock();
        h.previous(type, context, text);
        return;
    }
    noteMemorySaid(text.toStdString());
    // Before the application object exists, a fatal message is Qt giving up
    // its platform: no display it tried could show a window, or memory could
    // not be had for it.
    if (type == QtFatalMsg) {
        const QStringList said = heldTexts(h);
        if (memoryFailed() || unloadableForMemory(said) || addressSpaceRanOut())
            sayAndEnd(QString::fromUtf8(kNoMemoryToStart));
        sayAndEnd(screenProblem(said));
    }
    h.messages.append({type, context.file, context.function, context.category, context.line, text});
}

// The processor time the process's threads other than the calling one have
// used, in nanoseconds, known to lie between `least` and `most`: the calling
// thread's own time is read just before and just after the process's.
struct OthersWork {
    long long least, most;
};

long long nanoseconds(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

OthersWork othersWork()
{
    const long long ownBefore = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    const long long process = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const long long ownAfter = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    return {process - ownAfter, process - ownBefore};
}

} // namespace

QString screenSilent(const QStringList &displays)
{
    return QStringLiteral("Velmora 2.0 ha bisogno di una sessione desktop: lo schermo non risponde (%1).")
        .arg(displays.join(QStringLiteral(", ")));
}

QString screenProblem(const QStringList &qtSaid)
{
    // Qt names each platform it gave up: one it could not find is not
    // installed, one it found and could not load did not reach its display.
    static const QRegularExpression platform(
        QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    bool xFailed = false, waylandFailed = false, waylandNotInstalled = false;
    for (const QString &said : qtSaid) {
        const QRegularExpressionMatch match = platform.match(said);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(2);
        const bool found = match.captured(1) == QLatin1String("load");
        if (name == QLatin1String("xcb"))
            xFailed = true;
        else if (name.startsWith(QLatin1String("wayland")))
            (found ? waylandFailed : waylandNotInstalled) = true;
    }
    const bool xNamed = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool waylandNamed = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // A Wayland session whose platform is not installed: nothing else would mend it.
    if (waylandNotInstalled && waylandNamed)
        return waylandMissing();
    // When Qt named no display platform (it is still waiting on one, or
    // another was chosen), every display named may be the one.
    const bool named = xFailed || waylandFailed;
    QStringList silent;
    if (xNamed && (xFailed || !named))
        silent << setting("DISPLAY");
    if (waylandNamed && (waylandFailed || !named))
        silent << setting("WAYLAND_DISPLAY");
    if (silent.isEmpty())
        return QString::fromUtf8(kNoDesktop);
    return screenSilent(silent);
}

struct ScreenWatch::Watchdog {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // Once the application object is made: the line for the display its
    // platform reached.
    std::optional<QString> line;
    std::atomic<bool> elsewhere{false};
    // The buses asked when the display's platform answered.
    const SessionBusCheck *buses = nullptr;
    std::thread thread;
};

namespace {

// The display the application object's platform reached, as the line names it.
QString platformSilent()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return screenSilent({setting("DISPLAY")});
    if (platform.startsWith(QLatin1String("wayland")))
        return screenSilent({setting("WAYLAND_DISPLAY")});
    return screenProblem({});
}

// Watches a window just shown until the display has it: X says it mapped it
// (also when another window covers it, which X never exposes), or Qt's
// platform says it is exposed, which on Wayland is the compositor's first
// configuration of it. The watch ends on the next turn of the event loop,
// once the expose has been handled: the first paint handed to the platform.
class ShownWatch : public QObject, public QAbstractNativeEventFilter {
public:
    ShownWatch(QWidget &window, ScreenWatch &watch, std::function<void()> first)
        : QObject(&window), m_watch(watch), m_first(std::move(first))
    {
        m_window = window.windowHandle();
        if (m_window && m_window->isExposed()) {
            shown();
            return;
        }
        if (m_window) {
            m_window->installEventFilter(this);
            m_xWindow = quint32(m_window->winId());
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ShownWatch() override { stopWatching(); }
    ShownWatch(const ShownWatch &) = delete;
    ShownWatch &operator=(const ShownWatch &) = delete;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window && m_window->isExposed())
            shown();
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || m_xWindow == 0)
            return false;
        // The top bit of an event's kind says it was sent by a client.
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        if (static_cast<const xcb_map_notify_event_t *>(message)->window == m_xWindow)
            shown();
        return false;
    }

private:
    void shown()
    {
        stopWatching();
        QTimer::singleShot(0, this, [this] {
            if (m_first)
                m_first();
            m_watch.end();
        });
    }
    void stopWatching()
    {
        if (m_window)
            m_window->removeEventFilter(this);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        m_xWindow = 0;
    }

    ScreenWatch &m_watch;
    std::function<void()> m_first;
    QPointer<QWindow> m_window;
    quint32 m_xWindow = 0;
};

} // namespace

std::chrono::milliseconds screenWait()
{
    bool number = false;
    const int asked = qEnvironmentVariableIntValue("VELMORA_SCREEN_WAIT_MS", &number);
    const std::chrono::milliseconds wait(asked);
    if (number && wait >= std::chrono::seconds(1) && wait < kScreenWait)
        return wait;
    return kScreenWait;
}

ScreenWatch::ScreenWatch(std::chrono::milliseconds silence) : m_watchdog(std::make_unique<Watchdog>())
{
    Held &h = held();
    {
        const std::lock_guard lock(h.mutex);
        h.messages.clear();
        h.watching = true;
    }
    h.previous = qInstallMessageHandler(holdBack);
    holdOutput();
    watchCrashes();
    // A plain thread: Qt's event loop does not exist yet, and the thread
    // making the application object may be waiting on the display for ever.
    //
    // The display's last sign of life is the last time the process's other
    // threads worked. Whichever thread Qt waits on the display with (the main
    // thread, or a reader of its own that hands the answers on), an answer
    // wakes it and it works; while the display says nothing, every other
    // thread is blocked and uses no processor time once the start's own
    // bounded work (plugins, fonts, the windows made) is done. This holds for
    // X over TCP or a local socket and for Wayland alike. The bytes the
    // threads read would not do: the display libraries receive with
    // recvmsg(), which the kernel's read counters leave out, and a socket
    // counts what it received only over TCP.
    m_watchdog->thread = std::thread([watchdog = m_watchdog.get(), silence] {
        using namespace std::chrono_literals;
        const auto tick = std::clamp<std::chrono::milliseconds>(silence / 10, 1ms, 100ms);
        OthersWork mark = othersWork();
        auto lastLife = std::chrono::steady_clock::now();
        std::unique_lock wait(watchdog->mutex);
        for (;;) {
            if (watchdog->ended.wait_for(wait, tick, [watchdog] { return watchdog->done; }))
                return;
            const auto now = std::chrono::steady_clock::now();
            const OthersWork work = othersWork();
            if (work.least > mark.most || watchdog->elsewhere.load()) {
                mark = work;
                lastLife = now;
            } else if (now - lastLife >= silence) {
                break;
            }
        }
        // A thread, a mapping or an allocation that could not be had holds
        // the start as a silent display would.
        if (memoryFailed() || addressSpaceRanOut())
            sayAndEnd(QString::fromUtf8(kNoMemoryToStart));
        if (watchdog->line) {
            // The display answered Qt's platform; the first window is held
            // either by the display or by one of the buses Qt's
            // accessibility asks while that window is shown.
            const QString line = *watchdog->line;
            const SessionBusCheck *buses = watchdog->buses;
            wait.unlock();
            const QString busSilent = buses ? buses->silentPeer(1s) : QString();
            wait.lock();
            if (!watchdog->done)
                sayAndEnd(busSilent.isEmpty() ? line : busSilent);
            return;
        }
        wait.unlock();
        Held &shared = held();
        shared.mutex.lock();
        if (shared.watching)
            sayAndEnd(screenProblem({}));
        shared.mutex.unlock();
    });
}

ScreenWatch::~ScreenWatch()
{
    answered();
    end();
}

void ScreenWatch::end()
{
    if (!m_watchdog->thread.joinable())
        return;
    {
        const std::lock_guard lock(m_watchdog->mutex);
        m_watchdog->done = true;
    }
    m_watchdog->ended.notify_one();
    m_watchdog->thread.join();
    unwatchCrashes();
    releaseOutput();
}

void ScreenWatch::endWhenShown(QWidget &window, std::function<void()> first)
{
    new ShownWatch(window, *this, std::move(first));
}

void ScreenWatch::setWaitingElsewhere(bool elsewhere) { m_watchdog->elsewhere = elsewhere; }

void ScreenWatch::askOnSilence(const SessionBusCheck &buses)
{
    const std::lock_guard lock(m_watchdog->mutex);
    m_watchdog->buses = &buses;
}

void ScreenWatch::answered()
{
    Held &h = held();
    QList<HeldMessage> messages;
    {
        const std::lock_guard lock(h.mutex);
        if (!h.watching)
            return;
    }
    if (QGuiApplication::instance()) {
        const std::lock_guard lock(m_watchdog->mutex);
        m_watchdog->line = platformSilent();
    }
    {
        const std::lock_guard lock(h.mutex);
        h.watching = false;
        messages.swap(h.messages);
    }
    qInstallMessageHandler(h.previous);
    for (const HeldMessage &m : messages) {
        const auto text = [](const QByteArray &b) { return b.isNull() ? nullptr : b.constData(); };
        const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
        h.previous(m.type, context, m.text);
    }
}

} // namespace ui
