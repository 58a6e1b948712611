// The desktop's opener program (xdg-open) as the program meets it: the target
// goes as one argument, and the opener's answer is read, so that a target
// no program opens is known.

#include "ui/Wait.h"
#include "ui/World.h"

#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

class DesktopOpenerTest : public VelmoraTest {
protected:
    // An opener that runs `body` (a shell script of the test's own).
    QString opener(const QByteArray &body)
    {
        const QString file = path(QStringLiteral("apri"));
        writeFile(QStringLiteral("apri"), "#!/bin/sh\n" + body + "\n");
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
};

TEST_F(DesktopOpenerTest, TheTargetGoesAsOneArgumentAndTheAnswerIsRead)
{
    const QString file = fake.folder + QStringLiteral("a\"b $HOME `id` c; è.pdf");
    const QString said = path(QStringLiteral("argomenti"));
    const QByteArray record = "printf '%s|' \"$#\" \"$@\" > '" + said.toUtf8() + "'\n";
    EXPECT_TRUE(ui::openThroughDesktop(QUrl::fromLocalFile(file), opener(record + "exit 0"), 5000));
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("argomenti"))), QStringLiteral("1|") + file + '|');
    EXPECT_TRUE(ui::openThroughDesktop(QUrl(QStringLiteral("https://www.velmora.it/guida?x=1")),
                                       opener(record + "exit 0"), 5000));
    EXPECT_EQ(readFile(QStringLiteral("argomenti")), "1|https://www.velmora.it/guida?x=1|");

    // xdg-open's answers when nothing opens such a file, or opening failed.
    for (const QByteArray status : {"3", "4", "1"})
        EXPECT_FALSE(ui::openThroughDesktop(QUrl::fromLocalFile(file), opener("exit " + status), 5000))
            << status.data();
    EXPECT_FALSE(ui::openThroughDesktop(QUrl::fromLocalFile(file), path(QStringLiteral("nessuno")), 5000));
}

TEST_F(DesktopOpenerTest, AnOpenerThatStaysWithItsProgramIsTakenAsOpenedAndLeftRunning)
{
    const QString done = path(QStringLiteral("chiuso"));
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ui::openThroughDesktop(QUrl::fromLocalFile(path(QStringLiteral("Clienti.pdf"))),
                                       opener("sleep 1\ntouch '" + done.toUtf8() + "'\nexit 3"), 200));
    EXPECT_LT(clock.elapsed(), 900 + delay.allowanceMs());
    EXPECT_FALSE(QFile::exists(done));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(done); }, 5000)); // not stopped
    QTest::qWait(100); // its end is read and the opener's process let go
}

TEST_F(DesktopOpenerTest, AnOpenerThatFailsAfterTheWaitIsStillHeardOnceNoWaitRuns)
{
    // Its answer comes after the program stopped waiting: a failure is said
    // then, a success is not.
    for (const QByteArray status : {"3", "0"}) {
        int failures = 0;
        const SchedulingDelay delay;
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(ui::openThroughDesktop(QUrl::fromLocalFile(path(QStringLiteral("Clienti.pdf"))),
                                           opener("sleep 0.5\nexit " + status), 100, [&] { ++failures; }));
        EXPECT_LT(clock.elapsed(), 450 + delay.allowanceMs());
        // A failure is waited for; a success has had as long as a failure takes.
        if (status == "3")
            EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, 10000));
        else
            QTest::qWait(1500 + int(delay.allowanceMs()));
        EXPECT_EQ(failures, status == "3" ? 1 : 0) << status.data();
    }
    // One that fails while the program waits on something else (a print
    // job) is said after that wait, where its box can be answered.
    int failures = 0;
    bool saidInAWait = false;
    EXPECT_TRUE(ui::openThroughDesktop(QUrl::fromLocalFile(path(QStringLiteral("Clienti.pdf"))),
                                       opener("sleep 0.2\nexit 3"), 50, [&] {
                                           ++failures;
                                           saidInAWait = ui::waiting();
                                       }));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ui::waitUntil([&] { return clock.elapsed() >= 1000; }));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures == 1; }, 2000));
    EXPECT_FALSE(saidInAWait);
}

} // namespace
