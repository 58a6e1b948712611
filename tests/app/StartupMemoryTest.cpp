// Memory short at start (an address-space limit, as ulimit -v sets for a
// session): the program starts, or says in one Italian line that memory is
// not enough and ends with code 1. Never an English line of the standard
// library's, Qt's or a library's beneath it, nor a crash.

#include "support/Processes.h"
#include "support/ScreenEnvironment.h"
#include "ui/Screen.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The address sanitizer reserves more address space than any limit here: the
// sanitized suite leaves this test to the plain one.
#if !defined(__SANITIZE_ADDRESS__)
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
    // The starts run side by side.
    const int limits[] = {100, 110, 120, 130, 140, 145, 150, 155, 160, 170, 180, 200, 220, 240, 260, 280};
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const int megabytes : limits) {
        auto velmora = std::make_unique<QProcess>();
        velmora->setProcessEnvironment(env);
        velmora->setChildProcessModifier([megabytes] {
            const rlimit limit{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        velmora->start(programBuilt(), {});
        ASSERT_TRUE(velmora->waitForStarted(10000)) << megabytes;
        starts.push_back(std::move(velmora));
    }
    // A start still going 8 s after the last was begun went on.
    const QDeadlineTimer wentOn(8000);
    int said = 0, started = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(limits[i]);
        QProcess &velmora = *starts[i];
        if (!velmora.waitForFinished(std::max<qint64>(1, wentOn.remainingTime()))) {
            ++started;
            stopProcess(velmora);
            continue;
        }
        ++said;
        EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit) << "not a crash";
        EXPECT_EQ(velmora.exitCode(), 1);
        EXPECT_EQ(velmora.readAllStandardError().toStdString(), std::string(ui::kNoMemoryToStart) + "\n");
        EXPECT_EQ(velmora.readAllStandardOutput().toStdString(), "");
    }
    EXPECT_GT(said, 0) << "no limit was short enough to stop the start";
    EXPECT_GT(started, 0) << "no limit was wide enough for the start";
}

#endif

} // namespace
