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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ui {

void releaseOutput();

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

// What the start writes on the standard error (Qt's lines, and those of the
// libraries beneath it, which write there themselves) is held in a file in
// memory until the first window is shown: a start that fails says its one
// Italian line alone; one that succeeds gives it all on to the terminal, in
// its order. Read by the signal handler: plain descriptors only.
struct HeldOutput {
    int terminal = -1; // the standard error as given, while it is held
    int file = -1;     // what was written on it meanwhile
};
HeldOutput heldOutput;

int terminalError() { return heldOutput.terminal >= 0 ? heldOutput.terminal : STDERR_FILENO; }

void writeAll(int fd, const char *bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        length -= std::size_t(n);
    }
}

// Async-signal-safe: the held bytes go on to the terminal.
void giveHeldOutput()
{
    if (heldOutput.file < 0)
        return;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(heldOutput.file, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        writeAll(heldOutput.terminal, buffer, std::size_t(n));
        at += n;
    }
}

void holdOutput()
{
    if (heldOutput.file >= 0)
        return;
    const int terminal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int file = ::memfd_create("velmora-start", MFD_CLOEXEC);
    if (terminal < 0 || file < 0 || ::dup2(file, STDERR_FILENO) < 0) {
        for (const int fd : {terminal, file})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    heldOutput = {terminal, file};
    // A start that ends by exit() (Qt's, on a display that went away) still
    // says what it said.
    static const bool registered = std::atexit([] { releaseOutput(); }) == 0;
    (void)registered;
}

// Async-signal-safe: memory is short when the allocator could not start a
// heap for a thread: it maps twice the heap's size to align it.
bool memoryShortNow()
{
    constexpr std::size_t kBlock = std::size_t(128) << 20;
    void *block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED)
        return true;
    ::munmap(block, kBlock);
    return false;
}

// The signals of a crash, and what they did before the start was watched.
// GLib ends on an allocation that failed with a breakpoint trap.
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
struct sigaction crashedBefore[std::size(kCrashes)];
bool crashesWatched = false;

// A crash while the start is watched: inside a library that took a failed
// allocation for a block of memory, or a fault. Memory short is said as the
// line; anything else goes on as the crash it is, after what the start said.
void crashed(int signal)
{
    if (memoryShortNow())
        sayAndEndNow(kNoMemoryToStart);
    giveHeldOutput();
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        ::sigaction(kCrashes[i], &crashedBefore[i], nullptr);
    // Returning runs the faulting instruction again, now under the old
    // action; a raised signal or a trap, which returning would pass over,
    // is raised again.
    if (signal == SIGABRT || signal == SIGTRAP)
        ::raise(signal);
}

void watchCrashes()
{
    if (crashesWatched)
        return;
    struct sigaction action {};
    action.sa_handler = crashed;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        ::sigaction(kCrashes[i], &action, &crashedBefore[i]);
    crashesWatched = true;
}

void unwatchCrashes()
{
    if (!crashesWatched)
        return;
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        ::sigaction(kCrashes[i], &crashedBefore[i], nullptr);
    crashesWatched = false;
}

std::terminate_handler terminateBefore = nullptr;

// An exception left uncaught during the start; the start is made so that
// none is unwound, so nothing half-made is taken apart first.
[[noreturn]] void terminated()
{
    bool memory = false;
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc &) {
            memory = true;
        } catch (const std::system_error &e) {
            // A thread whose stack could not be had.
            memory = e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
        } catch (...) {
        }
    }
    if (memory)
        sayAndEndNow(kNoMemoryToStart);
    if (terminateBefore)
        terminateBefore();
    std::abort();
}

// Called with the mutex held, which is never given back: whatever else is
// under way (Qt still waiting on the display, the other of the two ends)
// stops with the process.
[[noreturn]] void sayAndEnd(const QString &line) { sayAndEndNow(line.toUtf8().constData()); }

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

void sayAndEndNow(const char *line)
{
    // Two threads may fail at once (two crashes, a crash and the watchdog):
    // the first says its line, the other waits for the end.
    static std::atomic_flag said = ATOMIC_FLAG_INIT;
    if (said.test_and_set())
        for (;;)
            ::pause();
    writeAll(terminalError(), line, std::strlen(line));
    writeAll(terminalError(), "\n", 1);
    ::_exit(1);
}

void releaseOutput()
{
    if (heldOutput.file < 0)
        return;
    std::fflush(stderr);
    ::dup2(heldOutput.terminal, STDERR_FILENO);
    giveHeldOutput();
    ::close(heldOutput.file);
    ::close(heldOutput.terminal);
    heldOutput = {};
}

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
        // An X event's first byte is its kind; a map notification names the
        // window mapped at byte 8.
        constexpr quint8 kMapNotify = 19;
        if (eventType != "xcb_generic_event_t" || m_xWindow == 0)
            return false;
        const auto *bytes = static_cast<const unsigned char *>(message);
        quint32 window = 0;
        std::memcpy(&window, bytes + 8, sizeof window);
        if ((bytes[0] & 0x7f) == kMapNotify && window == m_xWindow)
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
    terminateBefore = std::set_terminate(terminated);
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
        if (watchdog->line) {
            // The display answered Qt's platform; the first window is held
            // either by the display or by the session bus, which Qt's
            // accessibility asks while that window is shown.
            const QString line = *watchdog->line;
            wait.unlock();
            const bool busSilent = askSessionBus(1s) == BusAnswer::Silent;
            wait.lock();
            if (!watchdog->done)
                sayAndEnd(busSilent ? sessionBusSilent() : line);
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
    std::set_terminate(terminateBefore);
    unwatchCrashes();
    releaseOutput();
}

void ScreenWatch::endWhenShown(QWidget &window, std::function<void()> first)
{
    new ShownWatch(window, *this, std::move(first));
}

void ScreenWatch::setWaitingElsewhere(bool elsewhere) { m_watchdog->elsewhere = elsewhere; }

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
