// The print system's side of printing, on workers, against a private
// scheduler behind a relay that can be slow, fall silent at any step, lose an
// answer or change one. Limits are shortened, so that no test sits through
// real seconds but where it says so; each limit is asserted tightly.

#include "report/ListReport.h"
#include "report/Pdf.h"
#include "report/PrintSystem.h"
#include "ui/Wait.h"

#include "support/CallBackList.h"
#include "support/CustomerList.h"
#include "support/PrintServerProxy.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <memory>

using namespace report;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

using Clock = std::chrono::steady_clock;

constexpr milliseconds kSilence{500};
// How late a verdict may come after its limit: a few ticks, a connection, a
// cancelling on a server that answers.
constexpr milliseconds kMargin{400};

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Runs `work` on a worker, as the window does, and how long it took.
template <class Result>
std::pair<Result, qint64> timed(std::function<Result()> work)
{
    const Clock::time_point start = Clock::now();
    ui::Worker<Result> worker(std::move(work));
    EXPECT_TRUE(worker.waitOffWindow(120s)) << "the worker did not end";
    std::optional<Result> result = worker.take();
    return {result ? std::move(*result) : Result{}, msSince(start)};
}

QByteArray listPdf(int customerCount)
{
    return pdfBytes(listReport(QStringLiteral("Riepilogo Clienti"), customers(customerCount)));
}

PrintQueue queueNamed(const char *name)
{
    PrintQueue queue;
    queue.name = name;
    return queue;
}

PrintQueue prova() { return queueNamed(PrivateCups::kQueue); }

// IPP operations whose answers the relay changes.
constexpr int kCreateJob = 0x0005;
constexpr int kSendDocument = 0x0006;

class PrintJobTest : public RelayedPrintSystem {
protected:
    void SetUp() override
    {
        RelayedPrintSystem::SetUp();
        if (!ready())
            return;
        setPrintLimits({.silence = kSilence});
        jobsBefore = cups->jobs();
    }
    // The job the scheduler got since the test began (0: none).
    int newJob() const
    {
        const std::vector<int> now = cups->jobs();
        return now.size() > jobsBefore.size() ? now.back() : 0;
    }
    size_t newJobs() const { return cups->jobs().size() - jobsBefore.size(); }
    QByteArray stateOf(int job) const { return cups->jobAttribute(job, "job-state"); }

    std::vector<int> jobsBefore;
};

// --- Queues and their details ---

// A home folder of the test's own, with the user's saved printer settings.
class SavedSettings {
public:
    explicit SavedSettings(const QByteArray &lpoptions) : m_home(qgetenv("HOME"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral(".cups"));
        QFile file(m_dir.filePath(QStringLiteral(".cups/lpoptions")));
        if (file.open(QIODevice::WriteOnly))
            file.write(lpoptions);
        qputenv("HOME", m_dir.path().toLocal8Bit());
    }
    ~SavedSettings() { qputenv("HOME", m_home); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
};

QByteArray optionOf(const PrintQueue &queue, const char *name)
{
    for (const JobOption &option : queue.options)
        if (option.name == name)
            return option.value;
    return "(none)";
}

TEST_F(PrintJobTest, TheQueuesComeWithTheDefaultFirstAndTheInstancesWithTheirOwnOptions)
{
    ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), QStringLiteral("Altra"), QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")}));
    const SavedSettings saved("Dest Prova/bozza job-priority=10 copies=3 outputorder=reverse\n");
    const auto [list, took] = timed<QueueList>([] { return listQueues(); });
    EXPECT_EQ(list.answer, PrintSystemAnswer::Answered);
    QStringList labels;
    for (const PrintQueue &queue : list.queues)
        labels << queue.label();
    // The server's default first, though "Altra" comes first by name.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Prova"), QStringLiteral("Altra"), QStringLiteral("Prova/bozza")}));
    ASSERT_EQ(list.queues.size(), 3u);
    EXPECT_TRUE(list.queues[0].isDefault);
    EXPECT_FALSE(list.queues[1].isDefault || list.queues[2].isDefault);
    const PrintQueue &bozza = list.queues[2];
    EXPECT_EQ(bozza.name, "Prova");
    EXPECT_EQ(bozza.instance, "bozza");
    EXPECT_EQ(optionOf(bozza, "job-priority"), "10");
    EXPECT_EQ(optionOf(bozza, "copies"), "3"); // kept as saved; never sent
    EXPECT_EQ(optionOf(list.queues[0], "job-priority"), "50");
    for (const PrintQueue &queue : list.queues) // the printer's description is no option
        EXPECT_EQ(optionOf(queue, "printer-state"), "(none)") << queue.label().toStdString();
    EXPECT_EQ(proxy.connections(), 1); // all over the program's own connection

    // The user's default, an instance.
    {
        const SavedSettings ownDefault("Dest Prova/bozza job-priority=10\nDefault Prova/bozza\n");
        const QueueList mine = timed<QueueList>([] { return listQueues(); }).first;
        ASSERT_FALSE(mine.queues.empty());
        EXPECT_EQ(mine.queues[0].label(), QStringLiteral("Prova/bozza"));
        EXPECT_TRUE(mine.queues[0].isDefault);
    }
    cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("Altra")});

    // No queue at all is an answer; no print server there is not.
    ASSERT_TRUE(cups->removeQueues());
    const QueueList none = timed<QueueList>([] { return listQueues(); }).first;
    EXPECT_EQ(none.answer, PrintSystemAnswer::Answered);
    EXPECT_TRUE(none.queues.empty());
    ASSERT_TRUE(cups->resetQueue());
    PrivateCups::useServer(proxy.serverName() + ".spento");
    const auto [nowhere, toldIn] = timed<QueueList>([] { return listQueues(); });
    EXPECT_EQ(nowhere.answer, PrintSystemAnswer::Unreachable);
    EXPECT_LT(toldIn, 1000);
}

TEST_F(PrintJobTest, AQueuesDetailsSayWhetherItPrintsOnBothSidesAndInColour)
{
    QString whyNot;
    const bool converting = cups->addConvertingQueue(&whyNot);
    const QueueDetails raw = timed<QueueDetails>([] { return queueDetails(prova()); }).first;
    EXPECT_EQ(raw.answer, PrintSystemAnswer::Answered);
    EXPECT_TRUE(raw.known);
    EXPECT_FALSE(raw.twoSided);
    EXPECT_FALSE(raw.colour);
    const QueueDetails missing = timed<QueueDetails>([] { return queueDetails(queueNamed("Nessuna")); }).first;
    EXPECT_EQ(missing.answer, PrintSystemAnswer::Answered);
    EXPECT_FALSE(missing.known);
    if (!converting)
        GTEST_SKIP() << whyNot.toStdString();
    const QueueDetails pdf =
        timed<QueueDetails>([] { return queueDetails(queueNamed(PrivateCups::kConvertingQueue)); }).first;
    EXPECT_TRUE(pdf.known);
    EXPECT_TRUE(pdf.twoSided);
    EXPECT_TRUE(pdf.colour);
}

// --- A job ---

TEST_F(PrintJobTest, AJobPrintsTheWholeDocumentAndSaysSo)
{
    const QByteArray pdf = listPdf(300);
    PrintJob job(prova(), "Riepilogo Clienti", pdf, {{"media", "A4"}});
    const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
    EXPECT_EQ(outcome, JobOutcome::Printed) << job.why().toStdString();
    EXPECT_EQ(job.sent(), pdf.size());
    EXPECT_EQ(job.total(), pdf.size());
    const int id = newJob();
    ASSERT_GT(id, 0);
    EXPECT_EQ(cups->document(id), pdf);
    EXPECT_EQ(cups->jobAttribute(id, "job-name"), "Riepilogo Clienti");
    std::cout << "[ figures  ] a job of " << pdf.size() << " B: " << took << " ms\n";
}

TEST_F(PrintJobTest, AJobOnAnInstanceGoesToItsQueueWithTheInstancesOwnOptions)
{
    const SavedSettings saved("Dest Prova/bozza job-priority=10 number-up=2 copies=3 outputorder=reverse\n");
    const QueueList list = timed<QueueList>([] { return listQueues(); }).first;
    const auto bozza =
        std::find_if(list.queues.begin(), list.queues.end(), [](const PrintQueue &q) { return q.instance == "bozza"; });
    ASSERT_NE(bozza, list.queues.end());
    // The window's own choice wins over the instance's.
    PrintJob job(*bozza, "Scheda", listPdf(3), {{"number-up", "1"}});
    EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, JobOutcome::Printed) << job.why().toStdString();
    const int id = newJob();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(cups->jobAttribute(id, "job-printer-uri").endsWith("/printers/Prova"));
    EXPECT_EQ(cups->jobAttribute(id, "job-priority"), "10");
    EXPECT_EQ(cups->jobAttribute(id, "number-up"), "1");
    // The program makes the copies and the order itself.
    EXPECT_NE(cups->jobAttribute(id, "copies"), "3");
    EXPECT_EQ(cups->jobAttribute(id, "outputorder"), "");
}

// A server silent at one step, and what the program says, within the limit.
struct SilentStep {
    const char *step;
    std::function<void(PrintServerProxy &)> silence;
    std::function<std::pair<int, qint64>()> run; // the outcome as a number, and the time
    int expected;
};

TEST_F(PrintJobTest, AServerSilentAtAnyStepIsToldWithinTheLimit)
{
    const QByteArray pdf = listPdf(2000); // about 75 KB, more than the server takes before it falls silent
    const auto job = [&] {
        PrintJob printJob(prova(), "Riepilogo Clienti", pdf, {});
        const auto [outcome, took] = timed<JobOutcome>([&] { return printJob.run(); });
        return std::pair{int(outcome), took};
    };
    const std::vector<SilentStep> steps{
        {"the queue question", [](PrintServerProxy &p) { p.silence(); },
         [] {
             const auto [list, took] = timed<QueueList>([] { return listQueues(); });
             return std::pair{int(list.answer), took};
         },
         int(PrintSystemAnswer::Silent)},
        {"the queue's details", [](PrintServerProxy &p) { p.silence(); },
         [] {
             const auto [details, took] = timed<QueueDetails>([] { return queueDetails(prova()); });
             return std::pair{int(details.answer), took};
         },
         int(PrintSystemAnswer::Silent)},
        {"the job's creation", [](PrintServerProxy &p) { p.silence(); }, job, int(JobOutcome::Failed)},
        {"the middle of the document", [](PrintServerProxy &p) { p.silenceAfterBytes(60000); }, job,
         int(JobOutcome::Failed)},
    };
    for (const SilentStep &s : steps) {
        proxy.speak();
        s.silence(proxy);
        const auto [outcome, took] = s.run();
        std::cout << "[ figures  ] silent at " << s.step << ": told after " << took << " ms\n";
        EXPECT_EQ(outcome, s.expected) << s.step;
        EXPECT_GE(took, kSilence.count()) << s.step;
        EXPECT_LT(took, (kSilence + kMargin).count()) << s.step;
    }
    // The job silent in its document was cancelled over a new connection (the
    // one silent at its creation never reached the scheduler).
    proxy.speak();
    const int id = newJob();
    ASSERT_GT(id, 0);
    EXPECT_EQ(stateOf(id), "canceled");
    EXPECT_TRUE(cups->document(id).size() < pdf.size());
}

TEST_F(PrintJobTest, AServerThatNeverAnswersIsToldAtTheRealLimit)
{
    setPrintLimits({});
    proxy.silence();
    const auto [list, took] = timed<QueueList>([] { return listQueues(); });
    std::cout << "[ figures  ] the queue question, a server that never answers: " << took << " ms\n";
    EXPECT_EQ(list.answer, PrintSystemAnswer::Silent);
    EXPECT_GE(took, 3000);
    EXPECT_LT(took, 3000 + kMargin.count());
}

// A print server whose machine does not take connections at all: the
// connection waits its limit, not libcups's own.
TEST_F(PrintJobTest, AServerThatTakesNoConnectionIsToldWithinTheLimit)
{
    // A listening socket whose queue of connections is full: the kernel
    // drops what comes next, as a hung machine's does.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t size = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size), 0);
    std::vector<int> filling;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        filling.push_back(fd);
    }
    QThread::msleep(100);
    PrivateCups::useServer(QByteArrayLiteral("127.0.0.1:") + QByteArray::number(ntohs(address.sin_port)));
    const auto [list, took] = timed<QueueList>([] { return listQueues(); });
    const auto [outcome, jobTook] = timed<JobOutcome>([] { return PrintJob(prova(), "Scheda", "%PDF", {}).run(); });
    for (const int fd : filling)
        ::close(fd);
    ::close(listener);
    EXPECT_EQ(list.answer, PrintSystemAnswer::Unreachable);
    EXPECT_LT(took, (kSilence + kMargin).count());
    EXPECT_EQ(outcome, JobOutcome::Failed);
    EXPECT_LT(jobTook, (kSilence + kMargin).count());
}

// A slow server that keeps taking the document, and one that holds each
// answer a while: both print the whole document, on the same machine and
// across a network.
struct SlowServer {
    const char *what;
    PrintServerProxy::Link link;
    qint64 rate;
    milliseconds hold;
    int customers;
};

TEST_F(PrintJobTest, ASlowServerThatKeepsMovingPrintsTheWholeDocument)
{
    using Link = PrintServerProxy::Link;
    const std::vector<SlowServer> servers{
        {"40 KB/s", Link::Local, 40000, 0ms, 3000},
        {"40 KB/s over TCP", Link::Tcp, 40000, 0ms, 3000},
        {"a card at 50 KB/s, each answer held", Link::Local, 50000, 300ms, 3},
        {"a card at 50 KB/s over TCP, each answer held", Link::Tcp, 50000, 300ms, 3},
    };
    for (const SlowServer &server : servers) {
        PrintServerProxy relay(cups->socket(), server.link);
        ASSERT_TRUE(relay.listening());
        PrivateCups::useServer(relay.serverName());
        relay.setRate(server.rate);
        relay.holdAnswers(server.hold);
        const QByteArray pdf = listPdf(server.customers);
        PrintJob job(prova(), "Riepilogo Clienti", pdf, {});
        // What the window sees meanwhile: the progress, and a sign of life
        // never older than the limit.
        qint64 oldestSign = 0;
        std::vector<qint64> progress;
        const Clock::time_point start = Clock::now();
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        while (!worker.waitOffWindow(50ms)) {
            oldestSign = std::max<qint64>(
                oldestSign, std::chrono::duration_cast<milliseconds>(Clock::now() - job.lastSignOfLife()).count());
            progress.push_back(job.sent());
        }
        const qint64 took = msSince(start);
        std::cout << "[ figures  ] " << server.what << ", " << pdf.size() << " B: " << took
                  << " ms, sign of life at most " << oldestSign << " ms old\n";
        EXPECT_EQ(worker.take(), JobOutcome::Printed) << server.what << ": " << job.why().toStdString();
        // Slow indeed: for several limits, or through several held answers.
        EXPECT_GT(took, server.hold > 0ms ? 3 * server.hold.count() : 3 * kSilence.count()) << server.what;
        EXPECT_LT(oldestSign, kSilence.count()) << server.what;
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(job.sent(), pdf.size());
        const int id = newJob();
        ASSERT_GT(id, 0) << server.what;
        EXPECT_EQ(cups->document(id), pdf) << server.what;
        jobsBefore = cups->jobs();
    }
}

TEST_F(PrintJobTest, TheLongestPrintoutPrintsWholeAt30KBPerSecond)
{
    // The call-back list of 20,000 customers: 358 pages, about a megabyte, and
    // about 33 s at this rate; at the real limit.
    setPrintLimits({});
    proxy.setRate(30000);
    const QByteArray pdf =
        pdfBytes(listReport(QStringLiteral("Riepilogo Clienti da ricontattare"), callBackLines(20000)));
    PrintJob job(prova(), "Riepilogo Clienti da ricontattare", pdf, {});
    const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
    std::cout << "[ figures  ] the longest printout, " << pdf.size() << " B at 30 KB/s: " << took << " ms\n";
    EXPECT_EQ(outcome, JobOutcome::Printed) << job.why().toStdString();
    const int id = newJob();
    ASSERT_GT(id, 0);
    EXPECT_EQ(cups->document(id), pdf);
}

// --- The answer to the whole document lost ---

// A lost answer to the whole document, what happens meanwhile, and what the
// program says of it.
struct LostAnswer {
    const char *what;
    PrintServerProxy::Link link = PrintServerProxy::Link::Local;
    bool queueStopped = false;               // the job waits its turn, its document whole
    bool stateAnswered = true;               // the job's state can be asked
    void (PrintJob::*meanwhile)() = nullptr; // pressed while the answer is awaited
    JobOutcome outcome;
    const char *jobState;
};

TEST_F(PrintJobTest, ALostAnswerToTheWholeDocumentIsAskedAboutAndTheJobNotCancelled)
{
    using Link = PrintServerProxy::Link;
    const std::vector<LostAnswer> cases{
        {"completed", Link::Local, false, true, nullptr, JobOutcome::Printed, "completed"},
        {"completed, over TCP", Link::Tcp, false, true, nullptr, JobOutcome::Printed, "completed"},
        {"queued with its document", Link::Local, true, true, nullptr, JobOutcome::Printed, "pending"},
        {"its state not told either", Link::Local, false, false, nullptr, JobOutcome::Unconfirmed, "completed"},
        {"Annulla while awaited", Link::Local, true, true, &PrintJob::cancel, JobOutcome::Cancelled, "canceled"},
        {"abandoned while awaited", Link::Local, true, true, &PrintJob::abandon, JobOutcome::Unconfirmed, "pending"},
    };
    const QByteArray pdf = listPdf(300);
    for (const LostAnswer &c : cases) {
        ASSERT_TRUE(cups->resetQueue());
        jobsBefore = cups->jobs();
        if (c.queueStopped)
            cups->run(QStringLiteral("cupsdisable"), {QString::fromLatin1(PrivateCups::kQueue)});
        PrintServerProxy relay(cups->socket(), c.link);
        PrivateCups::useServer(relay.serverName());
        relay.loseFinalAnswer();
        if (!c.stateAnswered)
            relay.silenceFromConnection(2); // the job's connection answers, the next not
        PrintJob job(prova(), "Preventivo", pdf, {});
        const Clock::time_point start = Clock::now();
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        Clock::time_point pressed = start;
        if (c.meanwhile) {
            while (job.sent() < job.total() && !worker.finished())
                QThread::msleep(5);
            QThread::msleep(100);
            pressed = Clock::now();
            (job.*c.meanwhile)();
        }
        ASSERT_TRUE(worker.waitOffWindow(20s)) << c.what;
        const qint64 took = msSince(start);
        std::cout << "[ figures  ] the answer lost, " << c.what << ": told after " << took << " ms\n";
        EXPECT_EQ(relay.answersLost(), 1) << c.what;
        EXPECT_EQ(worker.take(), c.outcome) << c.what << ": " << job.why().toStdString();
        if (c.meanwhile) {
            EXPECT_LT(msSince(pressed), 300) << c.what;
        } else {
            EXPECT_GE(took, kSilence.count()) << c.what;
            EXPECT_LT(took, ((c.stateAnswered ? 1 : 2) * kSilence + kMargin).count()) << c.what;
        }
        const int id = newJob();
        relay.speak();
        if (!c.queueStopped) {
            EXPECT_TRUE(cups->waitForJobs());
        }
        EXPECT_EQ(stateOf(id), c.jobState) << c.what;
        EXPECT_EQ(cups->document(id), pdf) << c.what;
    }
    ASSERT_TRUE(cups->resetQueue());
}

// --- Refusals ---

// An answer the relay changes, and the outcome.
struct Refusal {
    const char *what;
    int operation;
    int status;
};

TEST_F(PrintJobTest, AJobThePrintSystemRefusesIsAFailureAndIsCancelled)
{
    // A real refusal: the queue does not let the test's user print.
    const QString user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QString::fromLatin1(PrivateCups::kQueue),
                                                      QStringLiteral("-u"), QStringLiteral("deny:") + user}));
    PrintJob denied(prova(), "Scheda", listPdf(3), {});
    const JobOutcome deniedOutcome = timed<JobOutcome>([&] { return denied.run(); }).first;
    cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QString::fromLatin1(PrivateCups::kQueue),
                                          QStringLiteral("-u"), QStringLiteral("allow:all")});
    EXPECT_EQ(deniedOutcome, JobOutcome::Failed);
    EXPECT_TRUE(denied.why().contains(QStringLiteral("0x04"))) << denied.why().toStdString(); // a client error
    EXPECT_EQ(newJobs(), 0u);

    // Answers changed on their way: a client error at the job's creation, and
    // to the whole document a client error and a server error.
    const std::vector<Refusal> refusals{
        {"creation forbidden", kCreateJob, 0x0401},
        {"document format not supported", kSendDocument, 0x040a},
        {"internal error of the server", kSendDocument, 0x0500},
    };
    for (const Refusal &refusal : refusals) {
        jobsBefore = cups->jobs();
        cups->run(QStringLiteral("cupsdisable"), {QString::fromLatin1(PrivateCups::kQueue)}); // jobs wait
        proxy.rewriteStatus(refusal.operation, refusal.status);
        PrintJob job(prova(), "Scheda", listPdf(3), {});
        const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
        EXPECT_EQ(outcome, JobOutcome::Failed) << refusal.what;
        EXPECT_LT(took, kSilence.count()) << refusal.what;
        if (refusal.operation == kSendDocument) { // made, then refused: cancelled
            EXPECT_EQ(stateOf(newJob()), "canceled") << refusal.what;
        }
        ASSERT_TRUE(cups->resetQueue());
    }
}

// --- "Annulla", and a window that no longer waits ---

// Waits for the moment a piece of the document has just gone, the socket
// full and the link slow: the next one would take most of a second.
void pressRightAfterAPiece(const PrintJob &job)
{
    QThread::msleep(1000);
    const qint64 sent = job.sent();
    const Clock::time_point start = Clock::now();
    while (job.sent() == sent && msSince(start) < 5000)
        QThread::msleep(2);
}

TEST_F(PrintJobTest, AnnullaStopsTheDocumentAndCancelsTheJob)
{
    // A local socket shows the server's reading piece by piece: a limit
    // longer than a piece takes at this rate.
    setPrintLimits({.silence = 2s});
    proxy.setRate(10000);
    const QByteArray pdf = listPdf(6000);
    PrintJob job(prova(), "Riepilogo Clienti", pdf, {});
    ui::Worker<JobOutcome> worker([&] { return job.run(); });
    pressRightAfterAPiece(job);
    ASSERT_FALSE(worker.finished());
    const Clock::time_point pressed = Clock::now();
    job.cancel();
    ASSERT_TRUE(worker.waitOffWindow(10s));
    const qint64 took = msSince(pressed);
    std::cout << "[ figures  ] \"Annulla\" to the job cancelled: " << took << " ms\n";
    EXPECT_EQ(worker.take(), JobOutcome::Cancelled) << job.why().toStdString();
    EXPECT_LT(took, 300);
    EXPECT_LT(job.sent(), pdf.size());
    EXPECT_EQ(stateOf(newJob()), "canceled");
}

TEST_F(PrintJobTest, AnAbandonedJobStopsSendingAtOnceAndIsCancelled)
{
    // A local socket shows the server's reading piece by piece: a limit
    // longer than a piece takes at this rate.
    setPrintLimits({.silence = 2s});
    proxy.setRate(10000);
    const QByteArray pdf = listPdf(6000);
    auto job = std::make_shared<PrintJob>(prova(), "Riepilogo Clienti", pdf, std::vector<JobOption>{});
    {
        ui::Worker<JobOutcome> worker([job] { return job->run(); });
        pressRightAfterAPiece(*job);
        ASSERT_FALSE(worker.finished());
        job->abandon();
    } // the window leaves the worker
    const Clock::time_point abandoned = Clock::now();
    while (ui::workersAtWork() > 0 && msSince(abandoned) < 10000)
        QThread::msleep(10);
    const qint64 took = msSince(abandoned);
    std::cout << "[ figures  ] abandoned to the worker's end: " << took << " ms\n";
    EXPECT_LT(took, 300);
    EXPECT_LT(job->sent(), pdf.size());
    EXPECT_EQ(stateOf(newJob()), "canceled");
}

} // namespace
