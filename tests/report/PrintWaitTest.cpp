// A print server that falls silent at any step, through the program's print
// dialog: the question on queues, the queue's details, the job, the middle of
// the document. The dialog opens at once whatever the server does; each
// silence is told in Italian within seconds, while the window's thread beats
// on and the window paints; no job is left on the server and none looks
// printed. The print server is the private scheduler behind a relay that
// falls silent when the test says so; the limits are shortened.

#include "report/JobProgress.h"
#include "report/PrintDialog.h"
#include "report/PrintSystem.h"
#include "report/PrinterDialog.h"
#include "report/Report.h"

#include "support/CallBackList.h"
#include "support/Heartbeat.h"
#include "support/PdfTools.h"
#include "support/PrintAnswer.h"
#include "support/PrintServerProxy.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

using namespace report;
using namespace std::chrono_literals;

namespace {

Document smallList(int customers = 3)
{
    QStringList lines;
    for (int i = 1; i <= customers; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(32)
                     + QStringLiteral("Tel. 0331");
    return listReport(QStringLiteral("Riepilogo"), lines);
}

// A list whose document is larger than what the sockets between the program
// and the print server hold: a print server that falls silent after a few
// bytes of it stops the program in the middle of the document.
Document longList() { return smallList(8400); }

// The progress window of a job, when it shows.
QWidget *progressWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("dlgAvanzamento") && top->isVisible())
            return top;
    return nullptr;
}

// The dialog's Stampa.
void pressStampa(QDialog *dialog) { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

QString status(QDialog *dialog) { return dialog->findChild<QLabel *>(QStringLiteral("lblStato"))->text(); }

// A print server that answers the list of printers slowly but steadily: the
// list (about 1.2 KB) takes longer than the window's patience.
constexpr qint64 kTrickle = 600;

using Clock = std::chrono::steady_clock;

// A clock that may start at a moment already past.
class Stopwatch {
public:
    void start() { m_from = Clock::now(); }
    void startAt(Clock::time_point from) { m_from = from; }
    qint64 elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_from).count();
    }

private:
    Clock::time_point m_from = Clock::now();
};

// Looks, from a thread of its own, until a worker is at work: its last look
// that found none came before the job was handed on, however late a busy
// machine runs the window's timers.
class NoWorkerYet {
public:
    NoWorkerYet()
        : m_looking([this](const std::stop_token &stop) {
              for (;;) {
                  const Clock::time_point now = Clock::now();
                  if (stop.stop_requested() || ui::workersAtWork() > 0)
                      return;
                  m_lastLook = now.time_since_epoch().count();
                  std::this_thread::sleep_for(200us);
              }
          })
    {}
    Clock::time_point lastLook() const { return Clock::time_point(Clock::duration(m_lastLook.load())); }

private:
    std::atomic<Clock::rep> m_lastLook{Clock::now().time_since_epoch().count()};
    std::jthread m_looking;
};

class PrintWaitTest : public RelayedPrintSystem {
protected:
    void SetUp() override
    {
        RelayedPrintSystem::SetUp();
        if (!ready())
            return;
        setPrintLimits(limits);
        // The moment the message is shown.
        fake.onMessage([this] { toMessage = clicked.elapsed(); });
    }
    // The jobs the scheduler has not finished: none may be left waiting for
    // a document that never comes.
    QString unfinishedJobs() const
    {
        QString jobs;
        cups->run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &jobs);
        return jobs.trimmed();
    }
    void report(const char *what) const
    {
        std::cout << "[ figures  ] " << what << ": " << toMessage << " ms from the click to the message, the window's "
                  << "thread held " << heart.longestGapMs() << " ms at most, " << delay.allowanceMs()
                  << " ms allowed for the machine's load\n";
    }
    // Told within the window's patience of the click, no sooner than a silence.
    void expectToldInTime() const
    {
        EXPECT_GE(toMessage, limits.silence.count());
        EXPECT_LT(toMessage, windowPatience().count() + 700 + delay.allowanceMs());
    }
    // The window's thread never held longer than a busy machine's turns.
    void expectTheWindowBeats(qint64 heldAtMost = 200) const
    {
        EXPECT_LT(heart.longestGapMs(), heldAtMost + delay.allowanceMs());
    }
    // The heartbeat and the clock count from the moment the job is handed to
    // its worker: the drawing of the document before it is the program's own work.
    void countFromTheJob()
    {
        EXPECT_TRUE(workersEnd()) << "a question of the dialog is still at work";
        beforeTheJob.emplace();
        auto *job = new QTimer(&window0);
        QObject::connect(job, &QTimer::timeout, job, [this, job] {
            if (ui::workersAtWork() > 0) {
                heart.restart();
                clicked.startAt(beforeTheJob->lastLook());
                job->stop();
            }
        });
        job->start(1);
    }
    // No worker left at work: each ended, or was told to, and did.
    static bool workersEnd()
    {
        return QTest::qWaitFor([] { return ui::workersAtWork() == 0; }, 5000);
    }

    const PrintLimits limits{.silence = 1000ms, .progressAfter = 300ms};
    Stopwatch clicked;
    std::optional<NoWorkerYet> beforeTheJob;
    qint64 toMessage = -1;
    const PrintAnswer prova{.printer = QString::fromLatin1(PrivateCups::kQueue)};
    Heartbeat heart;
    SchedulingDelay delay;
    QObject window0;
};

TEST_F(PrintWaitTest, TheDialogOpensAtOnceWithASilentPrintServerAndOffersThePdfFile)
{
    PaintedWindow window;
    proxy.silence();
    qint64 opened = -1, said = -1;
    fake.onModal([&](QDialog *dialog) {
        opened = clicked.elapsed();
        EXPECT_EQ(status(dialog), kLookingForPrinters);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status(dialog) == kPrintSystemSilent; }, 10000));
        said = clicked.elapsed();
        EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("printers"))->currentText(), kPrintToFile);
        pressStampa(dialog);
    });
    heart.restart();
    clicked.start();
    EXPECT_TRUE(print(smallList(), &window));
    std::cout << "[ figures  ] a silent print server: the dialog open after " << opened
              << " ms, the silence said after " << said << " ms, the window's thread held " << heart.longestGapMs()
              << " ms at most, " << delay.allowanceMs() << " ms allowed for the machine's load\n";

    EXPECT_LT(opened, 200 + delay.allowanceMs());
    EXPECT_GE(said, limits.silence.count());
    EXPECT_LT(said, windowPatience().count() + 200 + delay.allowanceMs());
    expectTheWindowBeats();
    EXPECT_GT(window.paints, 5);
    EXPECT_EQ(pdfPages(path(QStringLiteral("Riepilogo dati.pdf"))), 1);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(workersEnd());
}

TEST_F(PrintWaitTest, APrintServerSlowToListItsPrintersIsWaitedForWhileItKeepsAnswering)
{
    // A trickle of an answer, moving all along and taking longer than the
    // window's patience: the dialog keeps looking, never says the print
    // system silent, and shows the printers when they come.
    proxy.setRate(kTrickle);
    qint64 arrived = -1;
    bool saidSilent = false;
    fake.onModal([&](QDialog *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                saidSilent = saidSilent || status(dialog) == kPrintSystemSilent;
                return printers->findText(QString::fromLatin1(PrivateCups::kQueue)) >= 0;
            },
            30000));
        arrived = clicked.elapsed();
    });
    clicked.start();
    EXPECT_FALSE(print(smallList()));
    std::cout << "[ figures  ] printers listed at " << kTrickle << " B/s after " << arrived << " ms\n";
    EXPECT_FALSE(saidSilent);
    EXPECT_GT(arrived, windowPatience().count());
    proxy.speak();
    EXPECT_TRUE(workersEnd());
}

TEST_F(PrintWaitTest, AQuestionStuckWhereThePrintSystemsLimitsDoNotReachIsGivenUpByTheDialog)
{
    // The worker sleeps and shows no sign of life (as in a connection libcups
    // makes again on its own): the dialog says the print system does not
    // answer once its patience is over, and lets the worker go.
    std::atomic<bool> release{false};
    const PrintQuestions real = setPrintQuestions({.queues = [&release](LifeSign &) {
        while (!release)
            std::this_thread::sleep_for(10ms);
        return QueueList{};
    }});
    qint64 said = -1;
    fake.onModal([&](QDialog *dialog) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return status(dialog) == kPrintSystemSilent; }, 10000));
        said = clicked.elapsed();
    });
    clicked.start();
    EXPECT_FALSE(print(smallList()));
    setPrintQuestions(real);
    release = true;
    EXPECT_GE(said, windowPatience().count());
    EXPECT_LT(said, windowPatience().count() + 300 + delay.allowanceMs());
    EXPECT_TRUE(workersEnd());
}

// A step at which the print server falls silent, set up as the dialog opens
// or once it has its printers.
struct Silence {
    const char *what;
    std::function<void(PrintServerProxy &)> atOpening;
    std::function<void(PrintServerProxy &)> beforeStampa;
    QString saidInTheDialog;
    int customers = 3;
};

TEST_F(PrintWaitTest, APrintServerSilentAtAnyStepIsToldWithinSecondsWhileTheWindowPaints)
{
    const auto nothing = [](PrintServerProxy &) {};
    const std::vector<Silence> steps{
        // The first connection asks for the queues, the second for the queue's details.
        // More than a silent server's socket holds: the request is never handed over whole.
        {"at the queue's details", [](PrintServerProxy &p) { p.silenceFromConnection(2); }, nothing, kPrinterSilent,
         6000},
        {"at the job", nothing, [](PrintServerProxy &p) { p.silence(); }, QString(), 6000},
        {"in the middle of the document", nothing, [](PrintServerProxy &p) { p.silenceAfterBytes(12000); }, QString(),
         8400},
    };
    for (const Silence &step : steps) {
        SCOPED_TRACE(step.what);
        PrintServerProxy relay(cups->socket());
        PrivateCups::useServer(relay.socket().toLocal8Bit());
        PaintedWindow window;
        fake.messages.clear();
        // Each step's own moment of the message: an action is taken once.
        toMessage = -1;
        fake.messageActions.clear();
        fake.onMessage([this] { toMessage = clicked.elapsed(); });
        QString said;
        int paintsBefore = 0;
        step.atOpening(relay);
        fake.onModal([&](QDialog *dialog) {
            waitForPrinters(dialog);
            // The queue's details answered, or given up on.
            if (step.saidInTheDialog.isEmpty())
                EXPECT_TRUE(workersEnd()) << "the queue's details are still asked";
            else
                (void)QTest::qWaitFor([&] { return status(dialog) == step.saidInTheDialog; }, 5000);
            said = status(dialog);
            step.beforeStampa(relay);
            paintsBefore = window.paints;
            countFromTheJob();
            clicked.start();
            answerPrintDialog(dialog, prova);
        });
        EXPECT_FALSE(print(smallList(step.customers), &window));
        report(step.what);

        EXPECT_EQ(said, step.saidInTheDialog);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, kPrintError);
        expectToldInTime();
        expectTheWindowBeats();
        EXPECT_GT(window.paints, paintsBefore + 5);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(workersEnd());
        relay.speak();
        EXPECT_EQ(unfinishedJobs(), QString());
    }
}

TEST_F(PrintWaitTest, AnnullaInTheProgressCancelsTheJobOnThePrintSystemAndSaysSo)
{
    // A silence long enough to press Annulla in.
    setPrintLimits({.silence = 3000ms, .progressAfter = 300ms});
    PaintedWindow window;
    qint64 shown = -1;
    QString progressText;
    fake.onModal([&](QDialog *dialog) {
        waitForPrinters(dialog);
        proxy.silenceAfterBytes(12000);
        QTimer *look = new QTimer(dialog);
        QObject::connect(look, &QTimer::timeout, dialog, [&, look] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() != QStringLiteral("dlgAvanzamento") || !top->isVisible())
                    continue;
                look->stop();
                shown = clicked.elapsed();
                progressText = top->findChild<QLabel *>(QStringLiteral("lblAvanzamento"))->text();
                // Through the progress's window, as the window system hands a click on.
                const auto *annulla = top->findChild<QPushButton *>(QStringLiteral("btnAnnulla"));
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                                  annulla->mapTo(top, annulla->rect().center()));
            }
        });
        look->start(10);
        countFromTheJob();
        answerPrintDialog(dialog, prova);
    });
    EXPECT_FALSE(print(longList(), &window));
    std::cout << "[ figures  ] the progress shown after " << shown << " ms: " << progressText.toStdString() << "\n";

    EXPECT_GE(shown, 300);
    EXPECT_LT(shown, 300 + 300 + delay.allowanceMs());
    EXPECT_TRUE(progressText.startsWith(QStringLiteral("Invio del documento alla stampante: ")))
        << progressText.toStdString();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Information);
    EXPECT_EQ(fake.messages[0].text, kPrintCancelled);
    EXPECT_LT(toMessage, 3000 + delay.allowanceMs()); // no silence waited for
    EXPECT_TRUE(workersEnd());
    proxy.speak();
    EXPECT_EQ(unfinishedJobs(), QString());
}

TEST_F(PrintWaitTest, ThePreviewOpensAtOnceWithASilentPrintServerAndPrintsThroughTheProgramsDialog)
{
    PaintedWindow window;
    proxy.silence();
    qint64 opened = -1;
    QString printedWith;
    fake.onModal([&](QDialog *preview) {
        opened = clicked.elapsed();
        auto *print = preview->findChild<QAction *>(QStringLiteral("actStampa"));
        ASSERT_NE(print, nullptr);
        fake.onModal([&](QDialog *dialog) {
            printedWith = QString::fromLatin1(dialog->metaObject()->className());
            EXPECT_EQ(status(dialog), kLookingForPrinters);
        });
        print->trigger();
    });
    heart.restart();
    clicked.start();
    EXPECT_TRUE(preview(smallList(), &window));
    std::cout << "[ figures  ] the preview with a silent print server open after " << opened << " ms\n";
    EXPECT_LT(opened, 500 + delay.allowanceMs());
    expectTheWindowBeats(500); // the preview's own drawing of the page included
    EXPECT_EQ(printedWith, QStringLiteral("report::PrinterDialog"));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(workersEnd());
}

TEST_F(PrintWaitTest, ASecondClickOnStampaWhileThePrintServerIsWaitedForStartsNothing)
{
    PrintDialogLook look;
    look.width = look.panelWidth = 300;
    look.height = look.panelHeight = 200;
    look.annullaAt = {10, 150, 100, 30};
    look.goAheadAt = {150, 150, 100, 30};
    PrintDialogShape shape;
    shape.objectName = QStringLiteral("frmProva");
    int prepared = 0;
    PrintDialog dialog(
        look, shape,
        [&]() -> std::optional<Document> {
            ++prepared;
            return longList();
        },
        nullptr);
    bool clickedAgain = false;
    fake.onModal([&](QDialog *) {
        fake.onModal([&](QDialog *printerDialog) {
            waitForPrinters(printerDialog);
            proxy.silenceAfterBytes(12000);
            // The second click comes while the first waits on the print server.
            QTimer::singleShot(limits.silence / 2, &dialog, [&] {
                clickedAgain = true;
                dialog.btnStampa->click();
            });
            countFromTheJob();
            answerPrintDialog(printerDialog, prova);
        });
        dialog.btnStampa->click();
    });
    fake.showModal(&dialog);
    EXPECT_TRUE(clickedAgain);
    EXPECT_EQ(prepared, 1);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    expectToldInTime();
    EXPECT_TRUE(workersEnd());
}

TEST_F(PrintWaitTest, ASteadySlowServerPrintsTheLongestPrintoutWholeWithItsProgressShown)
{
    // The call-back list of 20,000 customers, about a megabyte: at 250 KB/s it
    // goes on for several times the window's patience, moving all along.
    if (!havePdfTools())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QStringList before = cups->jobFiles();
    proxy.setRate(250000);
    PaintedWindow window;
    qint64 shown = -1;
    int lastShare = -1, shares = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget *progress = progressWindow()) {
            if (shown < 0)
                shown = clicked.elapsed();
            const int share = progress->findChild<QProgressBar *>(QStringLiteral("barAvanzamento"))->value();
            shares += share != lastShare;
            lastShare = share;
        }
    });
    fake.onModal([&](QDialog *dialog) {
        waitForPrinters(dialog);
        look.start(20);
        countFromTheJob();
        answerPrintDialog(dialog, prova);
    });
    EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo Clienti da ricontattare"), callBackLines(20000)), &window));
    const qint64 took = clicked.elapsed();
    std::cout << "[ figures  ] the longest printout at 250 KB/s: " << took << " ms, the progress shown after " << shown
              << " ms and moved " << shares << " times, the window's thread held " << heart.longestGapMs()
              << " ms at most, " << delay.allowanceMs() << " ms allowed for the machine's load\n";

    EXPECT_TRUE(fake.messages.empty());
    EXPECT_GT(took, 2 * windowPatience().count());
    EXPECT_GE(shown, limits.progressAfter.count());
    EXPECT_LT(shown, limits.progressAfter.count() + 200 + delay.allowanceMs());
    EXPECT_GT(shares, 10);
    expectTheWindowBeats();
    EXPECT_EQ(progressWindow(), nullptr);
    QStringList jobs = cups->jobFiles();
    for (const QString &old : before)
        jobs.removeAll(old);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfPages(jobs[0]), 358); // every page, read to its end
}

TEST_F(PrintWaitTest, ALostAnswerToTheWholeDocumentIsToldAsItIs)
{
    // The job's state, asked over a new connection, says it was taken: printed,
    // and nothing to say. When that question is not answered either, the
    // document reached the print system with no answer: said so.
    for (const bool stateAnswered : {true, false}) {
        SCOPED_TRACE(stateAnswered ? "the state answered" : "the state not answered");
        fake.messages.clear();
        fake.messageActions.clear();
        fake.onMessage([this] { toMessage = clicked.elapsed(); });
        PaintedWindow window;
        fake.onModal([&](QDialog *dialog) {
            waitForPrinters(dialog);
            EXPECT_TRUE(workersEnd()) << "the queue's details are still asked";
            proxy.loseFinalAnswer();
            if (!stateAnswered) // the job's connection answers, the next one not
                proxy.silenceFromConnection(proxy.connections() + 2);
            countFromTheJob();
            answerPrintDialog(dialog, prova);
        });
        const bool printed = print(smallList(60), &window);
        report(stateAnswered ? "the answer lost, the state answered" : "the answer lost, the state not answered");
        proxy.speak();
        EXPECT_EQ(proxy.answersLost(), stateAnswered ? 1 : 2);
        EXPECT_EQ(printed, stateAnswered);
        expectTheWindowBeats();
        if (stateAnswered) {
            EXPECT_TRUE(fake.messages.empty());
            continue;
        }
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        EXPECT_EQ(fake.messages[0].text.toStdString(), kPrintUnconfirmed.toStdString());
        EXPECT_GE(toMessage, limits.silence.count());
        EXPECT_LT(toMessage, 2 * limits.silence.count() + 700 + delay.allowanceMs());
    }
    EXPECT_TRUE(cups->waitForJobs());
    EXPECT_TRUE(workersEnd());
}

TEST_F(PrintWaitTest, AClientErrorToTheDocumentIsAFailure)
{
    // The whole document answered "document format not supported".
    PaintedWindow window;
    fake.onModal([&](QDialog *dialog) {
        waitForPrinters(dialog);
        proxy.rewriteStatus(0x0006, 0x040a);
        countFromTheJob();
        answerPrintDialog(dialog, prova);
    });
    EXPECT_FALSE(print(smallList(60), &window));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text.toStdString(), kPrintError.toStdString());
    EXPECT_LT(toMessage, limits.silence.count() + delay.allowanceMs()); // no silence waited for
    EXPECT_TRUE(workersEnd());
    EXPECT_EQ(unfinishedJobs(), QString());
}

} // namespace
