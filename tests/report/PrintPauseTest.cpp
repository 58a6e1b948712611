// A print system that pauses, reads slowly or refuses a cancel: the job is
// waited for while anything moves, and what is told is what the print
// system did. The scheduler is paused for real (SIGSTOP, SIGCONT).

#include "report/ListReport.h"
#include "report/Pdf.h"
#include "report/PrintSystem.h"
#include "ui/Wait.h"

#include "support/CustomerList.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/Timed.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

using namespace report;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

using Clock = std::chrono::steady_clock;

QByteArray listPdf(int customerCount)
{
    return pdfBytes(listReport(QStringLiteral("Riepilogo Clienti"), customers(customerCount)));
}

PrintQueue prova()
{
    PrintQueue queue;
    queue.name = PrivateCups::kQueue;
    return queue;
}

// The scheduler paused for the test's step, and running again after it whatever happens.
class Paused {
public:
    explicit Paused(const PrivateCups &cups) : m_cups(cups) { m_paused = m_cups.pause(); }
    ~Paused() { resume(); }
    Paused(const Paused &) = delete;
    Paused &operator=(const Paused &) = delete;
    bool paused() const { return m_paused; }
    void resume()
    {
        if (std::exchange(m_paused, false))
            m_cups.resume();
    }

private:
    const PrivateCups &m_cups;
    bool m_paused = false;
};

class PrintPauseTest : public RelayedPrintSystem {
protected:
    void SetUp() override
    {
        RelayedPrintSystem::SetUp();
        if (!ready())
            return;
        jobsBefore = cups->jobs();
    }
    void TearDown() override
    {
        if (cups) {
            cups->resume();
            cups->run(QStringLiteral("cancel"), {QStringLiteral("-a")});
            cups->waitForJobs();
        }
        RelayedPrintSystem::TearDown();
    }
    int newJob() const
    {
        const std::vector<int> now = cups->jobs();
        return now.size() > jobsBefore.size() ? now.back() : 0;
    }
    size_t newJobs() const { return cups->jobs().size() - jobsBefore.size(); }
    QByteArray stateOf(int job) const { return cups->jobAttribute(job, "job-state"); }
    void holdQueue() const { cups->run(QStringLiteral("cupsdisable"), {QString::fromLatin1(PrivateCups::kQueue)}); }

    std::vector<int> jobsBefore;
};

// The scheduler paused as "Stampa" is pressed, straight on its own socket.
struct Pause {
    const char *what;
    milliseconds silence; // the program's limit
    milliseconds pause;   // how long the scheduler stays paused
    int customers;        // the document: small enough for the socket to hold, or not
    bool annulla;         // pressed during the pause
    JobOutcome outcome;
    const char *jobState; // of the job once the scheduler runs again ("" none)
};

TEST_F(PrintPauseTest, APausedSchedulerIsWaitedForAndWhatItDoesWithTheJobIsTold)
{
    PrivateCups::useServer(cups->socket().toLocal8Bit());
    const std::vector<Pause> cases{
        // At the program's own limit.
        {"paused 5 s", PrintLimits{}.silence, 5s, 30, false, JobOutcome::Printed, "completed"},
        {"Annulla during a pause", PrintLimits{}.silence, 2s, 30, true, JobOutcome::Cancelled, "canceled"},
        // Paused past a shortened limit: the request went whole, so the job is the
        // print system's, and not confirmed; or it did not, and no job is left.
        {"paused past the limit, the request handed over whole", 1s, 4s, 30, false, JobOutcome::Unconfirmed,
         "completed"},
        {"paused past the limit, the request not whole", 1s, 4s, 6000, false, JobOutcome::Failed, ""},
    };
    for (const Pause &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cups->resetQueue());
        jobsBefore = cups->jobs();
        setPrintLimits({.silence = c.silence});
        if (c.annulla)
            holdQueue(); // the job waits, so that it is there to cancel
        const QByteArray pdf = listPdf(c.customers);
        PrintJob job(prova(), "Riepilogo Clienti", pdf, {});
        Paused paused(*cups);
        ASSERT_TRUE(paused.paused());
        const Clock::time_point start = Clock::now();
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        if (c.annulla) {
            while (job.sent() < job.total() && msSince(start) < 5000)
                QThread::msleep(5);
            job.cancel();
        }
        while (msSince(start) < c.pause.count() && !worker.finished())
            QThread::msleep(10);
        paused.resume();
        ASSERT_TRUE(worker.waitOffWindow(60s));
        const qint64 took = msSince(start);
        const JobOutcome outcome = *worker.take();
        std::cout << "[ figures  ] " << c.what << " (" << pdf.size() << " B): told after " << took << " ms\n";
        EXPECT_EQ(outcome, c.outcome) << job.why().toStdString() << "\nThe scheduler's log:\n"
                                      << cups->logTail().toStdString();
        if (c.outcome == JobOutcome::Printed) {
            EXPECT_GE(took, c.pause.count()); // waited for, not given up on
        }
        if (c.outcome == JobOutcome::Unconfirmed || c.outcome == JobOutcome::Failed) {
            // Said once the limit passed, without waiting for the pause to end.
            EXPECT_LT(took, 3 * c.silence.count() + 1000);
        }
        // The print system does with the request what the program said.
        if (*c.jobState) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return newJobs() == 1 && stateOf(newJob()) == c.jobState; }, 20000))
                << newJobs() << " jobs, " << stateOf(newJob()).toStdString();
            EXPECT_EQ(cups->document(newJob()), pdf);
        } else {
            EXPECT_TRUE(cups->waitForJobs());
            EXPECT_EQ(newJobs(), 0u);
        }
    }
}

// A print server that reads the request a little at a time, through the
// relay: on a local socket the unsent count moves with each piece it has
// taken whole, though it takes a few bytes at a time; over TCP its
// acknowledgements trickle in as it reads.
TEST_F(PrintPauseTest, AServerThatReadsAKilobyteASecondIsWaitedForAndPrintsOnce)
{
    const QByteArray pdf = listPdf(3);
    for (const auto &[what, link] :
         {std::pair{"a local socket", PrintServerProxy::Link::Local}, std::pair{"TCP", PrintServerProxy::Link::Tcp}}) {
        SCOPED_TRACE(what);
        jobsBefore = cups->jobs();
        PrintServerProxy relay(cups->socket(), link);
        ASSERT_TRUE(relay.listening());
        PrivateCups::useServer(relay.serverName());
        relay.setRate(1000);
        // Far less than the document takes: only what moves keeps it going.
        setPrintLimits({.silence = 3s});
        PrintJob job(prova(), "Scheda", pdf, {});
        const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
        std::cout << "[ figures  ] " << pdf.size() << " B at 1 KB/s over " << what << ": told after " << took
                  << " ms\n";
        EXPECT_EQ(outcome, JobOutcome::Printed) << job.why().toStdString();
        EXPECT_GE(took, pdf.size() - 2000); // it did go at the link's pace
        EXPECT_TRUE(cups->waitForJobs());
        ASSERT_EQ(newJobs(), 1u);
        EXPECT_EQ(cups->document(newJob()), pdf);
    }
}

// "Annulla" once the whole document went, and what the print system then
// does: cancels it, refuses to, or has printed it already.
TEST_F(PrintPauseTest, AnnullaAfterTheWholeDocumentSaysWhatThePrintSystemDid)
{
    struct Late {
        const char *what;
        bool held;          // the queue holds the job, so that it waits
        bool cancelRefused; // the print server refuses the Cancel-Job
        JobOutcome outcome;
        const char *state;
        int saidState = 0; // what the print system then says of the job, if not its own state
    };
    const std::vector<Late> cases{
        {"cancelled", true, false, JobOutcome::Cancelled, "canceled"},
        {"the cancel refused", true, true, JobOutcome::CancelRefused, "pending"},
        {"printed already", false, false, JobOutcome::Printed, "completed"},
        // Aborted by the print system meanwhile: it will not print, and nothing is left to cancel.
        {"aborted meanwhile", true, false, JobOutcome::Failed, "pending", 8},
    };
    setPrintLimits({.silence = 2s});
    for (const Late &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cups->resetQueue());
        jobsBefore = cups->jobs();
        if (c.held)
            holdQueue();
        PrintServerProxy relay(cups->socket());
        PrivateCups::useServer(relay.serverName());
        relay.loseFinalAnswer(); // the answer to the document is awaited while "Annulla" comes
        if (c.cancelRefused)
            relay.refuseOperation(0x0008);
        if (c.saidState)
            relay.rewriteJobState(c.saidState, "aborted-by-system");
        PrintJob job(prova(), "Scheda", listPdf(30), {});
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return newJobs() == 1 && (c.held || stateOf(newJob()) == "completed"); }, 10000));
        job.cancel();
        ASSERT_TRUE(worker.waitOffWindow(20s));
        EXPECT_EQ(worker.take(), c.outcome) << job.why().toStdString();
        EXPECT_EQ(stateOf(newJob()), c.state);
        EXPECT_FALSE(job.why().isEmpty());
    }
}

} // namespace
