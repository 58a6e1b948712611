// Waiting on what the program does not control: the windows paint and timers
// run, a message asked meanwhile is shown after the wait where it can be
// answered, a wait after the program was told to end does not spin, and work
// that may hang runs on a thread of its own. An error that reaches the top is
// said in Italian.

#include "ui/Wait.h"
#include "records/Error.h"
#include "ui/Application.h"
#include "ui/ArchiveAction.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"
#include "ui/World.h"

#include "support/ProgramEnd.h"
#include "support/SchedulingDelay.h"
#include "support/TightAddressSpace.h"
#include "support/VelmoraTest.h"
#include "support/WatchedProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <iostream>

#include <algorithm>
#include <new>
#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class WaitTest : public VelmoraTest {
protected:
    void SetUp() override
    {
        field.setObjectName(QStringLiteral("txtProva"));
        field.show();
        field.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
        field.setFocus();
    }
    QLineEdit field;
};

TEST_F(WaitTest, TimersRunDuringAWaitUnderTheWaitCursorAndAWaitGivenUpEndsAtOnce)
{
    int ticks = 0;
    bool waitCursor = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor *cursor = QApplication::overrideCursor();
        waitCursor = waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
    });
    tick.start(10);
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ui::waitUntil([] { return true; })) << "what is there at once is there";
    EXPECT_TRUE(ui::waitUntil([&] { return clock.elapsed() >= 300; }));
    EXPECT_GT(ticks, 10);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    clock.restart();
    EXPECT_FALSE(ui::waitUntil([] { return false; }, [&] { return clock.elapsed() < 100; }));
    EXPECT_LT(clock.elapsed(), 1000 + delay.allowanceMs());
}

TEST_F(WaitTest, AWaitTheCallerPacesRunsWhatIsPendingAtEachTurn)
{
    // As a lock retried every few milliseconds: each turn paints and runs
    // what came meanwhile, the retries set the pace.
    // Also once the program has been told to end, when every loop returns at once.
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "told to end" : "running");
        if (ending)
            QCoreApplication::exit(0);
        ui::Wait wait;
        int ran = 0;
        for (int turn = 1; turn <= 3; ++turn) {
            QTimer::singleShot(0, &field, [&] { ++ran; });
            wait.pump(0ms);
            EXPECT_EQ(ran, turn);
        }
    }
    forgetProgramEnd();
}

TEST_F(WaitTest, WhatComesDuringAWaitRunsAtOnceNotAtTheEndOfItsSlice)
{
    // A worker's news (a job's progress) handed to the window from its
    // thread: the window takes it as it comes, while it waits.
    const SchedulingDelay delay;
    std::atomic<bool> stop{false};
    QElapsedTimer clock;
    clock.start();
    qint64 worst = 0;
    int taken = 0;
    std::thread news([&] {
        for (int i = 0; i < 20 && !stop; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * (i % 3)));
            const qint64 sent = clock.elapsed();
            QMetaObject::invokeMethod(&field, [&, sent] {
                worst = std::max(worst, clock.elapsed() - sent);
                ++taken;
            });
        }
    });
    EXPECT_TRUE(ui::waitUntil([&] { return taken == 20; }, [&] { return clock.elapsed() < 10000; }));
    stop = true;
    news.join();
    std::cout << "[ figures  ] the news waited at most " << worst << " ms, allowance " << delay.allowanceMs()
              << " ms\n";
    EXPECT_LT(worst, ui::Wait::kSlice.count() / 2 + delay.allowanceMs());
}

// The message boxes the test sees, answered through their windows.
class Boxes : public QObject {
public:
    Boxes()
    {
        QObject::connect(&m_look, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_answered)
                return;
            m_answered = box;
            shownInAWait = shownInAWait || ui::waiting();
            ++shown;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return); // one Enter, as a user's
        });
        m_look.start(10);
    }
    int shown = 0;
    bool shownInAWait = false;

private:
    QTimer m_look;
    QPointer<QMessageBox> m_answered;
};

TEST_F(WaitTest, AMessageAskedDuringAWaitIsShownAfterItAndClosesAtTheFirstEnter)
{
    ui::RealWorld real;
    ui::setWorld(&real);
    Boxes boxes;
    bool asked = false;
    QTimer::singleShot(50, &field, [&] {
        ui::warning(QStringLiteral("Attenzione: prova."), &field);
        asked = true;
    });
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ui::waitUntil([&] { return clock.elapsed() >= 300; }));
    EXPECT_TRUE(asked);
    EXPECT_LT(clock.elapsed(), 1000 + delay.allowanceMs()); // the box did not hold the wait
    EXPECT_EQ(boxes.shown, 0);
    // Right after the wait, and answered by the first Enter.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown == 1 && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_FALSE(boxes.shownInAWait);
    ui::setWorld(&fake);
}

TEST_F(WaitTest, AMessageHeldByOneWaitIsNotShownInsideTheNextOne)
{
    ui::RealWorld real;
    ui::setWorld(&real);
    Boxes boxes;
    QTimer::singleShot(20, &field, [&] { ui::warning(QStringLiteral("Attenzione: prova."), &field); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ui::waitUntil([&] { return clock.elapsed() >= 100; }));
    // A second wait right away, as the state of a print job asked after it:
    // the box held by the first waits for this one too.
    bool shownInTheSecond = false;
    clock.restart();
    EXPECT_TRUE(ui::waitUntil([&] {
        shownInTheSecond = shownInTheSecond || boxes.shown > 0 || QApplication::activeModalWidget();
        return clock.elapsed() >= 300;
    }));
    EXPECT_FALSE(shownInTheSecond);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown == 1 && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_FALSE(boxes.shownInAWait);
    ui::setWorld(&fake);
}

// A wait that never ends fails the test instead of holding the suite: it
// needs a fraction of a second of processor time, and is given seconds.
bool inWatchedWait() { return inWatchedProcess("VELMORA_WATCHED_WAIT", {5000, 120000, "the wait"}); }

TEST_F(WaitTest, AWaitAfterTheProgramWasToldToEndSleepsAndStillRunsTimers)
{
    if (!inWatchedWait())
        return;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QCoreApplication::exit(0); // from now on every event loop returns at once
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuMs();
    EXPECT_TRUE(ui::waitUntil([&] { return clock.elapsed() >= 600; }));
    const double cpu = threadCpuMs() - cpuBefore;
    forgetProgramEnd();
    std::cout << "[ figures  ] a wait of 600 ms after the end was asked took " << cpu << " ms of processor time\n";
    EXPECT_LT(cpu, 150.0);
    EXPECT_GT(ticks, 5);
}

TEST_F(WaitTest, AWaitAfterTheProgramWasToldToEndEndsWithTheTimersItWaitsFor)
{
    if (!inWatchedWait())
        return;
    // Only the window's timers can end this wait.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QCoreApplication::exit(0);
    const double cpuBefore = threadCpuMs();
    EXPECT_TRUE(ui::waitUntil([&] { return ticks >= 30; }));
    const double cpu = threadCpuMs() - cpuBefore;
    forgetProgramEnd();
    std::cout << "[ figures  ] 30 ticks waited for after the end was asked took " << cpu << " ms of processor time\n";
    EXPECT_LT(cpu, 150.0);
}

TEST_F(WaitTest, AWorkersResultIsCollectedAndAnAbandonedOneEndsOnItsOwn)
{
    const int before = ui::workersAtWork();
    ui::Worker<int> quick([] { return 42; });
    EXPECT_EQ(quick.wait(), std::optional<int>(42));
    // Its thread ends a moment after handing its result over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::workersAtWork() == before; }, 5000));

    std::atomic<bool> release{false};
    {
        ui::Worker<int> stuck([&release] {
            while (!release)
                std::this_thread::sleep_for(5ms);
            return 1;
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(stuck.wait([&] { return clock.elapsed() < 100; }), std::nullopt);
        EXPECT_EQ(ui::workersAtWork(), before + 1);
    } // abandoned
    release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::workersAtWork() == before; }, 5000));
}

// The address sanitizer reserves more address space than any limit here.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(WaitTest, AWorkerWhoseThreadCannotStartIsMemoryShortAndNothingWaitsForIt)
{
    // In a process of its own, where no thread ended before has left a stack
    // to take again.
    if (!inWatchedWait())
        return;
    const int before = ui::workersAtWork();
    EXPECT_EQ(before, 0) << "a process that started no worker counts one at work";
    std::atomic<bool> ran{false};
    bool written = false;
    ui::ActionOutcome outcome = ui::ActionOutcome::Done;
    {
        const TightAddressSpace tight(2 << 20); // less than a thread's stack
        ASSERT_TRUE(tight.set());
        outcome = ui::archiveAction(&field, ui::FailurePolicy::ExportPlain, [&] {
            ui::Worker<int> worker([&ran] {
                ran = true;
                return 1;
            });
            written = worker.wait().has_value();
        });
    }
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(written);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ui::kOutOfMemory);
    EXPECT_EQ(ui::workersAtWork(), before);
    // With the memory back, a worker starts again.
    ui::Worker<int> worker([] { return 2; });
    EXPECT_EQ(worker.wait(), std::optional<int>(2));
    EXPECT_FALSE(ran);
}
#endif

// An object whose event handler throws what a handler of the program might.
class Throwing : public QObject {
public:
    std::function<void()> thrower;

protected:
    bool event(QEvent *) override
    {
        thrower();
        return true;
    }
};

TEST_F(WaitTest, AnErrorThatReachesTheTopIsSaidInItalian)
{
    expectErrors = true;
    Throwing object;
    QEvent event(QEvent::User);
    object.thrower = [] { throw std::bad_alloc(); };
    qApp->notify(&object, &event);
    object.thrower = [] { throw std::runtime_error("Cannot open file \"x\""); };
    qApp->notify(&object, &event);
    object.thrower = [] { throw 7; };
    qApp->notify(&object, &event);
    EXPECT_EQ(fake.errors, (std::vector<QString>{ui::kOutOfMemory, ui::kUnexpected, ui::kUnexpected}));
    // A name that is no file says so in its own words, naming it.
    object.thrower = [] { throw records::NotAFile(QStringLiteral("/srv/Velmora/Velmora.ini")); };
    qApp->notify(&object, &event);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, records::NotAFile(QStringLiteral("/srv/Velmora/Velmora.ini")).message());
}

TEST_F(WaitTest, ASavedFileTheOpenerFailsToOpenLaterIsSaidThen)
{
    fake.openAnswersLater = true;
    ui::openSavedFile(path(QStringLiteral("Clienti.pdf")), QStringLiteral("PDF"), &field);
    EXPECT_TRUE(fake.messages.empty()); // the opener has not answered yet
    ASSERT_EQ(fake.lateFailures.size(), 1u);
    fake.lateFailures[0]();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("file PDF")));
    EXPECT_TRUE(fake.messages[0].text.contains(path(QStringLiteral("Clienti.pdf"))));
}

} // namespace
