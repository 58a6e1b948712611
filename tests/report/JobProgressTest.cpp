// The window's side of a job, with a job of the test's own in place of the
// print system: the window waits as long as the job shows signs of life and
// gives up, telling it to stop, once it has shown none for the window's
// patience; a job that lasts shows its progress, whose "Annulla" cancels it;
// the window's thread beats on meanwhile. The limits are shortened, but for
// one test at the program's own.

#include "report/JobProgress.h"
#include "report/PrinterDialog.h"

#include "ui/Form.h"
#include "ui/MessageBox.h"

#include "support/Heartbeat.h"
#include "support/OnX.h"
#include "support/ProgramEnd.h"
#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <iostream>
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

// Sends a little at a time and is printed after `lasting` unless cancelled.
JobOutcome printedUnlessCancelled(TestJob &job, std::chrono::seconds lasting)
{
    for (const auto end = Clock::now() + lasting; !job.cancelled && Clock::now() < end;) {
        std::this_thread::sleep_for(20ms);
        job.send(100);
    }
    return job.cancelled ? JobOutcome::Cancelled : JobOutcome::Printed;
}

TEST_F(JobProgressTest, AJobSilentForTheWindowsPatienceIsGivenUpAndToldToStop)
{
    // Silent before the whole document went: failed; after: unconfirmed.
    const SchedulingDelay delay;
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
        EXPECT_LT(elapsed, 750 + delay.allowanceMs()) << sentBefore;
        EXPECT_LT(gap, 200 + delay.allowanceMs()) << sentBefore;
        EXPECT_TRUE(QTest::qWaitFor([&] { return job->ended.load(); }, 1000)) << sentBefore;
        EXPECT_EQ(progressDialog(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(JobProgressTest, ASteadyJobIsWaitedForLongAfterThePatienceAndShowsItsProgress)
{
    // Three times the patience, each piece a little within it.
    const SchedulingDelay delay;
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
    EXPECT_LT(progressShown, limits.progressAfter.count() + 150 + delay.allowanceMs());
    EXPECT_TRUE(progressText.startsWith(QStringLiteral("Invio del documento alla stampante: ")))
        << progressText.toStdString();
    EXPECT_LT(gap, 200 + delay.allowanceMs());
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
    const SchedulingDelay delay;
    const auto job = std::make_shared<TestJob>();
    job->body = [](TestJob &j) { return printedUnlessCancelled(j, 5s); };
    bool enterIgnored = false, escapeIgnored = false;
    watchProgress([&](QWidget *progress) {
        // Through the progress's window, as the window system hands input on.
        QWindow *progressWindow = progress->windowHandle();
        // A key held since the print began presses nothing.
        QTest::keyClick(progressWindow, Qt::Key_Return);
        enterIgnored = !job->cancelled && progress->isVisible();
        QTest::keyClick(progressWindow, Qt::Key_Escape);
        escapeIgnored = !job->cancelled && progress->isVisible();
        const auto *annulla = progress->findChild<QPushButton *>(QStringLiteral("btnAnnulla"));
        QTest::mouseClick(progressWindow, Qt::LeftButton, {}, annulla->mapTo(progress, annulla->rect().center()));
    });
    EXPECT_EQ(run(job), JobOutcome::Cancelled);
    EXPECT_TRUE(enterIgnored);
    EXPECT_TRUE(escapeIgnored);
    EXPECT_TRUE(job->cancelled);
    EXPECT_FALSE(job->abandoned);
    EXPECT_LT(elapsed, limits.progressAfter.count() + 200 + delay.allowanceMs());
}

TEST_F(JobProgressTest, AtTheProgramsOwnLimitsTheProgressShowsAfterASecond)
{
    setPrintLimits({});
    ASSERT_EQ(printLimits().progressAfter, 1000ms);
    const SchedulingDelay delay;
    const auto job = std::make_shared<TestJob>();
    job->body = [](TestJob &j) {
        for (int piece = 0; piece < 40; ++piece) {
            std::this_thread::sleep_for(50ms);
            j.send(j.total / 40);
        }
        return JobOutcome::Printed;
    };
    watchProgress();
    EXPECT_EQ(run(job), JobOutcome::Printed);
    // Shown after a second and well within half as much again, and what the
    // machine's load held it: a progress shown late is seen.
    EXPECT_GE(progressShown, 1000);
    EXPECT_LT(progressShown, 1500 + delay.allowanceMs());
    EXPECT_EQ(windowPatience(), 15000ms);
}

TEST_F(JobProgressTest, WhatTheUserTypesOrClicksWhileTheJobIsWaitedForComesAfterItAndAnnullaIsHeard)
{
    OnX x;
    if (!x.here())
        return;
    auto *field = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("Altro"), &window);
    button->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    field->show();
    button->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    // Outside a wait they arrive at once.
    OnX::key(&window, OnX::kKeyB);
    OnX::click(button, button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("b") && clicks == 1; }, 5000))
        << field->text().toStdString() << " " << clicks;
    field->clear();
    field->setFocus(); // the click took it
    clicks = 0;

    // A job that lasts until the window has seen a new size the X server
    // sent after the key and the click: by then they have reached the program.
    setPrintLimits({.silence = 3000ms, .progressAfter = 10s});
    const QSize marker(window.width() + 60, window.height() + 20);
    std::atomic<bool> markerSeen{false};
    QString typedMeanwhile = QStringLiteral("?");
    int clicksMeanwhile = -1;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (window.size() == marker && !markerSeen) {
            typedMeanwhile = field->text();
            clicksMeanwhile = clicks;
            markerSeen = true;
        }
    });
    look.start(5);
    const auto job = std::make_shared<TestJob>();
    job->body = [&markerSeen](TestJob &j) {
        for (const auto end = Clock::now() + 10s; !markerSeen && Clock::now() < end;) {
            j.send(0);
            std::this_thread::sleep_for(5ms);
        }
        std::this_thread::sleep_for(100ms);
        return markerSeen ? JobOutcome::Printed : JobOutcome::Failed;
    };
    QTimer::singleShot(50ms, &window, [&] {
        OnX::key(&window, OnX::kKeyX);
        OnX::click(button, button->rect().center());
        OnX::resize(&window, marker);
    });
    EXPECT_EQ(run(job), JobOutcome::Printed);
    EXPECT_EQ(typedMeanwhile, QString());
    EXPECT_EQ(clicksMeanwhile, 0);
    // Handed on once the wait is over, nothing lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("x") && clicks == 1; }, 5000))
        << field->text().toStdString() << " " << clicks;

    // The progress of a job takes the window system's clicks: "Annulla" is heard.
    setPrintLimits({.silence = 3000ms, .progressAfter = 100ms});
    const SchedulingDelay delay;
    const auto cancelled = std::make_shared<TestJob>();
    cancelled->body = [](TestJob &j) { return printedUnlessCancelled(j, 10s); };
    watchProgress([](QWidget *progress) {
        QTimer::singleShot(100ms, progress, [progress] {
            auto *annulla = progress->findChild<QPushButton *>(QStringLiteral("btnAnnulla"));
            OnX::click(annulla, annulla->rect().center());
        });
    });
    EXPECT_EQ(run(cancelled), JobOutcome::Cancelled);
    EXPECT_LT(elapsed, 5000 + delay.allowanceMs());
}

TEST_F(JobProgressTest, WindowsTheWindowManagerClosesDuringAJobCloseAfterItWithOrWithoutItsProgress)
{
    OnX x;
    if (!x.here())
        return;
    // The job's own window, asked to close before the progress shows, and
    // another window, asked while the progress is up and takes the input.
    PaintedWindow other;
    other.move(300, 0);
    auto *field = new QLineEdit(&other);
    field->show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    setPrintLimits({.silence = 3000ms, .progressAfter = 300ms});

    // A new size the X server sends after the close tells that the close has
    // reached the program.
    const QSize marker(other.width() + 60, other.height() + 20);
    std::atomic<bool> closedInTime{false};
    bool openDuringTheJob = true;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        openDuringTheJob = openDuringTheJob && window.isVisible() && other.isVisible();
        if (other.size() == marker)
            closedInTime = true;
    });
    look.start(5);
    QTimer::singleShot(50ms, &window, [&] { OnX::askToClose(&window); });
    watchProgress([&](QWidget *) {
        OnX::key(&other, OnX::kKeyX); // dropped, as a modal progress would have it
        OnX::askToClose(&other);
        OnX::resize(&other, marker);
    });
    const auto job = std::make_shared<TestJob>();
    job->body = [&closedInTime](TestJob &j) {
        for (const auto end = Clock::now() + 10s; !closedInTime && Clock::now() < end;) {
            j.send(1);
            std::this_thread::sleep_for(5ms);
        }
        std::this_thread::sleep_for(100ms);
        return closedInTime ? JobOutcome::Printed : JobOutcome::Failed;
    };
    EXPECT_EQ(run(job), JobOutcome::Printed);
    EXPECT_GE(progressShown, 0);
    EXPECT_TRUE(openDuringTheJob);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible() && !other.isVisible(); }, 5000))
        << window.isVisible() << " " << other.isVisible();
    EXPECT_EQ(field->text(), QString());
}

// A window of the program that ends it when closed, as the main window and
// the login window do.
class EndsTheProgram : public ui::Form {
public:
    EndsTheProgram() : ui::Form(QStringLiteral("frmProva"), QStringLiteral("Prova"), 300, 200) {}
    int closes = 0;

protected:
    void FormClose() override
    {
        ++closes;
        QCoreApplication::exit(0);
    }
};

TEST_F(JobProgressTest, AWindowClosedDuringAJobClosesOnceItsOutcomeIsReadAndTheWaitSleeps)
{
    setPrintLimits({.silence = 3000ms, .progressAfter = 10s}); // no progress blocks the window
    EndsTheProgram program;
    program.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program));
    // A second's job, whatever the window does meanwhile.
    const auto job = std::make_shared<TestJob>();
    job->body = [](TestJob &j) {
        for (const auto end = Clock::now() + 1s; Clock::now() < end;) {
            j.send(0);
            std::this_thread::sleep_for(5ms);
        }
        return JobOutcome::Printed;
    };
    bool openAfterTheClose = false;
    QTimer::singleShot(50ms, &program, [&] {
        program.windowHandle()->close(); // the title bar's close, through the window
        QTimer::singleShot(100ms, &program, [&] { openAfterTheClose = program.isVisible() && program.closes == 0; });
    });
    const double cpuBefore = threadCpuMs();
    EXPECT_EQ(run(job), JobOutcome::Printed);
    const double cpu = threadCpuMs() - cpuBefore;
    std::cout << "[ figures  ] a job of " << elapsed << " ms closed meanwhile took " << cpu
              << " ms of the window thread's processor time\n";
    EXPECT_TRUE(openAfterTheClose);
    EXPECT_TRUE(program.isVisible());
    EXPECT_LT(cpu, 300.0);

    // The outcome, as the window says it, is read first: answered by Enter.
    ui::RealWorld real;
    ui::setWorld(&real);
    bool openWhileRead = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            answer.stop();
            QTest::qWait(100); // the close asked for has had its chance
            openWhileRead = program.isVisible() && program.closes == 0;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }
    });
    answer.start(10);
    ui::information(QStringLiteral("Stampa completata."), &program);
    ui::setWorld(&fake);
    EXPECT_TRUE(openWhileRead);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.closes == 1 && !program.isVisible(); }, 5000));
    forgetProgramEnd();
}

} // namespace
