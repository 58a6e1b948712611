// Memory short at start (an address-space limit, as ulimit -v sets for a
// session): the program starts, or says in one Italian line that memory is
// not enough and ends with code 1. Never an English line of the standard
// library's, Qt's or a library's beneath it, nor a crash.

#include "support/PrivateX.h"
#include "support/Processes.h"
#include "support/ScreenEnvironment.h"
#include "ui/Screen.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The address sanitizer reserves more address space than any limit here: the
// sanitized suite leaves this test to the plain one.
#if !defined(__SANITIZE_ADDRESS__)
// What a start under an address-space limit came to.
struct Start {
    bool ended = false; // false: still going 8 s after the last was begun
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    std::string err, out;
};

// Starts the program under each address-space limit (in MB), side by side;
// with `stackMegabytes`, each thread's stack that size.
std::vector<std::unique_ptr<QProcess>> launchUnder(const QProcessEnvironment &env, const std::vector<int> &limits,
                                                   int stackMegabytes = 0)
{
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const int megabytes : limits) {
        auto velmora = std::make_unique<QProcess>();
        velmora->setProcessEnvironment(env);
        velmora->setChildProcessModifier([megabytes, stackMegabytes] {
            if (stackMegabytes > 0) {
                const rlimit stack{rlim_t(stackMegabytes) << 20, rlim_t(stackMegabytes) << 20};
                ::setrlimit(RLIMIT_STACK, &stack);
            }
            const rlimit limit{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        velmora->start(programBuilt(), {});
        EXPECT_TRUE(velmora->waitForStarted(10000)) << megabytes;
        starts.push_back(std::move(velmora));
    }
    return starts;
}

// Starts the program under each limit (in MB), side by side.
std::vector<Start> startsUnder(const QProcessEnvironment &env, const std::vector<int> &limits)
{
    const std::vector<std::unique_ptr<QProcess>> starts = launchUnder(env, limits);
    // A start still going 8 s after the last was begun went on.
    const QDeadlineTimer wentOn(8000);
    std::vector<Start> came(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        QProcess &velmora = *starts[i];
        if (!velmora.waitForFinished(std::max<qint64>(1, wentOn.remainingTime()))) {
            stopProcess(velmora);
            continue;
        }
        came[i] = {true, velmora.exitStatus(), velmora.exitCode(), velmora.readAllStandardError().toStdString(),
                   velmora.readAllStandardOutput().toStdString()};
    }
    return came;
}

// A start that ended said one Italian line that memory is not enough, and ended with code 1.
void expectSaidMemoryShort(const Start &start)
{
    EXPECT_EQ(start.status, QProcess::NormalExit) << "not a crash";
    EXPECT_EQ(start.code, 1);
    EXPECT_EQ(start.err, std::string(ui::kNoMemoryToStart) + "\n");
    EXPECT_EQ(start.out, "");
}

TEST(MemoryShortAtStart, TheProgramStartsOrSaysOneItalianLine)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    QTemporaryDir runtime, home;
    QProcessEnvironment env = screenEnvironment(runtime.path(), {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    env.insert(QStringLiteral("HOME"), home.path());
    // A start held for memory (a worker thread that could not be made) ends
    // the wait after the last sign of life; one that goes on is past it.
    env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QStringLiteral("2000"));
    // From where the libraries are mapped but little more (below, the
    // system's loader itself refuses, in its own words) to where the start
    // fits: the limits cross each place the start takes memory, the threads'
    // stacks, the fonts' configuration, the windows.
    const std::vector<int> limits{100, 110, 120, 130, 140, 145, 150, 155, 160, 170, 180, 200, 220, 240, 260, 280};
    const std::vector<Start> starts = startsUnder(env, limits);
    int said = 0, started = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(limits[i]);
        if (!starts[i].ended) {
            ++started;
            continue;
        }
        ++said;
        expectSaidMemoryShort(starts[i]);
    }
    EXPECT_GT(said, 0) << "no limit was short enough to stop the start";
    EXPECT_GT(started, 0) << "no limit was wide enough for the start";
}

// Starts on a private X server that answers, with a HOME of their own.
class MemoryShortOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(programBuilt()).isExecutable())
            GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
        if (!x.running())
            GTEST_SKIP() << x.why().toStdString();
        env = screenEnvironment(runtime.path(),
                                {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + x.display()});
        env.insert(QStringLiteral("HOME"), home.path());
    }

    PrivateX x{{.resets = false}};
    QTemporaryDir runtime, home;
    QProcessEnvironment env;
};

// On an X server that answers, a start whose X platform cannot be mapped
// for memory says the memory, not the display: Qt says only that its
// platform could not be loaded. The limits cross, 2 MB apart, the mapping of
// the X platform and the libraries it brings (below them, the system's
// loader refuses in its own words).
TEST_F(MemoryShortOnX, AnXServerThatAnswersAPlatformNotMappedIsSaidAsMemory)
{
    // Thirty starts on one X server at once, on a busy machine: a wait that
    // the server's answers to them all fit in.
    env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QStringLiteral("5000"));
    std::vector<int> limits;
    for (int megabytes = 100; megabytes <= 160; megabytes += 2)
        limits.push_back(megabytes);
    const std::vector<Start> starts = startsUnder(env, limits);
    int said = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(limits[i]);
        if (!starts[i].ended)
            continue;
        ++said;
        expectSaidMemoryShort(starts[i]);
    }
    EXPECT_GT(said, 0) << "no limit was short enough to stop the start";
}

// A thread of Qt's pool that cannot be made at the start is said as memory
// at once, never a start held without its window. Each thread's stack is
// made large (64 MB), so that the limits refuse the pool's threads, which
// the start makes last, whatever the number of processors: every start ends
// with the memory line or shows its login window. Now and then the X library
// runs out first, closes its connection without a word and holds Qt's
// platform: that start says the memory line when the wait for the display
// ends. That wait parts the two: long, so that a busy machine has room for a
// start said at once, and shorter than the 10 s after which the window
// thread's watch would end a start held for its refused thread.
TEST_F(MemoryShortOnX, APoolThreadRefusedIsSaidAsMemoryNotHeld)
{
    const int wait = 8000;
    env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QString::number(wait));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool not installed (scripts/setup.sh --tests installs it)";
    std::vector<int> limits;
    for (int megabytes = 300; megabytes <= 900; megabytes += 50)
        limits.push_back(megabytes);
    // Started before the first start is begun: no start is younger than it says.
    QElapsedTimer clock;
    clock.start();
    const std::vector<std::unique_ptr<QProcess>> starts = launchUnder(env, limits, 64);
    const auto shown = [&](const QProcess &velmora) {
        return x.client(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                  QString::number(velmora.processId()), QStringLiteral("--name"),
                                  QStringLiteral("^ Velmora 2.0$")});
    };
    // Watched side by side, so that each end is seen soon after it comes.
    std::vector<std::optional<qint64>> endedAt(starts.size());
    std::vector<bool> window(starts.size());
    const auto going = [&](size_t i) { return !endedAt[i] && !window[i]; };
    const QDeadlineTimer patience(30000);
    for (bool any = true; any && !patience.hasExpired();) {
        any = false;
        for (size_t i = 0; i < starts.size(); ++i)
            if (going(i) && starts[i]->waitForFinished(1))
                endedAt[i] = clock.elapsed();
        for (size_t i = 0; i < starts.size(); ++i)
            if (going(i) && !(window[i] = shown(*starts[i])))
                any = true;
    }
    int said = 0, atOnce = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(limits[i]);
        QProcess &velmora = *starts[i];
        if (endedAt[i]) {
            ++said;
            // Before the wait for the display could have run out: ended on its own.
            if (*endedAt[i] < wait)
                ++atOnce;
            expectSaidMemoryShort({true, velmora.exitStatus(), velmora.exitCode(),
                                   velmora.readAllStandardError().toStdString(),
                                   velmora.readAllStandardOutput().toStdString()});
        } else {
            EXPECT_TRUE(window[i]) << "held without its window: " << velmora.readAllStandardError().toStdString();
            stopProcess(velmora);
        }
    }
    EXPECT_GT(said, 0) << "no limit refused a thread";
    // The X library runs out within a few megabytes of limits: of limits 50 MB
    // apart, one at most.
    EXPECT_LE(said - atOnce, 1) << "memory said only when a wait ran out";
}

#endif

} // namespace
