#include "ui/Screen.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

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
[[noreturn]] void sayAndEnd(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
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
    // Before the application object exists, a fatal message is Qt giving up
    // its platform: no display it tried could show a window.
    if (type == QtFatalMsg)
        sayAndEnd(screenProblem(heldTexts(h)));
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
    bool answered = false;
    std::thread thread;
};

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
    // A plain thread: Qt's event loop does not exist yet, and the thread
    // making the application object may be waiting on the display for ever.
    //
    // The display's last sign of life is the last time the process's other
    // threads worked. Whichever thread Qt waits on the display with (the main
    // thread, or a reader of its own that hands the answers on), an answer
    // wakes it and it works; while the display says nothing, every other
    // thread is blocked and uses no processor time once the start's own
    // bounded work (plugins, fonts) is done. This holds for X over TCP or a
    // local socket and for Wayland alike. The bytes the threads read would
    // not do: the display libraries receive with recvmsg(), which the
    // kernel's read counters leave out, and a socket counts what it received
    // only over TCP.
    m_watchdog->thread = std::thread([watchdog = m_watchdog.get(), silence] {
        using namespace std::chrono_literals;
        const auto tick = std::clamp<std::chrono::milliseconds>(silence / 10, 1ms, 100ms);
        OthersWork mark = othersWork();
        auto lastLife = std::chrono::steady_clock::now();
        {
            std::unique_lock wait(watchdog->mutex);
            for (;;) {
                if (watchdog->ended.wait_for(wait, tick, [watchdog] { return watchdog->answered; }))
                    return;
                const auto now = std::chrono::steady_clock::now();
                const OthersWork work = othersWork();
                if (work.least > mark.most) {
                    mark = work;
                    lastLife = now;
                } else if (now - lastLife >= silence) {
                    break;
                }
            }
        }
        Held &shared = held();
        shared.mutex.lock();
        if (shared.watching)
            sayAndEnd(screenProblem({}));
        shared.mutex.unlock();
    });
}

ScreenWatch::~ScreenWatch() { answered(); }

void ScreenWatch::answered()
{
    if (!m_watchdog->thread.joinable())
        return;
    {
        const std::lock_guard lock(m_watchdog->mutex);
        m_watchdog->answered = true;
    }
    m_watchdog->ended.notify_one();
    m_watchdog->thread.join();

    Held &h = held();
    QList<HeldMessage> messages;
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
