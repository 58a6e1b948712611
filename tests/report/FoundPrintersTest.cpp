// Printers found on the network: a driverless printer announced by DNS-SD
// inside the test's own network is offered beside the scheduler's queue, its
// details answer and a job reaches it through the temporary queue the
// scheduler makes; without a DNS-SD daemon nothing is browsed and nothing
// waits, and one that is stopped holds neither the dialog nor its closing.
// The system's own clients (lpstat -e, lp) are measured beside the program
// under the same conditions.

#include "report/PrintSystem.h"
#include "report/PrinterDialog.h"
#include "report/Report.h"

#include "support/CustomerList.h"
#include "support/PdfTools.h"
#include "support/PrintAnswer.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateDnsSd.h"
#include "support/PrivateNetwork.h"
#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"

#include "ui/Wait.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <mutex>

using namespace report;

namespace {

const QString kSala = QString::fromLatin1(PrivateDnsSd::kPrinter);
const QString kProva = QString::fromLatin1(PrivateCups::kQueue);

// The browsing on a worker of its own, as the dialog runs it.
class Browse {
public:
    Browse()
        : m_worker([life = m_life, found = m_found] {
              return browseQueues(*life, [found](PrintQueue queue) {
                  const std::lock_guard hold(found->lock);
                  found->queues.push_back(std::move(queue));
              });
          })
    {}
    ~Browse() { m_life->stop(); }
    Browse(const Browse &) = delete;
    Browse &operator=(const Browse &) = delete;

    std::vector<PrintQueue> found() const
    {
        const std::lock_guard hold(m_found->lock);
        return m_found->queues;
    }
    bool hasFound(const QString &name, int limitMs = 20000) const
    {
        return QTest::qWaitFor(
            [&] {
                const std::vector<PrintQueue> now = found();
                return std::any_of(now.begin(), now.end(), [&](const PrintQueue &q) { return q.name == name; });
            },
            limitMs);
    }
    void stop() { m_life->stop(); }
    ui::Worker<PrintSystemAnswer> &worker() { return m_worker; }

private:
    struct Found {
        mutable std::mutex lock;
        std::vector<PrintQueue> queues;
    };
    std::shared_ptr<LifeSign> m_life = std::make_shared<LifeSign>();
    std::shared_ptr<Found> m_found = std::make_shared<Found>();
    ui::Worker<PrintSystemAnswer> m_worker;
};

QStringList names(const std::vector<PrintQueue> &queues)
{
    QStringList list;
    for (const PrintQueue &queue : queues)
        list << queue.label();
    return list;
}

// A system's own client, timed; its output and exit code.
struct ClientRun {
    bool ok = false;
    QString output;
    qint64 ms = 0;
};
ClientRun runClient(const QString &program, const QStringList &arguments)
{
    ClientRun run;
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(PrivateNetwork::findProgram(program), arguments);
    run.ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    run.ms = clock.elapsed();
    return run;
}

QByteArray sheet(const QString &text)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.drawText(QPointF(200, 400), text);
    painter.end();
    return pdf;
}

// The process of `program` that the network started.
qint64 processOf(const PrivateDnsSd &network, const QByteArray &program)
{
    for (const qint64 pid : network.pids()) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == program)
            return pid;
    }
    return 0;
}

class FoundPrintersTest : public VelmoraTest {
protected:
    // Inside the test's own network (VELMORA_IN_PRIVATE_NETWORK first).
    bool start(PrivateDnsSd::Responder responder = PrivateDnsSd::Responder::WithPrinter)
    {
        settings.emplace();
        network.emplace(responder);
        EXPECT_TRUE(network->running()) << network->why().toStdString();
        return network->running();
    }
    void TearDown() override
    {
        network.reset();
        settings.reset();
        VelmoraTest::TearDown();
    }

    std::optional<OwnPrintSettings> settings;
    std::optional<PrivateDnsSd> network;
};

TEST_F(FoundPrintersTest, TheAnnouncedPrinterIsFoundOnceBesideTheSchedulersQueueUntilTheAskerStops)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    SchedulingDelay delay;
    const QueueList queues = listQueues();
    ASSERT_EQ(queues.answer, PrintSystemAnswer::Answered);
    EXPECT_EQ(names(queues.queues), QStringList{kProva});

    QElapsedTimer clock;
    clock.start();
    Browse browse;
    ASSERT_TRUE(browse.hasFound(kSala)) << names(browse.found()).join(' ').toStdString();
    const qint64 foundAfter = clock.elapsed();
    const ClientRun lpstat = runClient(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    std::cout << "[ misura   ] trovata dal programma in " << foundAfter << " ms; lpstat -e in " << lpstat.ms
              << " ms: " << lpstat.output.split('\n').join(' ').toStdString() << "\n";
    // Several rounds of browsing go by: the printer is handed once, and the
    // scheduler's queue never.
    QTest::qWait(3000);
    EXPECT_FALSE(browse.worker().finished());
    const std::vector<PrintQueue> found = browse.found();
    ASSERT_EQ(names(found), QStringList{kSala});
    EXPECT_TRUE(found[0].deviceUri.startsWith("ipp")) << found[0].deviceUri.constData();
    // The scheduler's default stays the dialog's first choice.
    EXPECT_FALSE(found[0].isDefault);

    clock.restart();
    browse.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browse.worker().finished(); }, 20000));
    const qint64 endedAfter = clock.elapsed();
    std::cout << "[ misura   ] la ricerca finisce " << endedAfter << " ms dopo lo stop\n";
    EXPECT_LT(endedAfter, 1000 + delay.allowanceMs());
    EXPECT_EQ(browse.worker().take(), PrintSystemAnswer::Answered);

    // A scheduler that cannot be asked for its queues hides no printer found.
    const QByteArray scheduler = qgetenv("CUPS_SERVER");
    PrivateCups::useServer(network->folder().toLocal8Bit() + "/nowhere.sock");
    Browse unasked;
    EXPECT_TRUE(unasked.hasFound(kSala)) << names(unasked.found()).join(' ').toStdString();
    unasked.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unasked.worker().finished(); }, 20000));
    PrivateCups::useServer(scheduler);
}

TEST_F(FoundPrintersTest, WithoutAResponderNothingIsBrowsedAndNothingWaits)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start(PrivateDnsSd::Responder::None));
    SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    LifeSign life;
    int found = 0;
    EXPECT_EQ(browseQueues(life, [&](const PrintQueue &) { ++found; }), PrintSystemAnswer::Unreachable);
    const qint64 took = clock.elapsed();
    EXPECT_EQ(found, 0);
    const ClientRun lpstat = runClient(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    std::cout << "[ misura   ] senza avahi-daemon: la ricerca finisce in " << took << " ms; lpstat -e in " << lpstat.ms
              << " ms: " << lpstat.output.toStdString() << "\n";
    EXPECT_LT(took, 100 + delay.allowanceMs());
}

TEST_F(FoundPrintersTest, AFoundPrinterAnswersAndPrintsThroughTheQueueTheSchedulerMakesAndMakesAgain)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    ASSERT_TRUE(havePdfTools()) << "pdftotext (poppler-utils) is not installed";
    std::optional<PrintQueue> sala;
    {
        Browse browse;
        ASSERT_TRUE(browse.hasFound(kSala));
        sala = browse.found().front();
    }

    // The dialog asks for the details when the printer is chosen, and Stampa
    // may send the job at once: both make or find the same queue.
    QElapsedTimer clock;
    clock.start();
    ui::Worker<QueueDetails> asking([queue = *sala] { return queueDetails(queue); });
    PrintJob job(*sala, "Foglio di prova", sheet(QStringLiteral("Dal programma alla sala")), {});
    EXPECT_EQ(job.run(), JobOutcome::Printed) << job.why().toStdString();
    const qint64 programMs = clock.elapsed();
    const std::optional<QueueDetails> details = asking.wait();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->answer, PrintSystemAnswer::Answered);
    EXPECT_TRUE(details->known);
    ASSERT_TRUE(network->waitForPrinted(1)) << "the printer received nothing";
    EXPECT_TRUE(pdfText(network->printedFiles().value(0)).contains(QStringLiteral("Dal programma alla sala")));
    QString made;
    ASSERT_TRUE(network->cups().run(QStringLiteral("lpstat"), {QStringLiteral("-v")}, &made));
    EXPECT_EQ(made.count(QStringLiteral("device for %1:").arg(kSala)), 1) << made.toStdString();

    // Now a queue of the scheduler: listed as one, and no longer handed as found.
    const QueueList queues = listQueues();
    const auto listed =
        std::find_if(queues.queues.begin(), queues.queues.end(), [](const PrintQueue &q) { return q.name == kSala; });
    ASSERT_NE(listed, queues.queues.end()) << names(queues.queues).join(' ').toStdString();
    {
        Browse again;
        QTest::qWait(3000);
        EXPECT_TRUE(again.found().empty()) << names(again.found()).join(' ').toStdString();
    }
    // A temporary queue, which the scheduler removes once unused for a
    // while: listed with its printer's device, so that a job to it makes it
    // again where it is gone. (Removing it by hand, lpadmin -x, stops the
    // scheduler.)
    EXPECT_FALSE(listed->deviceUri.isEmpty());
    PrintJob again(*listed, "Foglio di prova", sheet(QStringLiteral("Di nuovo alla sala")), {});
    EXPECT_EQ(again.run(), JobOutcome::Printed) << again.why().toStdString();

    // The same printer through the system's own client, for comparison.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QFile file(work.filePath(QStringLiteral("foglio.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(sheet(QStringLiteral("Da lp alla sala"))) > 0);
    file.close();
    const ClientRun lp = runClient(QStringLiteral("lp"), {QStringLiteral("-d"), kSala, file.fileName()});
    EXPECT_TRUE(lp.ok) << lp.output.toStdString();
    std::cout << "[ misura   ] lavoro alla stampante trovata: programma " << programMs << " ms (stampato), lp " << lp.ms
              << " ms (\"" << lp.output.toStdString() << "\")\n";
}

TEST_F(FoundPrintersTest, APrinterThatDoesNotAnswerTheSchedulerIsSilentAndItsJobFailsWithNoJobLeft)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    std::optional<PrintQueue> sala;
    {
        Browse browse;
        ASSERT_TRUE(browse.hasFound(kSala));
        sala = browse.found().front();
    }
    const qint64 printer = processOf(*network, "ippeveprinter");
    ASSERT_GT(printer, 0);
    ASSERT_EQ(::kill(pid_t(printer), SIGSTOP), 0);
    // The scheduler answers all along; the queue it makes stays stopped.
    setPrintLimits({.silence = std::chrono::milliseconds(2000)});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(queueDetails(*sala).answer, PrintSystemAnswer::Silent);
    PrintJob job(*sala, "Foglio di prova", sheet(QStringLiteral("Mai stampato")), {});
    EXPECT_EQ(job.run(), JobOutcome::Failed) << job.why().toStdString();
    const qint64 took = clock.elapsed();
    setPrintLimits({});
    ::kill(pid_t(printer), SIGCONT);
    EXPECT_GE(took, 4000);
    EXPECT_LT(took, 20000);
    std::cout << "[ misura   ] stampante che non risponde: dettagli e lavoro in " << took
              << " ms: " << job.why().toStdString() << "\n";
    QString queued;
    ASSERT_TRUE(network->cups().run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &queued));
    EXPECT_TRUE(queued.trimmed().isEmpty()) << queued.toStdString();
}

TEST_F(FoundPrintersTest, AStoppedResponderHoldsNeitherTheDialogNorItsClosing)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    const qint64 avahi = processOf(*network, "avahi-daemon");
    ASSERT_GT(avahi, 0);
    SchedulingDelay delay;
    const int workersBefore = ui::workersAtWork();
    ASSERT_EQ(::kill(pid_t(avahi), SIGSTOP), 0);

    QElapsedTimer clock;
    clock.start();
    auto dialog = std::make_unique<PrinterDialog>(QStringLiteral("Riepilogo"), 1);
    dialog->show();
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers->findText(kProva) >= 0; }, 20000));
    const qint64 listedAfter = clock.elapsed();
    clock.restart();
    dialog->reject();
    dialog.reset();
    const qint64 closedAfter = clock.elapsed();
    EXPECT_LT(listedAfter, 1000 + delay.allowanceMs());
    EXPECT_LT(closedAfter, 100 + delay.allowanceMs());

    // The browsing it left behind ends on its own once the daemon answers again.
    clock.restart();
    ::kill(pid_t(avahi), SIGCONT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::workersAtWork() <= workersBefore; }, 30000));
    std::cout << "[ misura   ] avahi-daemon fermo: la finestra elenca Prova in " << listedAfter << " ms, si chiude in "
              << closedAfter << " ms; la ricerca lasciata finisce " << clock.elapsed() << " ms dopo la ripresa\n";
}

TEST_F(FoundPrintersTest, TheFoundPrinterChosenInThePrintDialogPrintsTheDocument)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    ASSERT_TRUE(havePdfTools()) << "pdftotext (poppler-utils) is not installed";
    QString status;
    fake.onModal([&](QDialog *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printers->findText(kSala) >= 0; }, 20000));
        waitForPrinters(dialog);
        QStringList rows;
        for (int i = 0; i < printers->count(); ++i)
            rows << printers->itemText(i);
        EXPECT_EQ(rows, (QStringList{kProva, kSala, kPrintToFile}));
        answerPrintDialog(dialog, {.printer = kSala});
        status = dialog->findChild<QLabel *>(QStringLiteral("lblStato"))->text();
    });
    EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo"), customers(3))));
    EXPECT_TRUE(fake.messages.empty()) << fake.lastMessage().toStdString();
    EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    ASSERT_TRUE(network->waitForPrinted(1)) << "the printer received nothing";
    EXPECT_TRUE(pdfText(network->printedFiles().value(0)).contains(QStringLiteral("Cliente 003")));
}

// The system's own client with the DNS-SD daemon stopped, for comparison
// (it waits for the bus's own limit): run by hand, not by the suite.
TEST_F(FoundPrintersTest, DISABLED_LpstatWithAStoppedResponder)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    const qint64 avahi = processOf(*network, "avahi-daemon");
    ASSERT_GT(avahi, 0);
    ASSERT_EQ(::kill(pid_t(avahi), SIGSTOP), 0);
    const ClientRun lpstat = runClient(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    ::kill(pid_t(avahi), SIGCONT);
    std::cout << "[ misura   ] lpstat -e con avahi-daemon fermo: " << lpstat.ms
              << " ms: " << lpstat.output.split('\n').join(' ').toStdString() << "\n";
}

// The system's own client to the printer found while it does not answer
// the scheduler, for comparison: run by hand, not by the suite.
TEST_F(FoundPrintersTest, DISABLED_LpToAPrinterThatDoesNotAnswerTheScheduler)
{
    VELMORA_IN_PRIVATE_NETWORK();
    ASSERT_TRUE(start());
    const qint64 printer = processOf(*network, "ippeveprinter");
    ASSERT_GT(printer, 0);
    ASSERT_EQ(::kill(pid_t(printer), SIGSTOP), 0);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QFile file(work.filePath(QStringLiteral("foglio.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(sheet(QStringLiteral("Da lp"))) > 0);
    file.close();
    const ClientRun lp = runClient(QStringLiteral("lp"), {QStringLiteral("-d"), kSala, file.fileName()});
    ::kill(pid_t(printer), SIGCONT);
    QString queued;
    network->cups().run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &queued);
    std::cout << "[ misura   ] lp alla stampante che non risponde: " << lp.ms << " ms, \"" << lp.output.toStdString()
              << "\"; in coda: \"" << queued.trimmed().toStdString() << "\"\n";
}

} // namespace
