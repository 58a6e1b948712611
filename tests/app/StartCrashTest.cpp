// How a start that cannot go on ends, in a child process of the test's own
// whose standard error is a pipe: what it wrote while held reaches the
// terminal whole and in order, or never when the start says its one line;
// memory that could not be had is that line, whichever way it showed; any
// other crash stays the crash it is.

#include "ui/StartCrash.h"

#include "support/ForkedChild.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

void say(const std::string &text) { [[maybe_unused]] const auto n = ::write(STDERR_FILENO, text.data(), text.size()); }

const std::string kLine = std::string(ui::kNoMemoryToStart) + "\n";

TEST(StartCrash, WhatTheStartWroteReachesTheTerminalWholeUnlessItSaysItsLine)
{
    // More than one piece of the held file, the last of one byte.
    const std::string long_(4095, 'a');
    const ChildEnd released = runInChild([&] {
        say("before\n");
        ui::holdOutput();
        say(long_);
        std::fputs("b", stderr);
        say("c");
        ui::releaseOutput();
        say("after\n");
        ui::sayAndEndNow("the line");
    });
    EXPECT_EQ(released.code, 1);
    EXPECT_EQ(released.err, "before\n" + long_ + "bcafter\nthe line\n");

    const ChildEnd said = runInChild([] {
        say("before\n");
        ui::holdOutput();
        ui::holdOutput(); // held once, however often asked
        say("Qt's words\n");
        ui::sayAndEndNow("the line");
    });
    EXPECT_EQ(said.code, 1);
    EXPECT_EQ(said.err, "before\nthe line\n");
}

// The address sanitizer takes every crash signal itself: the crashes are the
// plain build's.
#if !defined(__SANITIZE_ADDRESS__)
// A fault the compiler cannot see coming.
int *volatile nowhere = nullptr;
void segfault() { *nowhere = 1; }

// A stack that grows until it cannot: 16 KB a call.
[[gnu::noinline]] int deeper(int depth)
{
    volatile char frame[16 * 1024];
    frame[0] = char(depth);
    if (depth > 1'000'000)
        return 0;
    return deeper(depth + 1) + frame[0];
}

// The process's address space now, in bytes.
rlim_t addressSpace()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * rlim_t(::sysconf(_SC_PAGESIZE));
}

void limitStack(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_STACK, &limit);
}

// Memory short, known from the failure itself, is the line and code 1
// whatever ends the start; anything else goes on as the crash or the
// exception it is, after what the start said.
TEST(StartCrash, AStartThatFailsSaysMemoryShortAloneAndOtherwiseCrashesAsItWould)
{
    const auto watched = [](const std::function<void()> &fail) {
        return [fail] {
            limitStack(4 << 20);
            ui::holdOutput();
            ui::watchCrashes();
            say("held\n");
            fail();
        };
    };
    const struct {
        const char *name;
        std::function<void()> fail;
        int code, signal;
        std::string err; // what the terminal has; "" for the line about memory
        bool startsWith = false;
    } cases[] = {
        {"abort", [] { std::abort(); }, -1, SIGABRT, "held\n"},
        {"segmentation fault", segfault, -1, SIGSEGV, "held\n"},
        {"noted, then abort",
         [] {
             ui::noteMemorySaid("QThread::start: Thread creation error: Resource temporarily unavailable");
             std::abort();
         },
         1, 0, ""},
        {"said on the held error past its first piece, then abort",
         [] {
             say(std::string(5000, '.') + "mmap failed: Cannot allocate memory\n");
             std::abort();
         },
         1, 0, ""},
        {"an allocation returned nothing, its result used",
         [] {
             errno = ENOMEM;
             segfault();
         },
         1, 0, ""},
        {"a failed allocation caught, then abort",
         [] {
             volatile std::size_t huge = std::size_t(1) << 50;
             try {
                 // Called, not a new-expression, which the compiler may leave out.
                 ::operator delete(::operator new(huge));
             } catch (const std::bad_alloc &) {
             }
             std::abort();
         },
         1, 0, ""},
        {"std::bad_alloc uncaught", [] { throw std::bad_alloc(); }, 1, 0, ""},
        // The crash then has no stack of the start's own to run on.
        {"the stack could not grow, the address space short",
         [] {
             const rlimit limit{addressSpace() + (1 << 20), RLIM_INFINITY};
             ::setrlimit(RLIMIT_AS, &limit);
             deeper(0);
         },
         1, 0, ""},
        {"the stack grown to its own limit", [] { deeper(0); }, -1, SIGSEGV, "held\n"},

        {"no thread could be had",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }, 1, 0, ""},
        {"another exception uncaught", [] { throw std::runtime_error("guasto"); }, -1, SIGABRT,
         "held\nterminate called after throwing an instance of 'std::runtime_error'", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ChildEnd ended = runInChild(watched(c.fail));
        EXPECT_EQ(ended.code, c.code);
        EXPECT_EQ(ended.signal, c.signal);
        const std::string err = c.err.empty() ? kLine : c.err;
        if (c.startsWith)
            EXPECT_EQ(ended.err.substr(0, err.size()), err) << ended.err;
        else
            EXPECT_EQ(ended.err, err);
    }

    // A stack without a limit that cannot grow is memory short all the same.
    const ChildEnd unlimited = runInChild([] {
        limitStack(RLIM_INFINITY);
        ui::holdOutput();
        ui::watchCrashes();
        const rlimit limit{addressSpace() + (1 << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        deeper(0);
    });
    EXPECT_EQ(unlimited.code, 1);
    EXPECT_EQ(unlimited.err, kLine);

    // Memory short with the error not held (the start could not hold it):
    // known from the exception itself, not from the words printed about it.
    const ChildEnd unheld = runInChild([] {
        ui::watchCrashes();
        throw std::bad_alloc();
    });
    EXPECT_EQ(unheld.code, 1);
    EXPECT_EQ(unheld.err, kLine);

    // Unwatched, a crash is left to what was there before.
    const ChildEnd unwatched = runInChild([] {
        ui::watchCrashes();
        ui::noteMemorySaid("Out of memory");
        ui::unwatchCrashes();
        std::abort();
    });
    EXPECT_EQ(unwatched.signal, SIGABRT);
    EXPECT_EQ(unwatched.err, "");
}
#endif

// The words with which Qt and the libraries beneath it say that memory
// could not be had, each one said on the held error before the start fails.
TEST(StartCrash, EachLibrarysWordsForMemoryShortAreTheLine)
{
    const char *said[] = {
        "QThread::start: Thread creation error: Resource temporarily unavailable",
        "/usr/lib/x86_64-linux-gnu/libQt6XcbQpa.so.6: failed to map segment from shared object",
        "qt.core.thread: mmap: Cannot allocate memory",
        "GLib: ../glib/gmem.c:136: failed to allocate 4096 bytes",
        "Fontconfig error: Out of memory",
        "xkbcommon: ERROR: out of memory",
        "terminate called after throwing an instance of 'std::bad_alloc'",
        "QPainter::begin: Paint device returned engine == 0, type: 3",
    };
    for (const char *words : said) {
        SCOPED_TRACE(words);
        const ChildEnd ended = runInChild([words] {
            ui::holdOutput();
            ui::watchCrashes();
            say(std::string(words) + "\n");
            std::abort();
        });
        EXPECT_EQ(ended.code, 1);
        EXPECT_EQ(ended.err, kLine);
    }
    // Words about something else are no lack of memory.
    const ChildEnd other = runInChild([] {
        ui::holdOutput();
        ui::watchCrashes();
        say("qt.qpa.xcb: could not connect to display :97\n");
        std::abort();
    });
    EXPECT_EQ(other.signal, SIGABRT);
    EXPECT_EQ(other.err, "qt.qpa.xcb: could not connect to display :97\n");
}

// Qt says only that its platform could not be loaded: the system's loader,
// asked again, tells memory short from a plugin that is not there or loads.
TEST(StartCrash, APlatformThatCannotBeMappedIsTakenForMemoryShort)
{
    const QString xPlatform = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (!QFileInfo::exists(xPlatform))
        GTEST_SKIP() << "Qt's X platform not found in " << xPlatform.toStdString();
    EXPECT_FALSE(ui::platformUnloadableForMemory("velmora-none"));
    // In a child: loaded, the plugin stays in the process.
    EXPECT_EQ(runInChild([] { ::_exit(ui::platformUnloadableForMemory("xcb") ? 3 : 0); }).code, 0);
    // Little address space left beyond what the process has mapped.
    const ChildEnd tight = runInChild([] {
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t mapped = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
        const rlimit limit{mapped + (rlim_t(1) << 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        ::_exit(ui::platformUnloadableForMemory("xcb") ? 3 : 0);
    });
    EXPECT_EQ(tight.code, 3) << tight.err;
}

} // namespace
