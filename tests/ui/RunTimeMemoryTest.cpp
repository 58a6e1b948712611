// Memory short while the program runs, where no box can say it: a crash right
// after an allocation that failed, or an exception of memory that nothing
// caught, ends the process with the memory text alone on the standard error,
// even when the terminal is full or gone; any other crash stays the crash it
// is, and the start's own watch of crashes is taken over only once it let go.
// A window thread that waits for ever after a thread was refused ends the same
// way; one that still answers, or works, goes on.

#include "ui/Application.h"
#include "ui/MessageBox.h"

#include "support/ForkedChild.h"
#include "support/TightAddressSpace.h"
#include "support/VelmoraTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The address sanitizer reports crashes itself and reserves more address
// space than the tight limit here.
#if !defined(__SANITIZE_ADDRESS__)

const std::string kLine = ui::kOutOfMemory.toStdString() + "\n";

bool endsWithLine(const std::string &err)
{
    return err.size() >= kLine.size() && err.compare(err.size() - kLine.size(), kLine.size(), kLine) == 0;
}

// Whether the program's own crash handling is in place.
bool crashesWatched()
{
    struct sigaction now {};
    ::sigaction(SIGSEGV, nullptr, &now);
    return now.sa_handler != SIG_DFL;
}

void *volatile g_kept = nullptr; // what the child allocates, kept

void writeThroughNull(int failure)
{
    volatile int *volatile nowhere = nullptr;
    errno = failure;
    *nowhere = 1;
}

TEST(RunTimeCrash, OnlyMemoryThatCouldNotBeHadIsSaidAsSuchEveryOtherCrashStaysACrash)
{
    // The program's own crash handling takes over shortly after the start.
    ASSERT_TRUE(QTest::qWaitFor(crashesWatched, 10000));

    const ChildEnd afterFailedAllocation = runInChild([] { writeThroughNull(ENOMEM); });
    EXPECT_EQ(afterFailedAllocation.code, 1);
    EXPECT_EQ(afterFailedAllocation.err, kLine);

    // Memory used up for real, and the allocation's empty result used.
    const ChildEnd usedUp = runInChild([] {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_AS, &limit);
        for (std::size_t size = 1 << 20; size > 0; size /= 2) {
            for (void *kept = std::malloc(size); kept; kept = std::malloc(size))
                g_kept = kept;
        }
        writeThroughNull(errno);
    });
    EXPECT_EQ(usedUp.code, 1);
    EXPECT_EQ(usedUp.err, kLine);

    // With no standard error to say it on, it still ends.
    const ChildEnd nowhereToSay = runInChild([] {
        ::close(STDERR_FILENO);
        writeThroughNull(ENOMEM);
    });
    EXPECT_EQ(nowhereToSay.code, 1);

    const ChildEnd otherCrash = runInChild([] { writeThroughNull(0); });
    EXPECT_EQ(otherCrash.signal, SIGSEGV);
    EXPECT_EQ(otherCrash.err, "");

    const ChildEnd memoryUncaught = runInChild([] { throw std::bad_alloc(); });
    EXPECT_EQ(memoryUncaught.code, 1);
    EXPECT_EQ(memoryUncaught.err, kLine);

    const ChildEnd otherUncaught = runInChild([] { throw std::runtime_error("qualcos'altro"); });
    EXPECT_EQ(otherUncaught.signal, SIGABRT);
    EXPECT_NE(otherUncaught.err.find("qualcos'altro"), std::string::npos) << otherUncaught.err;
}

void nothing(int) {}

// What the child waits in ("pipe_write"), or its state (S, sleeping) where
// the system does not tell.
QByteArray waitOf(pid_t pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    const QByteArray in = wchan.open(QIODevice::ReadOnly) ? wchan.readAll() : QByteArray();
    if (!in.isEmpty() && in != "0")
        return in;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    return line.mid(line.lastIndexOf(')') + 2, 1);
}

// Whether the child waits to write: it does nothing else that waits.
bool waitsToWrite(pid_t pid)
{
    const QByteArray in = waitOf(pid);
    return in.endsWith("pipe_write") || in == "S";
}

// Whether a signal sent to the child is still to be handled.
bool signalPending(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
            && line.mid(7).trimmed().toULongLong(nullptr, 16))
            return true;
    return false;
}

TEST(RunTimeCrash, TheMemoryTextWaitsForAFullTerminalThroughASignal)
{
    ASSERT_TRUE(QTest::qWaitFor(crashesWatched, 10000));
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], STDERR_FILENO);
        // A signal whose handler does not restart what it interrupts.
        struct sigaction action {};
        action.sa_handler = nothing;
        ::sigaction(SIGUSR1, &action, nullptr);
        // A terminal that reads nothing for now: the text has to wait.
        const int flags = ::fcntl(STDERR_FILENO, F_GETFL);
        ::fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
        const char filler[4096] = {};
        while (::write(STDERR_FILENO, filler, sizeof filler) > 0) {
        }
        while (::write(STDERR_FILENO, filler, 1) > 0) {
        }
        ::fcntl(STDERR_FILENO, F_SETFL, flags);
        writeThroughNull(ENOMEM);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // Once the child waits to write, the signal comes, then the terminal reads.
    const bool waiting = QTest::qWaitFor([&] { return waitsToWrite(child); }, 10000);
    if (waiting)
        ::kill(child, SIGUSR1);
    const bool handled = waiting && QTest::qWaitFor([&] { return !signalPending(child); }, 10000);
    if (!handled)
        ::kill(child, SIGKILL);
    const std::string err = readToEnd(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(waiting) << "the text never waited to be written: " << waitOf(child).data();
    ASSERT_TRUE(handled);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_TRUE(endsWithLine(err)) << "the text lost to the signal";
}

constexpr char kChild[] = "VELMORA_RUN_TIME_MEMORY_CHILD";

struct ChildRun {
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    std::string out, err;
};

// The current test again, in a process of its own that starts with it.
ChildRun runAgain()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    ChildRun run;
    if (!child.waitForStarted(60000))
        return run;
    run.ended = child.waitForFinished(180000);
    if (!run.ended) {
        child.kill();
        child.waitForFinished();
    }
    run.status = child.exitStatus();
    run.code = child.exitCode();
    run.out = child.readAllStandardOutput().toStdString();
    run.err = child.readAllStandardError().toStdString();
    return run;
}

class RunTimeMemoryTest : public VelmoraTest {};

TEST_F(RunTimeMemoryTest, AWindowThreadHeldForEverAfterARefusedThreadEndsAsMemoryShort)
{
    if (qEnvironmentVariableIsSet(kChild)) {
        // A thread Qt cannot start, as a library would start one.
        {
            const TightAddressSpace tight(2 << 20); // less than a thread's stack
            ASSERT_TRUE(tight.set());
            QThread thread;
            thread.start();
            ASSERT_FALSE(thread.isRunning());
        }
        // A window thread that answers, or works without answering, is left
        // alone past the watch's limit.
        QTest::qWait(11000);
        std::printf("answering\n");
        std::fflush(stdout);
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 11000) {
        }
        std::printf("working\n");
        std::fflush(stdout);
        // One that waits for something that never comes is not.
        QSemaphore never;
        never.acquire();
        return;
    }
    const ChildRun run = runAgain();
    ASSERT_TRUE(run.ended) << "the frozen window was never ended\n" << run.out << run.err;
    EXPECT_NE(run.out.find("answering"), std::string::npos) << "a window that answered was ended\n" << run.err;
    EXPECT_NE(run.out.find("working"), std::string::npos) << "a window that worked was ended\n" << run.err;
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(endsWithLine(run.err)) << run.err;
}

void startsCrash(int) {}

TEST_F(RunTimeMemoryTest, TheCrashesAreTakenOverOnlyOnceTheStartHasLetThemGo)
{
    if (qEnvironmentVariableIsSet(kChild)) {
        // The start watches its own crashes until the login window is shown.
        struct sigaction start {};
        start.sa_handler = startsCrash;
        ::sigaction(SIGSEGV, &start, nullptr);
        QTest::qWait(2500);
        struct sigaction now {};
        ::sigaction(SIGSEGV, nullptr, &now);
        ASSERT_EQ(now.sa_handler, startsCrash) << "the start's watch was taken over";
        start.sa_handler = SIG_DFL;
        ::sigaction(SIGSEGV, &start, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(crashesWatched, 10000)) << "never taken over";
        writeThroughNull(ENOMEM);
        return;
    }
    const ChildRun run = runAgain();
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.out;
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_TRUE(endsWithLine(run.err)) << run.out << run.err;
}

#endif

} // namespace
