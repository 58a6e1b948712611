/*
 * Reruns the current test in a child process started from this same executable, with the marker in
 * its environment and a gtest filter naming just that test. The parent reads the child's processor
 * time from /proc every 50 ms and kills it once it passes either limit. Otherwise it echoes the
 * child's output and judges it by exit status, exit code and gtest's line for one passed test. The
 * child sees the marker and returns true so the body runs there; the parent always returns false.
 */
#include "support/WatchedProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <unistd.h>

double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // After the name in brackets: state is the 1st field, utime the 12th, stime the 13th.
    const QByteArray line = stat.readAll();
    // Taking the last ')' keeps a process name with spaces or brackets from shifting the fields;
    // +2 steps past the bracket and its space.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // Clock ticks to ms: 250 ticks at 100 ticks a second give 2500 ms.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

bool inWatchedProcess(const char *marker, const WatchLimits &limits)
{
    if (qEnvironmentVariableIsSet(marker))
        return true;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    EXPECT_TRUE(child.waitForStarted(60000));
    QElapsedTimer clock;
    clock.start();
    double cpu = 0;
    while (!child.waitForFinished(50)) {
        // A child already gone reads -1, which max leaves below the last reading.
        cpu = std::max(cpu, processCpuMs(child.processId()));
        if (cpu > limits.cpuMs || clock.elapsed() > limits.wallMs) {
            child.kill();
            child.waitForFinished();
            ADD_FAILURE() << limits.what << " did not end: " << cpu << " ms of processor time in " << clock.elapsed()
                          << " ms\n"
                          << child.readAll().toStdString();
            return false;
        }
    }
    const QByteArray out = child.readAll();
    std::cout << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return false;
}
