#include "ui/Application.h"

#include "records/RecordFile.h"
#include "ui/MessageBox.h"
#include "ui/StartCrash.h"
#include "ui/World.h"

#include <QLibraryInfo>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <new>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace ui {

namespace {

using namespace std::chrono_literals;

// What Qt says when the system cannot give a thread.
constexpr char kThreadRefused[] = "Thread creation error";

std::atomic<int> g_refused{0};
std::atomic<int> g_said{0};
std::atomic<QtMessageHandler> g_previousHandler{nullptr};

// The memory text, made while memory is there: the crash handler and the
// watch of the window thread allocate nothing.
std::string &memoryLine()
{
    static std::string line = kOutOfMemory.toStdString();
    return line;
}

// Before the login window is shown, the start's own line.
[[noreturn]] void sayMemoryAndEnd() { sayAndEndNow(outputHeld() ? kNoMemoryToStart : memoryLine().c_str()); }

// On the window's thread: a refusal nobody has said yet is said, after the
// waits, where the box can be answered.
void sayRefusal()
{
    const int refused = g_refused.load();
    int said = g_said.load();
    if (said >= refused || !g_said.compare_exchange_strong(said, refused))
        return;
    plain(kOutOfMemory);
}

// The window thread's watch: once a thread was refused, the window thread is
// asked now and then to run a call. One that neither runs it nor works for
// about 10 s waits on something that will never come (Qt's painting waits
// for its pool's work without limit): the process ends as memory short, as
// nothing else can end that wait.
class FrozenWatch {
public:
    FrozenWatch()
    {
        m_window = ::pthread_self();
        pthread_attr_t attr;
        ::pthread_attr_init(&attr);
        ::pthread_attr_setstacksize(&attr, 256 * 1024);
        m_running = ::pthread_create(&m_thread, &attr, &FrozenWatch::run, this) == 0;
        ::pthread_attr_destroy(&attr);
        if (!m_running)
            throw std::bad_alloc();
    }
    ~FrozenWatch()
    {
        m_stop = true;
        m_refusal.release();
        ::pthread_join(m_thread, nullptr);
    }
    void refused() { m_refusal.release(); }
    void answered() { ++m_answers; }

private:
    static void *run(void *self)
    {
        static_cast<FrozenWatch *>(self)->watch();
        return nullptr;
    }

    std::chrono::nanoseconds windowCpu() const
    {
        clockid_t clock;
        timespec t{};
        if (::pthread_getcpuclockid(m_window, &clock) != 0 || ::clock_gettime(clock, &t) != 0)
            return {};
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }

    void watch()
    {
        m_refusal.acquire();
        while (!m_stop) {
            const int asked = m_answers.load();
            try {
                QMetaObject::invokeMethod(
                    qApp, [this] { answered(); }, Qt::QueuedConnection);
            } catch (...) {
            }
            const std::chrono::nanoseconds cpuBefore = windowCpu();
            bool alive = false;
            for (int tick = 0; tick < 100 && !alive && !m_stop; ++tick) {
                m_refusal.tryAcquire(1, 100);
                alive = m_answers.load() != asked || windowCpu() - cpuBefore > 50ms;
            }
            if (!alive && !m_stop)
                sayMemoryAndEnd();
            m_refusal.tryAcquire(1, 1000);
        }
    }

    pthread_t m_window{};
    pthread_t m_thread{};
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answers{0};
    QSemaphore m_refusal;
};

FrozenWatch *g_frozenWatch = nullptr;

void noteRefusal()
{
    ++g_refused;
    if (g_frozenWatch)
        g_frozenWatch->refused();
    try {
        QMetaObject::invokeMethod(qApp, &sayRefusal, Qt::QueuedConnection);
    } catch (...) {
        // The watch of the window thread still knows.
    }
}

void runTimeMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String(kThreadRefused)))
        noteRefusal();
    if (const QtMessageHandler previous = g_previousHandler.load()) {
        previous(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Crashes while the program runs: the start watches its own, and these take
// over once it has let them go.
struct sigaction g_segvBefore, g_busBefore;
std::terminate_handler g_terminateBefore = nullptr;

void crashed(int signal)
{
    // The faulting thread's last failed call: an allocation that returned
    // nothing, its result then used without a check.
    if (errno == ENOMEM)
        sayMemoryAndEnd();
    ::sigaction(signal, signal == SIGSEGV ? &g_segvBefore : &g_busBefore, nullptr);
}

[[noreturn]] void terminated()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc &) {
            sayMemoryAndEnd();
        } catch (...) {
        }
    }
    if (g_terminateBefore)
        g_terminateBefore();
    std::abort();
}

// True once the crash handlers are the program's own.
bool watchCrashesOnceStartLetsGo()
{
#if defined(__SANITIZE_ADDRESS__)
    return true; // the sanitizer reports crashes itself
#endif
    struct sigaction now {};
    ::sigaction(SIGSEGV, nullptr, &now);
    if (now.sa_handler != SIG_DFL)
        return now.sa_handler == crashed;
    struct sigaction action {};
    action.sa_handler = crashed;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_RESETHAND;
    ::sigaction(SIGSEGV, &action, &g_segvBefore);
    ::sigaction(SIGBUS, &action, &g_busBefore);
    g_terminateBefore = std::set_terminate(terminated);
    return true;
}

// Every thread Qt's pool may use, made now and kept: Qt's painting hands
// its pieces to the pool and waits for them without limit, and a thread the
// pool could not make later, with the memory short, would hold the window for
// ever. A thread that cannot be made now is memory short at the start.
void keepPoolThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    const int mark = g_refused.load();
    // Each piece holds its thread until all are there, so that each has one
    // of its own; the pieces outlive this call.
    const auto arrived = std::make_shared<QSemaphore>();
    const auto leave = std::make_shared<QSemaphore>();
    int started = 0;
    for (; started < threads && g_refused.load() == mark; ++started)
        pool->start([arrived, leave] {
            arrived->release();
            leave->acquire();
        });
    // Said and ended here: an exception would unwind through the
    // application object's destructor, which waits without end for the piece
    // whose thread was refused.
    if (g_refused.load() != mark)
        sayAndEndNow(kNoMemoryToStart);
    arrived->acquire(threads);
    // Not waitForDone(): that also ends the pool's threads.
    leave->release(threads);
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // A write that crosses the file-size limit (ulimit -f) would otherwise be
    // killed by SIGXFSZ halfway, leaving a part of a record and temporary files
    // behind; ignored, the write fails with EFBIG and is cut back and reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // The file dialog, the context menus of the fields and the print preview
    // are Qt's own: without its Italian catalogue they would speak English.
    // A machine without the catalogue still runs the program, in Qt's English.
    if (m_qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtItalian);
    // While a lock held by another workstation is waited for (a few seconds at
    // most), the windows keep painting under the wait cursor; what the user
    // types or clicks meanwhile waits its turn.
    records::setLockWaitHook([this](records::LockWait phase) {
        switch (phase) {
        case records::LockWait::Started:
            m_lockWait.emplace();
            break;
        case records::LockWait::Waiting:
            if (m_lockWait)
                m_lockWait->pump(std::chrono::milliseconds::zero()); // the retries set the pace
            break;
        case records::LockWait::Ended:
            m_lockWait.reset();
            break;
        }
    });
    memoryLine();
    g_previousHandler = qInstallMessageHandler(runTimeMessages);
    g_frozenWatch = new FrozenWatch;
    keepPoolThreads();
    // The start hands the messages and the crashes back once the login window
    // is shown: the run-time watch then takes them over.
    auto *takeOver = new QTimer(this);
    connect(takeOver, &QTimer::timeout, this, [takeOver] {
        const QtMessageHandler current = qInstallMessageHandler(runTimeMessages);
        if (current != runTimeMessages)
            g_previousHandler = current;
        if (watchCrashesOnceStartLetsGo())
            takeOver->deleteLater();
    });
    takeOver->start(1000);
}

Application::~Application()
{
    records::setLockWaitHook({});
    qInstallMessageHandler(g_previousHandler);
    delete std::exchange(g_frozenWatch, nullptr);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const records::LockBusy &) {
        // Never a fault of the program: said as every archive action says it.
        error(kArchiveBusy);
    } catch (const records::Refused &e) {
        // A planted link, or a name that is no file: its own words name it.
        error(e.message());
    } catch (const std::bad_alloc &) {
        world().unexpectedError(kOutOfMemory);
    } catch (const std::exception &e) {
        // What the exception says is for a developer, not the user.
        qWarning("Velmora 2.0: errore imprevisto: %s", e.what());
        world().unexpectedError(kUnexpected);
    } catch (...) {
        world().unexpectedError(kUnexpected);
    }
    return false;
}

int threadsRefused() { return g_refused.load(); }

Refusal threadRefusalSince(int mark)
{
    const int refused = g_refused.load();
    if (refused == mark)
        return Refusal::None;
    int said = g_said.load();
    while (said < refused)
        if (g_said.compare_exchange_weak(said, refused))
            return Refusal::ToSay;
    return Refusal::Said;
}

} // namespace ui
