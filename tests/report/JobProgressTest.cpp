// The window's side of a job, with a job of the test's own in place of the
// print system: the window waits as long as the job shows signs of life and
// gives up, telling it to stop, once it has shown none for the window's
// patience; a job that lasts shows its progress, whose "Annulla" cancels it;
// the window's thread beats on meanwhile. The limits are shortened, but for
// one test at the program's own.

#include "report/JobProgress.h"
#include "report/PrinterDialog.h"

#include "support/Heartbeat.h"
#include "support/VelmoraTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace report;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A job that moves as its test says, on the worker.
struct TestJob {
    std::atomic<bool> cancelled{false}, abandoned{false}, ended{false};
    std::atomic<qint64> sent{0};
    qint64 total = 100000;
    std::atomic<Clock::time_point> alive{Clock::now()};
    // Runs on the worker, until it returns.
    std::function<JobOutcome(TestJob &)> body;

    bool stopped() const { return cancelled || abandoned; }
    // Sends `bytes` more, a sign of life.
    void send(qint64 bytes)
    {
        sent = std::min(total, sent + bytes);
        alive = Clock::now();
    }
};

JobControl controlOf(const std::shared_ptr<TestJob> &job)
{
    return {[job] {
                job->alive = Clock::now();
                const JobOutcome outcome = job->body(*job);
                job->ended = true;
                return outcome;
            },
            [job] { job->cancelled = true; },
            [job] { job->abandoned = true; },
            [job] { return job->sent.load(); },
            [job] { return job->total; },
            [job] { return job->alive.load(); }};
}

// The progress dialog, when it is shown.
QWidget *progressDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("dlgAvanzamento") && top->isVisible())
            return top;
    return nullptr;
}

class JobProgressTest : public VelmoraTest {
protected:
    void SetUp() override { setPrintLimits(limits); }
    void TearDown() override
    {
        setPrintLimits({});
        VelmoraTest::TearDown();
    }
    // Runs the job as the window does; `elapsed` gets how long it took.
    JobOutcome run(const std::shared_ptr<TestJob> &job)
    {
        QElapsedTimer clock;
        clock.start();
        heart.restart();
        const JobOutcome outcome = runJob(controlOf(job), &window);
        elapsed = clock.elapsed();
        gap = heart.longestGapMs();
        return outcome;
    }
    // Notes when the progress is first seen, and what it says.
    void watchProgress(const std::function<void(QWidget *)> &onShown = {})
    {
        progressClock.start();
        QObject::connect(&looking, &QTimer::timeout, [this, onShown] {
            if (QWidget *progress = progressDialog(); progress && progressShown < 0) {
                progressShown = progressClock.elapsed();
                progressText = progress->findChild<QLabel *>(QStringLiteral("lblAvanzamento"))->text();
                const QCursor *cursor = QApplication::overrideCursor();
                progressCursor = cursor ? cursor->shape() : Qt::ArrowCursor;
                if (onShown)
                    onShown(progress);
            }
        });
        looking.start(5);
    }

    const PrintLimits limits{.silence = 400ms, .progressAfter = 200ms};
    PaintedWindow window;
    Heartbeat heart;
    qint64 elapsed = -1, gap = -1;
    QTimer looking;
    QElapsedTimer progressClock;
    qint64 progressShown = -1;
    QString progressText;
    Qt::CursorShape progressCursor = Qt::BlankCursor;
};

// Silent from the start, until told to stop; a window that never tells it
// finds it printed after five seconds.
JobOutcome silentUntilStopped(TestJob &job)
{
    const auto giveUp = Clock::now() + 5s;
    while (!job.stopped() && Clock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
    return job.stopped() ? JobOutcome::Failed : JobOutcome::Printed;
}

TEST_F(JobProgressTest, AJobSilentForTheWindowsPatienceIsGivenUpAndToldToStop)
{
    // Silent before the whole document went: failed; after: unconfirmed.
    for (const auto &[sentBefore, expected] :
         {std::pair{qint64(5000), JobOutcome::Failed}, std::pair{qint64(100000), JobOutcome::Unconfirmed}}) {
        const auto job = std::make_shared<TestJob>();
        job->body = [sentBefore](TestJob &j) {
            j.send(sentBefore);
            return silentUntilStopped(j);
        };
        EXPECT_EQ(run(job), expected) << sentBefore;
        EXPECT_TRUE(job->abandoned) << sentBefore;
        EXPECT_FALSE(job->cancelled) << sentBefore;
        // The silence limit and half as much again.
        EXPECT_GE(elapsed, 600) << sentBefore;
        EXPECT_LT(elapsed, 750) << sentBefore;
        EXPECT_LT(gap, 200) << sentBefore;
        EXPECT_TRUE(QTest::qWaitFor([&] { return job->ended.load(); }, 1000)) << sentBefore;
        EXPECT_EQ(progressDialog(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(JobProgressTest, ASteadyJobIsWaitedForLongAfterThePatienceAndShowsItsProgress)
{
    // Three times the patience, each piece a little within it.
    const auto job = std::make_shared<TestJob>();
    const auto pieces = 3 * windowPatience() / 50ms;
    job->total = pieces * 1000;
    job->body = [pieces](TestJob &j) {
        for (int piece = 0; piece < pieces && !j.stopped(); ++piece) {
            std::this_thread::sleep_for(50ms);
            j.send(1000);
        }
        return j.stopped() ? JobOutcome::Failed : JobOutcome::Printed;
    };
    watchProgress();
    EXPECT_EQ(run(job), JobOutcome::Printed);
    std::cout << "[ figures  ] a steady job of " << elapsed << " ms, the progress shown after " << progressShown
              << " ms, the window's thread held " << gap << " ms at most\n";
    EXPECT_FALSE(job->abandoned);
    EXPECT_GE(elapsed, 3 * windowPatience().count());
    EXPECT_GE(progressShown, limits.progressAfter.count());
    EXPECT_LT(progressShown, limits.progressAfter.count() + 150);
    EXPECT_TRUE(progressText.startsWith(QStringLiteral("Invio del documento alla stampante: ")))
        << progressText.toStdString();
    EXPECT_LT(gap, 200);
    EXPECT_EQ(progressCursor, Qt::BusyCursor); // "Annulla" may be clicked
    EXPECT_EQ(progressDialog(), nullptr);      // closed with the job
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(JobProgressTest, AQuickJobShowsNoProgress)
{
    const auto job = std::make_shared<TestJob>();
    job->body = [](TestJob &j) {
        std::this_thread::sleep_for(100ms);
        j.send(j.total);
        return JobOutcome::Printed;
    };
    watchProgress();
    EXPECT_EQ(run(job), JobOutcome::Printed);
    EXPECT_EQ(progressShown, -1);
}

TEST_F(JobProgressTest, AnnullaCancelsTheJobAndItsOutcomeIsTheJobs)
{
    const auto job = std::make_shared<TestJob>();
    job->body = [](TestJob &j) {
        // Printed after five seconds unless cancelled.
        for (const auto end = Clock::now() + 5s; !j.cancelled && Clock::now() < end;) {
            std::this_thread::sleep_for(20ms);
            j.send(100);
        }
        return j.cancelled ? JobOutcome::Cancelled : JobOutcome::Printed;
    };
    bool enterIgnored = false, escapeIgnored = false;
    watchProgress([&](QWidget *progress) {
        // A key held since the print began presses nothing.
        QTest::keyClick(progress, Qt::Key_Return);
        enterIgnored = !job->cancelled && progress->isVisible();
        QTest::keyClick(progress, Qt::Key_Escape);
        escapeIgnored = !job->cancelled && progress->isVisible();
        QTest::mouseClick(progress->findChild<QPushButton *>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
    });
    EXPECT_EQ(run(job), JobOutcome::Cancelled);
    EXPECT_TRUE(enterIgnored);
    EXPECT_TRUE(escapeIgnored);
    EXPECT_TRUE(job->cancelled);
    EXPECT_FALSE(job->abandoned);
    EXPECT_LT(elapsed, limits.progressAfter.count() + 200);
}

TEST_F(JobProgressTest, AtTheProgramsOwnLimitsTheProgressShowsAfterASecond)
{
    setPrintLimits({});
    ASSERT_EQ(printLimits().progressAfter, 1000ms);
    const auto job = std::make_shared<TestJob>();
    job->body = [](TestJob &j) {
        for (int piece = 0; piece < 30; ++piece) {
            std::this_thread::sleep_for(50ms);
            j.send(j.total / 30);
        }
        return JobOutcome::Printed;
    };
    watchProgress();
    EXPECT_EQ(run(job), JobOutcome::Printed);
    EXPECT_GE(progressShown, 1000);
    EXPECT_LT(progressShown, 1150);
    EXPECT_EQ(windowPatience(), 4500ms);
}

TEST_F(JobProgressTest, WhatTheUserTypesOrClicksWhileTheJobIsWaitedForIsHeldUntilItEnds)
{
    auto *field = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("Altro"), &window);
    button->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    const auto job = std::make_shared<TestJob>();
    std::atomic<bool> typed{false};
    QString typedMeanwhile;
    int clicksMeanwhile = -1;
    job->body = [&typed](TestJob &j) {
        while (!typed) {
            j.send(0);
            std::this_thread::sleep_for(5ms);
        }
        // Seen before the job ends, on the window's thread.
        std::this_thread::sleep_for(100ms);
        return JobOutcome::Printed;
    };
    QTimer::singleShot(50ms, &window, [&] {
        QTest::keyClick(field, Qt::Key_X);
        QTest::mouseClick(button, Qt::LeftButton);
        QTimer::singleShot(50ms, &window, [&] {
            typedMeanwhile = field->text();
            clicksMeanwhile = clicks;
            typed = true;
        });
    });
    EXPECT_EQ(run(job), JobOutcome::Printed);
    EXPECT_EQ(typedMeanwhile, QString());
    EXPECT_EQ(clicksMeanwhile, 0);
    // Handed on once the wait is over.
    QTest::qWait(50);
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    EXPECT_EQ(clicks, 1);
}

} // namespace
