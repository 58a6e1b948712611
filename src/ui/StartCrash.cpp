#include "ui/StartCrash.h"

#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace ui {

namespace {

// Read by the signal handler: atomics only, and descriptors never closed
// while the process lives, so that a crash on another thread as the start
// ends never reads one closed or given to another file.
std::atomic<int> terminal{-1}; // the standard error as given, while it is held
std::atomic<int> heldFile{-1}; // what was written on it meanwhile
std::atomic<bool> memoryShort{false};

int terminalError()
{
    const int fd = terminal.load();
    return fd >= 0 ? fd : STDERR_FILENO;
}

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

// The words with which the allocator's users say memory could not be had:
// Qt's worker threads, the system's loader mapping a library, GLib's
// allocator, errno's ENOMEM; and Qt's painter on a window whose image could
// not be allocated (the only paint device of the start without an engine).
constexpr std::string_view kMemoryWords[] = {
    "Thread creation error", "failed to map segment", "Cannot allocate memory", "failed to allocate",
    "Out of memory",         "out of memory",         "std::bad_alloc",         "Paint device returned engine == 0",
};

bool saysMemory(std::string_view text)
{
    for (const std::string_view word : kMemoryWords)
        if (text.find(word) != std::string_view::npos)
            return true;
    return false;
}

// Async-signal-safe: the held bytes, read in pieces that overlap by the
// longest word, say memory could not be had.
bool heldSaysMemory(int file)
{
    constexpr std::size_t kOverlap = 32;
    char buffer[4096];
    off_t at = 0;
    std::size_t kept = 0;
    for (;;) {
        const ssize_t n = ::pread(file, buffer + kept, sizeof buffer - kept, at);
        if (n <= 0)
            return false;
        at += n;
        const std::size_t length = kept + std::size_t(n);
        if (saysMemory(std::string_view(buffer, length)))
            return true;
        kept = std::min(length, kOverlap);
        std::memmove(buffer, buffer + length - kept, kept);
    }
}

// Async-signal-safe: the held bytes go on to the terminal.
void giveHeldOutput(int file, int to)
{
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(file, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        writeAll(to, buffer, std::size_t(n));
        at += n;
    }
}

// The signals of a crash, and what they did before the start was watched.
// GLib ends on an allocation that failed with a breakpoint trap.
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
struct sigaction crashedBefore[std::size(kCrashes)];
bool crashesWatched = false;
std::terminate_handler terminateBefore = nullptr;
std::new_handler newBefore = nullptr;

// The start's thread grows its stack as it goes; under an address-space
// limit the system may refuse it the next page, and the crash that follows
// has no stack left to run on: it runs on one of its own, set aside now.
alignas(16) char crashStack[64 * 1024];
// Near the top of the start's stack, and how far the stack may grow.
std::uintptr_t stackTop = 0;
std::uintptr_t stackLimit = 0;

void setCrashStack()
{
    stack_t own{};
    own.ss_sp = crashStack;
    own.ss_size = sizeof crashStack;
    if (::sigaltstack(&own, nullptr) != 0)
        return;
    int here = 0;
    stackTop = reinterpret_cast<std::uintptr_t>(&here);
    rlimit limit{};
    stackLimit = ::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                     ? std::uintptr_t(limit.rlim_cur)
                     : std::uintptr_t(8) << 20;
}

// A fault just below the start's stack, well within how far it may grow:
// the page it needed could not be had. A stack grown to its own limit (a
// call that never ends) is a crash, not memory.
bool stackCouldNotGrow(int signal, const siginfo_t *info)
{
    if (signal != SIGSEGV || !info || stackTop == 0)
        return false;
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    return at < stackTop && stackTop - at < stackLimit - std::min<std::uintptr_t>(stackLimit / 4, 1 << 20);
}

// A crash while the start is watched: memory that could not be had is said
// as the line; anything else goes on as the crash it is, after what the
// start said.
void crashed(int signal, siginfo_t *info, void *)
{
    // The faulting thread's last failed call: an allocation that returned
    // nothing, its result then used without a check (Qt's painting does so).
    if (errno == ENOMEM || stackCouldNotGrow(signal, info))
        memoryShort = true;
    if (memoryFailed())
        sayAndEndNow(kNoMemoryToStart);
    const int file = heldFile.load();
    if (file >= 0)
        giveHeldOutput(file, terminalError());
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        ::sigaction(kCrashes[i], &crashedBefore[i], nullptr);
    // Returning runs the faulting instruction again, now under the old
    // action; a raised signal or a trap, which returning would pass over,
    // is raised again.
    if (signal == SIGABRT || signal == SIGTRAP)
        ::raise(signal);
}

// An exception left uncaught during the start; the start is made so that
// none is unwound, so nothing half-made is taken apart first.
[[noreturn]] void terminated()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc &) {
            memoryShort = true;
        } catch (const std::system_error &e) {
            // A thread whose stack could not be had.
            if (e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory)
                memoryShort = true;
        } catch (...) {
        }
    }
    if (memoryShort.load())
        sayAndEndNow(kNoMemoryToStart);
    if (terminateBefore)
        terminateBefore();
    std::abort();
}

// operator new found no memory: recorded, then the failure goes on as the
// standard library has it.
void newFailed()
{
    memoryShort = true;
    if (newBefore)
        newBefore();
    else
        throw std::bad_alloc();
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
    const int to = terminalError();
    writeAll(to, line, std::strlen(line));
    writeAll(to, "\n", 1);
    ::_exit(1);
}

void holdOutput()
{
    if (heldFile.load() >= 0)
        return;
    const int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int file = ::memfd_create("velmora-start", MFD_CLOEXEC);
    if (kept < 0 || file < 0 || ::dup2(file, STDERR_FILENO) < 0) {
        for (const int fd : {kept, file})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    terminal = kept;
    heldFile = file;
    // A start that ends by exit() (Qt's, on a display that went away) still
    // says what it said.
    static const bool registered = std::atexit([] { releaseOutput(); }) == 0;
    (void)registered;
}

void releaseOutput()
{
    const int file = heldFile.exchange(-1);
    if (file < 0)
        return;
    std::fflush(stderr);
    const int kept = terminal.load();
    ::dup2(kept, STDERR_FILENO);
    giveHeldOutput(file, kept);
    // Both stay open, the file emptied: a crash handler on another thread
    // may still have read them.
    terminal = -1;
    [[maybe_unused]] const int emptied = ::ftruncate(file, 0);
}

bool outputHeld() { return heldFile.load() >= 0; }

void watchCrashes()
{
    if (crashesWatched)
        return;
    setCrashStack();
    struct sigaction action {};
    action.sa_sigaction = crashed;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        ::sigaction(kCrashes[i], &action, &crashedBefore[i]);
    terminateBefore = std::set_terminate(terminated);
    newBefore = std::set_new_handler(newFailed);
    crashesWatched = true;
}

void unwatchCrashes()
{
    if (!crashesWatched)
        return;
    for (std::size_t i = 0; i < std::size(kCrashes); ++i)
        ::sigaction(kCrashes[i], &crashedBefore[i], nullptr);
    std::set_terminate(terminateBefore);
    std::set_new_handler(newBefore);
    crashesWatched = false;
}

void noteMemorySaid(std::string_view said)
{
    if (saysMemory(said))
        memoryShort = true;
}

bool memoryFailed()
{
    if (memoryShort.load())
        return true;
    const int file = heldFile.load();
    if (file >= 0 && heldSaysMemory(file))
        memoryShort = true;
    return memoryShort.load();
}

bool addressSpaceRanOut()
{
    rlimit space{RLIM_INFINITY, RLIM_INFINITY};
    ::getrlimit(RLIMIT_AS, &space);
    pthread_attr_t attr;
    std::size_t stack = 0;
    ::pthread_getattr_default_np(&attr);
    ::pthread_attr_getstacksize(&attr, &stack);
    ::pthread_attr_destroy(&attr);
    // The kernel keeps the largest the address space has been: memory given
    // back since (a thread that ended) does not hide that it ran out. Read
    // without allocating, as memory may be short.
    char text[4096] = {};
    const int status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status >= 0) {
        [[maybe_unused]] const ssize_t got = ::read(status, text, sizeof text - 1);
        ::close(status);
    }
    const char *peak = std::strstr(text, "VmPeak:");
    return peak && (std::strtoull(peak + std::strlen("VmPeak:"), nullptr, 10) << 10) + stack > space.rlim_cur;
}

bool platformUnloadableForMemory(const char *name)
{
    QStringList folders =
        qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &plugins : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << plugins + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString &folder : folders) {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/libq") + QLatin1String(name) + ".so");
        if (!QFile::exists(QFile::decodeName(path)))
            continue;
        if (void *plugin = ::dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL)) {
            ::dlclose(plugin);
            return false;
        }
        const char *why = ::dlerror();
        return why && saysMemory(why);
    }
    return false;
}

} // namespace ui
