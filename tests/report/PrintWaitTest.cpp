// A print server that stops answering at any moment: after it answered the
// question on queues, in the middle of a job's document, or from the start
// when the preview opens. Each is told in Italian within seconds of the
// user's click, while the window paints under the wait cursor; no job is
// left on the server and none looks printed. The print server is the private
// scheduler behind a relay that falls silent when the test says so.

#include "report/PrintDialog.h"
#include "report/PrintSystem.h"
#include "report/Report.h"

#include "support/PrintAnswer.h"
#include "support/PrintServerProxy.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <iostream>
#include <memory>

using namespace report;

namespace {

Document smallList(int customers = 3)
{
    QStringList lines;
    for (int i = 1; i <= customers; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(32)
                     + QStringLiteral("Tel. 0331");
    return listReport(QStringLiteral("Riepilogo"), lines);
}

// A window that counts its paintings and notes whether the wait cursor showed
// while it waited.
class Watched : public QWidget {
public:
    Watched()
    {
        resize(200, 100);
        show();
        QCoreApplication::processEvents();
        m_tick.setInterval(200);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] {
            const QCursor *cursor = QApplication::overrideCursor();
            waitCursor = waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
            update();
        });
        m_tick.start();
    }
    int paints = 0;
    bool waitCursor = false;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }

private:
    QTimer m_tick;
};

class PrintWaitTest : public VelmoraTest {
protected:
    static void SetUpTestSuite() { cups = std::make_unique<PrivateCups>(); }
    static void TearDownTestSuite() { cups.reset(); }
    void SetUp() override
    {
        if (!cups->running())
            GTEST_SKIP() << "no private print system: " << cups->why().toStdString();
        ASSERT_TRUE(cups->resetQueue());
        ASSERT_TRUE(proxy.listening());
        PrivateCups::useServer(proxy.socket().toLocal8Bit());
        // The moment the message is shown.
        fake.onMessage([this] { toMessage = clicked.elapsed(); });
    }
    void TearDown() override
    {
        PrivateCups::useServer(cups->socket().toLocal8Bit());
        VelmoraTest::TearDown();
    }
    // The jobs the scheduler has not finished: none may be left waiting for
    // a document that never comes.
    QString unfinishedJobs() const
    {
        QString jobs;
        cups->run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &jobs);
        return jobs.trimmed();
    }
    // The jobs the scheduler has ended: printed, cancelled or aborted.
    int endedJobs() const
    {
        QString jobs;
        cups->run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")},
                  &jobs);
        return int(jobs.count(QLatin1Char('\n')));
    }
    void report(const char *what) const
    {
        std::cout << "[ figures  ] " << what << ": " << toMessage << " ms from the click to the message\n";
    }

    static inline std::unique_ptr<PrivateCups> cups;
    PrintServerProxy proxy{cups ? cups->socket() : QString()};
    QElapsedTimer clicked;
    qint64 toMessage = -1;
    const PrintAnswer prova{.printer = QString::fromLatin1(PrivateCups::kQueue)};
};

TEST_F(PrintWaitTest, APrintServerSilentAfterTheQueueQuestionIsToldWithinSeconds)
{
    Watched window;
    fake.onModal([&](QDialog *dialog) {
        // The dialog is open: the server answered so far, and now stops,
        // also on the connections already open.
        proxy.silence();
        clicked.start();
        answerPrintDialog(dialog, prova);
    });
    EXPECT_FALSE(print(smallList(), &window));
    report("silent after the queue question");

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    EXPECT_LT(toMessage, 10000);
    EXPECT_TRUE(window.waitCursor);
    EXPECT_GT(window.paints, 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(500)); // no worker left waiting
    proxy.speak();
    EXPECT_EQ(unfinishedJobs(), QString());
}

TEST_F(PrintWaitTest, APrintServerSilentRightAfterTheQueueQuestionIsToldWithoutADialog)
{
    // The worker's question is the first connection; Qt's own, on the
    // window's thread, the second: there the server hangs.
    Watched window;
    proxy.silenceFromConnection(2);
    clicked.start();
    EXPECT_FALSE(print(smallList(), &window));
    report("silent right after the queue question");

    EXPECT_TRUE(fake.modalsShown.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    EXPECT_LT(toMessage, 10000);
    EXPECT_TRUE(window.waitCursor);
    EXPECT_GT(window.paints, 2);
}

TEST_F(PrintWaitTest, APrintServerSilentDuringTheDocumentIsToldAndTheJobCancelled)
{
    Watched window;
    const int jobsBefore = endedJobs();
    fake.onModal([&](QDialog *dialog) {
        // The job is created, then the server stops answering its document
        // halfway; it can still be reached on a new connection.
        proxy.silenceAfterBytes(12000);
        clicked.start();
        answerPrintDialog(dialog, prova);
    });
    EXPECT_FALSE(print(smallList(60), &window));
    report("silent during the document");

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    EXPECT_LT(toMessage, 10000);
    EXPECT_TRUE(window.waitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(unfinishedJobs(), QString());
    EXPECT_EQ(endedJobs(), jobsBefore + 1); // created, then cancelled
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(500));
}

TEST_F(PrintWaitTest, ThePreviewWithAPrintServerThatNeverAnswersIsToldWithinSeconds)
{
    Watched window;
    proxy.silence();
    clicked.start();
    EXPECT_FALSE(preview(smallList(), &window));
    report("preview, a print server that never answers");

    EXPECT_TRUE(fake.modalsShown.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPreviewError);
    EXPECT_LT(toMessage, 10000);
    EXPECT_TRUE(window.waitCursor);
    EXPECT_GT(window.paints, 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(500));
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
            return smallList();
        },
        nullptr);
    proxy.silence();
    bool clickedAgain = false;
    fake.onModal([&](QDialog *) {
        // The second click comes while the first waits on the print server.
        QTimer::singleShot(1000, &dialog, [&] {
            clickedAgain = true;
            dialog.btnStampa->click();
        });
        clicked.start();
        dialog.btnStampa->click();
    });
    fake.showModal(&dialog);
    EXPECT_TRUE(clickedAgain);
    EXPECT_EQ(prepared, 1);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    EXPECT_LT(toMessage, 10000);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(500));
}

TEST_F(PrintWaitTest, QtsOwnQuestionsToASilentPrintServerGiveUpWithinSeconds)
{
    // The printer Qt makes asks for the printers four times; each question
    // gives up, the first after a silence, the next ones at once but for the
    // second libcups waits for a server's go-ahead on every request.
    Watched window;
    proxy.silence();
    QElapsedTimer clock;
    clock.start();
    PrintServerWatch watch;
    {
        const QPrinter printer(QPrinter::HighResolution);
    }
    const qint64 waited = clock.elapsed();
    std::cout << "[ figures  ] Qt's printer with a silent print server: " << waited << " ms\n";
    EXPECT_TRUE(watch.silent());
    EXPECT_LT(waited, 10000);
    EXPECT_GT(window.paints, 2);
    watch.rearm();
    EXPECT_FALSE(watch.silent());
}

} // namespace
