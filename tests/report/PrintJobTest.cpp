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
#include "support/IppMessage.h"
#include "support/PrintServerProxy.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/SchedulingDelay.h"
#include "support/Timed.h"
#include "support/VelmoraTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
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
constexpr int kPrintJob = 0x0002;
constexpr int kGetJobs = 0x000a;
constexpr int kGetPrinters = 0x4002;

// Whether a request asks for the jobs of its user alone ("my-jobs").
bool asksForTheUsersOwnJobs(const QByteArray &request)
{
    const Ipp message = ippMessageOf(request);
    ipp_attribute_t *mine = message ? ippFindAttribute(message.get(), "my-jobs", IPP_TAG_BOOLEAN) : nullptr;
    return mine && ippGetBoolean(mine, 0);
}

class PrintJobTest : public RelayedPrintSystem {
protected:
    void SetUp() override
    {
        RelayedPrintSystem::SetUp();
        if (!ready())
            return;
        setPrintLimits({.silence = kSilence});
        removeQueue(QString::fromLatin1(PrivateCups::kConvertingQueue)); // "Prova" alone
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
    // A queue more on the scheduler, printing into nothing.
    void addQueue(const QString &name) const
    {
        ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"),
                              {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                               QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")}));
    }
    void removeQueue(const QString &name) const { cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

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
    // An instance starts from its queue's saved options, and a later line wins.
    const SavedSettings saved("Dest Prova media=A5 number-up=2\n"
                              "Dest Prova/bozza job-priority=10 copies=3 outputorder=reverse number-up=4\n");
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
    EXPECT_EQ(optionOf(bozza, "media"), "A5");
    EXPECT_EQ(optionOf(bozza, "number-up"), "4");
    EXPECT_EQ(optionOf(list.queues[0], "number-up"), "2");
    // Only what the user saved: the printer's own defaults are no saved option.
    EXPECT_EQ(optionOf(list.queues[0], "job-priority"), "(none)");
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
    // A server that does not list the colour modes still says whether it prints in colour.
    proxy.hideAttribute("print-color-mode-supported");
    for (const auto &[name, colour] : {std::pair{PrivateCups::kQueue, false}, {PrivateCups::kConvertingQueue, true}}) {
        const QueueDetails details = timed<QueueDetails>([name] { return queueDetails(queueNamed(name)); }).first;
        EXPECT_TRUE(details.known) << name;
        EXPECT_EQ(details.colour, colour) << name;
    }
}

// A queue's details that never come whole are not known: never taken for a
// queue that is known and offers neither two sides nor colour.
TEST_F(PrintJobTest, AQueueWhoseDetailsFallSilentIsNeverTakenAsOfferingNothing)
{
    QString whyNot;
    // The converting queue offers both sides and colour, so that no default hides a fault.
    const PrintQueue queue = cups->addConvertingQueue(&whyNot) ? queueNamed(PrivateCups::kConvertingQueue) : prova();
    const std::vector<std::pair<const char *, std::function<void(PrintServerProxy &)>>> silences{
        {"before the answer", [](PrintServerProxy &p) { p.silence(); }},
        {"after the answer's head", [](PrintServerProxy &p) { p.silenceAnswerAfter(0); }},
        {"in the middle of the answer", [](PrintServerProxy &p) { p.silenceAnswerAfter(40); }},
    };
    for (const auto &[what, silence] : silences) {
        SCOPED_TRACE(what);
        proxy.speak();
        silence(proxy);
        const QueueDetails details = timed<QueueDetails>([&] { return queueDetails(queue); }).first;
        EXPECT_EQ(details.answer, PrintSystemAnswer::Silent);
        EXPECT_FALSE(details.known);
        EXPECT_FALSE(details.sidesDefault.has_value());
        EXPECT_FALSE(details.greyDefault.has_value());
    }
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
    // The page options the program applies to the pages itself are saved too.
    const SavedSettings saved("Dest Prova/bozza job-priority=10 number-up=2 copies=3 outputorder=reverse "
                              "job-password=1234 page-ranges=2 page-set=odd collate=false "
                              "multiple-document-handling=separate-documents-collated-copies "
                              "page-delivery=reverse-order\n");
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
    // A saved option of the request's own (operation) group goes with it too.
    const Ipp request = ippMessageOf(proxy.lastRequest(kPrintJob));
    ASSERT_TRUE(request);
    ipp_attribute_t *password = ippFindAttribute(request.get(), "job-password", IPP_TAG_ZERO);
    ASSERT_TRUE(password);
    EXPECT_EQ(ippGetGroupTag(password), IPP_TAG_OPERATION);
    // None of the page options goes with the request: the print system would
    // apply them a second time.
    for (const char *applied :
         {"page-ranges", "page-set", "outputorder", "collate", "multiple-document-handling", "page-delivery"})
        EXPECT_FALSE(ippFindAttribute(request.get(), applied, IPP_TAG_ZERO)) << applied;
    ipp_attribute_t *copies = ippFindAttribute(request.get(), "copies", IPP_TAG_ZERO);
    ASSERT_TRUE(copies);
    EXPECT_EQ(ippGetCount(copies), 1);
    EXPECT_EQ(ippGetInteger(copies, 0), 1);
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
    const SchedulingDelay delay;
    // About 210 KB: more than the server takes before it falls silent and its socket holds.
    const QByteArray pdf = listPdf(6000);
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
        EXPECT_LT(took, (kSilence + kMargin).count() + delay.allowanceMs()) << s.step;
    }
    // Neither job left anything on the print server: a request broken before
    // its end makes no job.
    proxy.speak();
    EXPECT_EQ(newJobs(), 0u);
}

TEST_F(PrintJobTest, AServerThatNeverAnswersIsToldAtTheRealLimit)
{
    const SchedulingDelay delay;
    setPrintLimits({});
    proxy.silence();
    const auto [list, took] = timed<QueueList>([] { return listQueues(); });
    std::cout << "[ figures  ] the queue question, a server that never answers: " << took << " ms\n";
    EXPECT_EQ(list.answer, PrintSystemAnswer::Silent);
    EXPECT_GE(took, 10000);
    EXPECT_LT(took, 10000 + kMargin.count() + delay.allowanceMs());
}

// A print server whose machine does not take connections at all: the
// connection waits its limit, not libcups's own.
TEST_F(PrintJobTest, AServerThatTakesNoConnectionIsToldWithinTheLimit)
{
    const SchedulingDelay delay;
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
    const auto [details, detailsTook] = timed<QueueDetails>([] { return queueDetails(prova()); });
    const auto [outcome, jobTook] = timed<JobOutcome>([] { return PrintJob(prova(), "Scheda", "%PDF", {}).run(); });
    for (const int fd : filling)
        ::close(fd);
    ::close(listener);
    EXPECT_EQ(list.answer, PrintSystemAnswer::Unreachable);
    EXPECT_LT(took, (kSilence + kMargin).count() + delay.allowanceMs());
    EXPECT_EQ(details.answer, PrintSystemAnswer::Unreachable);
    EXPECT_LT(detailsTook, (kSilence + kMargin).count() + delay.allowanceMs());
    EXPECT_EQ(outcome, JobOutcome::Failed);
    EXPECT_LT(jobTook, (kSilence + kMargin).count() + delay.allowanceMs());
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
    const SchedulingDelay delay;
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
        // Slow indeed: for several limits, or through a held answer.
        EXPECT_GT(took, server.hold > 0ms ? server.hold.count() : 3 * kSilence.count()) << server.what;
        EXPECT_LT(oldestSign, kSilence.count() + delay.allowanceMs()) << server.what;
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
        const SchedulingDelay delay;
        const Clock::time_point start = Clock::now();
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        Clock::time_point pressed = start;
        if (c.meanwhile) {
            // Pressed once the scheduler has the whole document and the relay holds its answer back.
            while (!(relay.answersLost() == 1 && newJobs() == 1) && !worker.finished() && msSince(start) < 20000)
                QThread::msleep(10);
            EXPECT_FALSE(worker.finished()) << c.what << ": ended before its answer was awaited";
            pressed = Clock::now();
            (job.*c.meanwhile)();
        }
        ASSERT_TRUE(worker.waitOffWindow(20s)) << c.what;
        const qint64 took = msSince(start);
        std::cout << "[ figures  ] the answer lost, " << c.what << ": told after " << took << " ms\n";
        EXPECT_EQ(relay.answersLost(), 1) << c.what;
        EXPECT_EQ(worker.take(), c.outcome) << c.what << ": " << job.why().toStdString();
        if (c.meanwhile) {
            EXPECT_LT(msSince(pressed), 300 + delay.allowanceMs()) << c.what;
        } else {
            EXPECT_GE(took, kSilence.count()) << c.what;
            EXPECT_LT(took, ((c.stateAnswered ? 1 : 2) * kSilence + kMargin).count() + delay.allowanceMs()) << c.what;
        }
        const int id = newJob();
        relay.speak();
        if (!c.queueStopped) {
            EXPECT_TRUE(cups->waitForJobs());
        }
        EXPECT_EQ(stateOf(id), c.jobState) << c.what;
        EXPECT_EQ(cups->document(id), pdf) << c.what;
        // The broken connection is closed before the print server is asked again.
        EXPECT_EQ(relay.mostConnectionsAtOnce(), 1) << c.what;
        if (c.stateAnswered && c.meanwhile != &PrintJob::abandon) { // an abandoned job is not asked about
            EXPECT_TRUE(asksForTheUsersOwnJobs(relay.lastRequest(kGetJobs))) << c.what;
        }
    }
    ASSERT_TRUE(cups->resetQueue());
}

// Another job of the program's on the queue never stands for this one, nor
// does the program take a job it was told of for one whose answer was lost.
TEST_F(PrintJobTest, AJobIsKnownByItsOwnIdentityAmongTheUsersOtherJobs)
{
    PrintJob held(prova(), "Scheda", listPdf(3), {{"job-hold-until", "indefinite"}});
    EXPECT_EQ(timed<JobOutcome>([&] { return held.run(); }).first, JobOutcome::Printed) << held.why().toStdString();
    EXPECT_EQ(stateOf(newJob()), "pending-held");
    proxy.loseFinalAnswer();
    PrintJob lost(prova(), "Scheda", listPdf(3), {});
    EXPECT_EQ(timed<JobOutcome>([&] { return lost.run(); }).first, JobOutcome::Printed) << lost.why().toStdString();
    EXPECT_EQ(proxy.answersLost(), 1);
    EXPECT_EQ(newJobs(), 2u);
    cups->run(QStringLiteral("cancel"), {QStringLiteral("-a")}); // the held job
    EXPECT_TRUE(cups->waitForJobs());
}

// A print server that asks who the user is once the document is under way
// gets it whole again on a connection made anew, and the job prints.
TEST_F(PrintJobTest, AJobWhosePrintServerFirstAsksWhoTheUserIsPrints)
{
    proxy.askWhoFirst();
    const QByteArray pdf = listPdf(12000); // more than a local socket holds
    PrintJob job(prova(), "Riepilogo Clienti", pdf, {});
    EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, JobOutcome::Printed) << job.why().toStdString();
    ASSERT_EQ(newJobs(), 1u);
    EXPECT_TRUE(cups->waitForJobs());
    EXPECT_EQ(cups->document(newJob()), pdf);
    EXPECT_EQ(cups->jobAttribute(newJob(), "document-format-supplied"), "application/pdf");
}

// A print server that asks for a password never gets a question on the
// terminal the program was started from, where the worker would wait for
// ever: the test runs again in a process whose terminal (a pseudo-terminal
// of the test's own) never answers.
TEST_F(PrintJobTest, APasswordThePrintServerAsksForIsNeverAskedOnTheTerminal)
{
    static constexpr char kChild[] = "VELMORA_SILENT_TERMINAL";
    if (!qEnvironmentVariableIsSet(kChild)) {
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(::grantpt(terminal), 0);
        ASSERT_EQ(::unlockpt(terminal), 0);
        const std::string side = ::ptsname(terminal);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setChildProcessModifier([&side] {
            ::setsid();
            const int fd = ::open(side.c_str(), O_RDWR); // the session's terminal from now on
            ::ioctl(fd, TIOCSCTTY, 0);
        });
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=PrintJobTest.APasswordThePrintServerAsksForIsNeverAskedOnTheTerminal")});
        const bool ended = child.waitForFinished(30000);
        if (!ended)
            child.kill();
        child.waitForFinished();
        ::close(terminal);
        const QByteArray out = child.readAllStandardOutput();
        EXPECT_TRUE(ended);
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test"))
            << out.toStdString() << child.readAllStandardError().toStdString();
        return;
    }
    proxy.askWhoFirst("Basic realm=\"CUPS\"");
    ui::Worker<QueueList> worker([] { return listQueues(); });
    ASSERT_TRUE(worker.waitOffWindow(5s));
    EXPECT_EQ(worker.take()->answer, PrintSystemAnswer::Answered); // refused, as without a password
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
    const SchedulingDelay delay;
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

    // Answers changed on their way, the job made all the same: client errors
    // and a server error.
    const std::vector<Refusal> refusals{
        {"forbidden", kPrintJob, 0x0401},
        {"document format not supported", kPrintJob, 0x040a},
        {"internal error of the server", kPrintJob, 0x0500},
    };
    for (const Refusal &refusal : refusals) {
        jobsBefore = cups->jobs();
        cups->run(QStringLiteral("cupsdisable"), {QString::fromLatin1(PrivateCups::kQueue)}); // jobs wait
        proxy.rewriteStatus(refusal.operation, refusal.status);
        PrintJob job(prova(), "Scheda", listPdf(3), {});
        const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
        EXPECT_EQ(outcome, JobOutcome::Failed) << refusal.what;
        EXPECT_LT(took, kSilence.count() + delay.allowanceMs()) << refusal.what;
        EXPECT_EQ(stateOf(newJob()), "canceled") << refusal.what; // made, then refused: not left behind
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

// "Annulla" while the document goes, at a link's pace: slow, where libcups
// waits on the socket between pieces, and fast, where it never waits and
// only the program's own look between pieces sees it.
struct PressedWhileSending {
    const char *what;
    qint64 rate;
    QByteArray pdf;
    std::function<void(const PrintJob &)> press; // returns at the moment to press
};

TEST_F(PrintJobTest, AnnullaStopsTheDocumentAndLeavesNoJob)
{
    const SchedulingDelay delay;
    // A local socket shows the server's reading piece by piece: a limit
    // longer than a piece takes at 10 KB/s.
    setPrintLimits({.silence = 2s});
    // Far more than the socket holds: at 2 MB/s still half a second to go.
    const QByteArray large = QByteArray("%PDF-1.4\n").leftJustified(2000000, ' ');
    const std::vector<PressedWhileSending> cases{
        {"at 10 KB/s", 10000, listPdf(6000), pressRightAfterAPiece},
        {"at 2 MB/s", 2000000, large,
         [](const PrintJob &job) {
             const Clock::time_point start = Clock::now();
             while (job.sent() < 600000 && msSince(start) < 10000)
                 QThread::yieldCurrentThread();
         }},
    };
    for (const PressedWhileSending &c : cases) {
        SCOPED_TRACE(c.what);
        proxy.setRate(c.rate);
        PrintJob job(prova(), "Riepilogo Clienti", c.pdf, {});
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        c.press(job);
        ASSERT_FALSE(worker.finished());
        const Clock::time_point pressed = Clock::now();
        job.cancel();
        ASSERT_TRUE(worker.waitOffWindow(10s));
        const qint64 took = msSince(pressed);
        std::cout << "[ figures  ] \"Annulla\" " << c.what << " to the job cancelled: " << took << " ms, " << job.sent()
                  << " B of " << c.pdf.size() << " sent\n";
        EXPECT_EQ(worker.take(), JobOutcome::Cancelled) << job.why().toStdString();
        EXPECT_LT(took, 300 + delay.allowanceMs());
        EXPECT_LT(job.sent(), c.pdf.size());
        EXPECT_EQ(newJobs(), 0u); // the request broken off made no job
    }
}

// The last bytes of a document are the kernel's before the document is
// judged whole: held in libcups's own buffer, they would be lost with the
// connection, and a request never whole would be said handed over.
TEST_F(PrintJobTest, ADocumentIsWholeOnlyOnceItsLastBytesLeftTheProgram)
{
    const SchedulingDelay delay;
    proxy.silence();
    // How much of a request the sockets take from the program while the server reads nothing.
    const QByteArray large = QByteArray("%PDF-1.4\n").leftJustified(900000, ' ');
    PrintJob measure(prova(), "Scheda", large, {});
    ASSERT_EQ(timed<JobOutcome>([&] { return measure.run(); }).first, JobOutcome::Failed);
    const qint64 taken = measure.sent();
    ASSERT_GT(taken, 0);
    ASSERT_LT(taken, large.size());
    // A document a little longer: all of it goes but its last few bytes.
    const QByteArray pdf = large.left(taken + 100);
    PrintJob job(prova(), "Scheda", pdf, {});
    const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
    std::cout << "[ figures  ] the sockets took " << taken << " B; the last 100 B held: told after " << took << " ms\n";
    EXPECT_EQ(outcome, JobOutcome::Failed) << job.why().toStdString();
    EXPECT_EQ(job.sent(), taken);
    EXPECT_LT(took, (kSilence + kMargin).count() + delay.allowanceMs());
    proxy.speak();
    EXPECT_EQ(newJobs(), 0u);
}

TEST_F(PrintJobTest, AnAbandonedJobStopsSendingAtOnceAndLeavesNoJob)
{
    const SchedulingDelay delay;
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
    EXPECT_LT(took, 300 + delay.allowanceMs());
    EXPECT_LT(job->sent(), pdf.size());
    EXPECT_EQ(newJobs(), 0u); // the request broken off made no job
}

} // namespace

namespace {

// --- Answers in pieces, and the print server's other faults ---

QStringList labelsOf(const QueueList &list)
{
    QStringList labels;
    for (const PrintQueue &queue : list.queues)
        labels << queue.label();
    return labels;
}

TEST_F(PrintJobTest, AnAnswerWhosePiecesComeApartIsReadWhole)
{
    // Gaps up to two thirds of the limit: never silence.
    setPrintLimits({.silence = 1500ms});
    const QByteArray card = listPdf(3);
    const QByteArray pages = listPdf(300);
    using Link = PrintServerProxy::Link;
    const std::vector<std::pair<milliseconds, Link>> gaps{
        {50ms, Link::Local}, {100ms, Link::Local}, {500ms, Link::Tcp}, {1000ms, Link::Local}};
    for (const auto &[gap, link] : gaps) {
        PrintServerProxy relay(cups->socket(), link);
        ASSERT_TRUE(relay.listening());
        PrivateCups::useServer(relay.serverName());
        relay.holdApart(gap);
        const std::string what = std::to_string(gap.count()) + " ms apart";
        const auto [list, took] = timed<QueueList>([] { return listQueues(); });
        EXPECT_EQ(list.answer, PrintSystemAnswer::Answered) << what;
        EXPECT_EQ(labelsOf(list), QStringList{QStringLiteral("Prova")}) << what;
        EXPECT_GE(took, 2 * gap.count()) << what; // the pieces did come apart
        const QueueDetails details = timed<QueueDetails>([] { return queueDetails(prova()); }).first;
        EXPECT_EQ(details.answer, PrintSystemAnswer::Answered) << what;
        EXPECT_TRUE(details.known) << what;
        for (const QByteArray *pdf : {&card, &pages}) {
            jobsBefore = cups->jobs();
            PrintJob job(prova(), "Scheda", *pdf, {});
            EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, JobOutcome::Printed)
                << what << ": " << job.why().toStdString();
            EXPECT_EQ(cups->document(newJob()), *pdf) << what;
        }
        std::cout << "[ figures  ] the list in pieces " << what << ": " << took << " ms\n";
    }
}

TEST_F(PrintJobTest, ASlowListIsListedWhateverItsLength)
{
    // At 2 KB/s the list takes longer than the limit, and never pauses that long.
    setPrintLimits({.silence = 200ms});
    QStringList expected{QStringLiteral("Prova")};
    for (int i = 1; i <= 10; ++i) {
        expected << QStringLiteral("Coda%1").arg(i, 2, 10, QLatin1Char('0'));
        addQueue(expected.last());
    }
    proxy.setRate(2000);
    LifeSign life;
    qint64 oldestSign = 0;
    const SchedulingDelay delay;
    const Clock::time_point start = Clock::now();
    ui::Worker<QueueList> worker([&] { return listQueues(life); });
    while (!worker.waitOffWindow(20ms))
        oldestSign = std::max<qint64>(oldestSign, msSince(life.lastSeen()));
    const qint64 took = msSince(start);
    const QueueList list = *worker.take();
    std::cout << "[ figures  ] the list at 2 KB/s: " << took << " ms, sign of life at most " << oldestSign
              << " ms old\n";
    for (const QString &queue : expected.mid(1))
        removeQueue(queue);
    EXPECT_EQ(list.answer, PrintSystemAnswer::Answered);
    QStringList labels = labelsOf(list);
    labels.sort();
    expected.sort();
    EXPECT_EQ(labels, expected);
    EXPECT_GT(took, 2 * 200);
    EXPECT_LT(oldestSign, 200 + delay.allowanceMs()); // the limit, and how late this machine runs the worker
}

// A question whose answer breaks off, or is refused for who asks.
TEST_F(PrintJobTest, AListThatBreaksOffIsNoAnswerAndAnAskForWhoIsAnsweredOnce)
{
    for (const int bodyBytes : {0, 20}) {
        proxy.speak();
        proxy.cutAnswer(kGetPrinters, bodyBytes);
        const QueueList cut = timed<QueueList>([] { return listQueues(); }).first;
        EXPECT_EQ(cut.answer, PrintSystemAnswer::Unreachable) << bodyBytes;
        EXPECT_TRUE(cut.queues.empty()) << bodyBytes;
    }
    // Asked who the user is, the program says it and asks again.
    proxy.speak();
    const int before = proxy.connections();
    proxy.askWhoFirst();
    const QueueList list = timed<QueueList>([] { return listQueues(); }).first;
    EXPECT_EQ(list.answer, PrintSystemAnswer::Answered);
    EXPECT_EQ(labelsOf(list), QStringList{QStringLiteral("Prova")});
    EXPECT_EQ(proxy.connections() - before, 2);
    proxy.askWhoFirst();
    PrintJob job(prova(), "Scheda", listPdf(3), {});
    EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, JobOutcome::Printed) << job.why().toStdString();
    EXPECT_EQ(newJobs(), 1u);

    // A print server that lets this user in under no name: said who once, then refused.
    proxy.speak();
    proxy.refuseEveryone();
    PrintJob refused(prova(), "Scheda", listPdf(3), {});
    ui::Worker<JobOutcome> worker([&] { return refused.run(); });
    ASSERT_TRUE(worker.waitOffWindow(20s)) << "asked again and again";
    EXPECT_EQ(*worker.take(), JobOutcome::Failed);
    EXPECT_TRUE(refused.why().contains(QStringLiteral("401"))) << refused.why().toStdString();
    EXPECT_EQ(newJobs(), 1u);
}

// The files the process holds open.
int openFiles() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

// Once the print server asked who the user is, the program's new connection
// replaces the old one and is watched as the old one was.
TEST_F(PrintJobTest, AConnectionMadeAgainForWhoAsksLeavesNoneOpenAndIsWatched)
{
    timed<QueueList>([] { return listQueues(); }); // whatever libcups opens once
    const int before = openFiles();
    proxy.askWhoFirst();
    EXPECT_EQ(timed<QueueList>([] { return listQueues(); }).first.answer, PrintSystemAnswer::Answered);
    // The relay closes its side once the program closed its own.
    const Clock::time_point start = Clock::now();
    while (openFiles() > before && msSince(start) < 2000)
        QThread::msleep(20);
    EXPECT_LE(openFiles(), before);

    // The server falls silent on the new connection: told within the limit.
    proxy.speak();
    proxy.askWhoFirst();
    proxy.silenceFromConnection(proxy.connections() + 2);
    const auto [list, took] = timed<QueueList>([] { return listQueues(); });
    EXPECT_EQ(list.answer, PrintSystemAnswer::Silent);
    EXPECT_LT(took, (kSilence + kMargin).count());
}

// A print server that asks who the user is, keeping the connection open
// or closing it after its 401: the program asks again on a new connection
// of its own, saying who the user is, and the job prints once.
TEST_F(PrintJobTest, AServerThatClosesTheConnectionOnIts401IsAskedAgainOnANewOne)
{
    const QByteArray card = listPdf(3);
    const QByteArray pages = listPdf(12000); // more than a local socket holds
    for (const bool close : {false, true}) {
        for (const QByteArray *pdf : {&card, &pages}) {
            SCOPED_TRACE(std::string(close ? "closed" : "kept open") + ", " + std::to_string(pdf->size()) + " B");
            jobsBefore = cups->jobs();
            proxy.speak();
            proxy.askWhoFirst("PeerCred", close);
            int before = proxy.connections();
            const QueueList list = timed<QueueList>([] { return listQueues(); }).first;
            EXPECT_EQ(list.answer, PrintSystemAnswer::Answered);
            EXPECT_EQ(labelsOf(list), QStringList{QStringLiteral("Prova")});
            EXPECT_EQ(proxy.connections() - before, 2);
            proxy.askWhoFirst("PeerCred", close);
            before = proxy.connections();
            PrintJob job(prova(), "Scheda", *pdf, {});
            EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, JobOutcome::Printed)
                << job.why().toStdString();
            EXPECT_EQ(proxy.connections() - before, 2);
            EXPECT_TRUE(cups->waitForJobs());
            ASSERT_EQ(newJobs(), 1u);
            EXPECT_EQ(cups->document(newJob()), *pdf);
        }
    }
}

// The list asks only for the names: the server's default and its queues
// come in answers of a few hundred bytes, not with every attribute of a queue.
TEST_F(PrintJobTest, TheListAsksOnlyForTheNames)
{
    constexpr int kGetDefault = 0x4001;
    for (const int operation : {kGetDefault, kGetPrinters}) {
        proxy.speak();
        proxy.cutAnswer(operation, 1000);
        const QueueList list = timed<QueueList>([] { return listQueues(); }).first;
        EXPECT_EQ(list.answer, PrintSystemAnswer::Answered) << operation;
        EXPECT_EQ(labelsOf(list), QStringList{QStringLiteral("Prova")}) << operation;
    }
}

TEST_F(PrintJobTest, AQuestionWhoseAskerStoppedEndsAtOnce)
{
    const SchedulingDelay delay;
    proxy.silence();
    for (const bool details : {false, true}) {
        LifeSign life;
        const Clock::time_point start = Clock::now();
        ui::Worker<int> worker(
            [&] { return details ? int(queueDetails(prova(), life).answer) : int(listQueues(life).answer); });
        QThread::msleep(100);
        life.stop();
        ASSERT_TRUE(worker.waitOffWindow(5s));
        EXPECT_LT(msSince(start), 100 + 150 + delay.allowanceMs()) << details;
        EXPECT_NE(*worker.take(), int(PrintSystemAnswer::Answered)) << details;
    }
}

// A job whose connection breaks, or is refused, at a point of the document.
struct BrokenJob {
    const char *what;
    std::function<void(PrintServerProxy &)> fault;
    JobOutcome outcome;
    bool jobMade; // the whole document reached the print server: the job exists, not cancelled
    // The document still going when the fault comes, and more of it than the sockets hold.
    int customers = 4000; // about 150 KB
    PrintServerProxy::Link link = PrintServerProxy::Link::Tcp;
};

TEST_F(PrintJobTest, AJobBrokenBeforeItsWholeDocumentLeavesNothingAndOneBrokenAfterIsAskedAbout)
{
    const SchedulingDelay delay;
    // Over TCP with a small window, as across a network. A refusal comes
    // while more is to go than the sockets hold (a local socket holds less):
    // heard at once, it ends the job long before the whole document could
    // have gone.
    using Link = PrintServerProxy::Link;
    const qint64 rate = 200000;
    const std::vector<BrokenJob> cases{
        // More than the local socket holds: never handed over whole.
        {"reset mid-document", [](PrintServerProxy &p) { p.resetAt(20000); }, JobOutcome::Failed, false, 6000,
         Link::Local},
        {"reset at the start", [](PrintServerProxy &p) { p.resetAt(0); }, JobOutcome::Failed, false, 6000, Link::Local},
        // More than the local socket holds: never handed over whole.
        {"silent mid-document", [](PrintServerProxy &p) { p.silenceAfterBytes(30000); }, JobOutcome::Failed, false,
         6000, Link::Local},
        {"HTTP 413 mid-document", [](PrintServerProxy &p) { p.refuseDocument(413, 20000); }, JobOutcome::Failed, false,
         12000, Link::Local},
        {"HTTP 400 mid-document", [](PrintServerProxy &p) { p.refuseDocument(400, 20000); }, JobOutcome::Failed, false,
         12000, Link::Local},
        {"HTTP 413 mid-document, the rest read and dropped",
         [](PrintServerProxy &p) { p.refuseDocument(413, 20000, true); }, JobOutcome::Failed, false, 12000,
         Link::Local},
        {"reset after the whole document", [](PrintServerProxy &p) { p.resetAt(-1); }, JobOutcome::Printed, true},
        // Not found at first: the print server makes the job once it has the whole document.
        {"reset after the whole document, taken in late", [](PrintServerProxy &p) { p.resetAt(-1, 300ms); },
         JobOutcome::Printed, true},
    };
    for (const BrokenJob &c : cases) {
        jobsBefore = cups->jobs();
        PrintServerProxy relay(cups->socket(), c.link);
        PrivateCups::useServer(relay.serverName());
        relay.setRate(rate);
        c.fault(relay);
        const QByteArray pdf = listPdf(c.customers);
        PrintJob job(prova(), "Riepilogo Clienti", pdf, {});
        const auto [outcome, took] = timed<JobOutcome>([&] { return job.run(); });
        std::cout << "[ figures  ] " << c.what << ": " << took << " ms, " << job.sent() << " B sent\n";
        EXPECT_EQ(outcome, c.outcome) << c.what << ": " << job.why().toStdString();
        relay.speak();
        EXPECT_TRUE(cups->waitForJobs()) << c.what;
        if (c.jobMade) {
            ASSERT_EQ(newJobs(), 1u) << c.what;
            EXPECT_EQ(stateOf(newJob()), "completed") << c.what;
            EXPECT_TRUE(job.why().startsWith(QStringLiteral("the connection broke after the whole document")))
                << c.what << ": " << job.why().toStdString();
            // Asked again at a pace while the job is not there yet, not in a rush of questions.
            EXPECT_LT(relay.connections(), 12) << c.what;
        } else {
            EXPECT_EQ(newJobs(), 0u) << c.what;
        }
        EXPECT_FALSE(job.why().isEmpty()) << c.what; // a failure always says why
        if (QByteArray(c.what).startsWith("HTTP")) { // heard at once, not after the whole document
            EXPECT_LT(job.sent(), pdf.size()) << c.what;
            EXPECT_LT(took, 1000 * pdf.size() / rate / 3 + delay.allowanceMs()) << c.what;
            EXPECT_TRUE(job.why().contains(QStringLiteral("HTTP 4"))) << c.what << ": " << job.why().toStdString();
        }
    }
}

// An interim "100 Continue" amid the document, or before the answer, is no
// answer: the document goes on, the answer is waited for, and the job
// prints once.
TEST_F(PrintJobTest, AnInterimContinueAmidTheDocumentIsNoAnswer)
{
    // More than the local socket holds: it comes while the document goes.
    const QByteArray pdf = listPdf(12000);
    for (const qint64 after : {qint64(20000), qint64(-1)}) {
        SCOPED_TRACE(after);
        jobsBefore = cups->jobs();
        PrintServerProxy relay(cups->socket(), PrintServerProxy::Link::Local);
        PrivateCups::useServer(relay.serverName());
        relay.setRate(200000);
        relay.continueAmid(after);
        PrintJob job(prova(), "Riepilogo Clienti", pdf, {});
        EXPECT_EQ(job.run(), JobOutcome::Printed) << job.why().toStdString();
        EXPECT_EQ(job.sent(), pdf.size());
        EXPECT_TRUE(cups->waitForJobs());
        ASSERT_EQ(newJobs(), 1u);
        EXPECT_EQ(cups->document(newJob()), pdf);
    }
}

// The answer to the whole document lost, and what the print system then
// says of the job.
struct Told {
    const char *what;
    int state;
    const char *reason;
    JobOutcome outcome;
};

TEST_F(PrintJobTest, ALostAnswerIsJudgedByTheJobsStateAsThePrintSystemTellsIt)
{
    const std::vector<Told> cases{
        {"still incoming", 3, "job-incoming", JobOutcome::Unconfirmed},
        {"held", 4, "job-hold-until-specified", JobOutcome::Unconfirmed},
        {"queued whole", 3, "none", JobOutcome::Printed},
        {"printing", 5, "job-printing", JobOutcome::Printed},
        {"canceled", 7, "job-canceled-by-user", JobOutcome::Failed},
        {"aborted", 8, "aborted-by-system", JobOutcome::Failed},
        {"completed", 9, "job-completed-successfully", JobOutcome::Printed},
    };
    const QByteArray pdf = listPdf(30);
    for (const Told &c : cases) {
        jobsBefore = cups->jobs();
        proxy.speak();
        proxy.loseFinalAnswer();
        proxy.rewriteJobState(c.state, c.reason);
        PrintJob job(prova(), "Scheda", pdf, {});
        EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, c.outcome)
            << c.what << ": " << job.why().toStdString();
        EXPECT_EQ(proxy.answersLost(), int(&c - cases.data()) + 1);
        // Never cancelled: it prints as the print system sees fit.
        EXPECT_TRUE(cups->waitForJobs()) << c.what;
        EXPECT_EQ(stateOf(newJob()), "completed") << c.what;
    }
}

// An answer to the document that names no job says nothing of it: the job
// is looked for by its own identity, and what the print system says of it is told.
TEST_F(PrintJobTest, AnAnswerThatNamesNoJobIsJudgedByTheJobsState)
{
    const std::vector<Told> cases{
        {"queued whole", 3, "none", JobOutcome::Printed},
        {"canceled", 7, "job-canceled-by-user", JobOutcome::Failed},
        {"held", 4, "job-hold-until-specified", JobOutcome::Unconfirmed},
    };
    for (const Told &c : cases) {
        SCOPED_TRACE(c.what);
        jobsBefore = cups->jobs();
        proxy.speak();
        proxy.hideAttribute("job-id", kPrintJob);
        proxy.rewriteJobState(c.state, c.reason);
        PrintJob job(prova(), "Scheda", listPdf(3), {});
        EXPECT_EQ(timed<JobOutcome>([&] { return job.run(); }).first, c.outcome) << job.why().toStdString();
        EXPECT_TRUE(job.why().contains(QStringLiteral("named no job"))) << job.why().toStdString();
        EXPECT_TRUE(asksForTheUsersOwnJobs(proxy.lastRequest(kGetJobs)));
        EXPECT_TRUE(cups->waitForJobs());
        EXPECT_EQ(newJobs(), 1u); // never cancelled, never sent again
    }
}

TEST_F(PrintJobTest, AnnullaIsSaidDoneOnlyWhenThePrintSystemSaysSo)
{
    setPrintLimits({.silence = 2s}); // the answer awaited while "Annulla" comes
    const QByteArray pdf = listPdf(30);
    const QString queue = QString::fromLatin1(PrivateCups::kQueue);
    // Pressed while the server is silent at the start, before the request
    // was handed over whole (more than the socket holds): nothing was made.
    {
        proxy.silence();
        PrintJob job(prova(), "Scheda", listPdf(6000), {});
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        QThread::msleep(100);
        job.cancel();
        ASSERT_TRUE(worker.waitOffWindow(5s));
        EXPECT_EQ(worker.take(), JobOutcome::Cancelled) << job.why().toStdString();
        proxy.speak();
        EXPECT_EQ(newJobs(), 0u);
    }
    // Pressed after the whole document, its answer lost: the job printed
    // already, the cancel refused, or the job cancelled.
    struct Late {
        const char *what;
        bool printedFirst;
        bool cancelLost;
        JobOutcome outcome;
        const char *state;
    };
    const std::vector<Late> cases{
        {"printed before Annulla", true, false, JobOutcome::Printed, "completed"},
        {"the cancel lost", false, true, JobOutcome::Unconfirmed, "pending"},
        {"cancelled", false, false, JobOutcome::Cancelled, "canceled"},
    };
    for (const Late &c : cases) {
        ASSERT_TRUE(cups->resetQueue());
        jobsBefore = cups->jobs();
        if (!c.printedFirst)
            cups->run(QStringLiteral("cupsdisable"), {queue});
        PrintServerProxy relay(cups->socket());
        PrivateCups::useServer(relay.serverName());
        relay.loseFinalAnswer();
        if (c.cancelLost) // the job's connection and the question of its state answered, then silence
            relay.silenceFromConnection(3);
        PrintJob job(prova(), "Scheda", pdf, {});
        ui::Worker<JobOutcome> worker([&] { return job.run(); });
        const Clock::time_point start = Clock::now();
        while (!(newJobs() == 1 && (!c.printedFirst || stateOf(newJob()) == "completed")) && msSince(start) < 5000)
            QThread::msleep(10);
        job.cancel();
        ASSERT_TRUE(worker.waitOffWindow(10s)) << c.what;
        EXPECT_EQ(worker.take(), c.outcome) << c.what << ": " << job.why().toStdString();
        if (c.outcome == JobOutcome::Unconfirmed) {
            EXPECT_TRUE(job.why().contains(QStringLiteral("not cancelled")))
                << c.what << ": " << job.why().toStdString();
        }
        relay.speak();
        EXPECT_EQ(stateOf(newJob()), c.state) << c.what;
    }
    ASSERT_TRUE(cups->resetQueue());
}

// --- The user's saved settings and the queue's own defaults ---

struct DefaultNamed {
    const char *what;
    const char *lpdest;
    const char *printer;
    QString first;
};

TEST_F(PrintJobTest, TheSavedSettingsAndTheEnvironmentNameTheDefaultAndTheQueueTellsItsOwn)
{
    const SchedulingDelay delay;
    // A fifo where the user's settings belong is not waited on.
    {
        const QByteArray home = qgetenv("HOME");
        QTemporaryDir fifoHome;
        ASSERT_TRUE(QDir(fifoHome.path()).mkpath(QStringLiteral(".cups")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifoHome.filePath(QStringLiteral(".cups/lpoptions"))).constData(), 0600),
                  0);
        qputenv("HOME", fifoHome.path().toLocal8Bit());
        const auto [list, took] = timed<QueueList>([] { return listQueues(); });
        qputenv("HOME", home);
        EXPECT_EQ(labelsOf(list), QStringList{QStringLiteral("Prova")});
        EXPECT_LT(took, 1000 + delay.allowanceMs());
    }
    // Nothing is left open by a list with saved settings, asked again after
    // the server asked who the user is, or by a job.
    {
        const SavedSettings saved("Dest Prova media=A5\n");
        const int open = openFiles();
        for (int i = 0; i < 3; ++i) {
            proxy.askWhoFirst(); // a connection made again
            EXPECT_EQ(timed<QueueList>([] { return listQueues(); }).first.answer, PrintSystemAnswer::Answered);
            PrintJob job(prova(), "Scheda", "%PDF", {});
            timed<JobOutcome>([&] { return job.run(); });
        }
        // The relay, in this process too, closes its side once it saw the program's closed.
        const Clock::time_point start = Clock::now();
        while (openFiles() > open && msSince(start) < 2000)
            QThread::msleep(20);
        EXPECT_LE(openFiles(), open);
    }
    addQueue(QStringLiteral("Altra"));
    ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Altra")}));
    // The system's file names Altra, the user's Prova: the user's wins.
    QTemporaryDir serverRoot;
    QFile system(serverRoot.filePath(QStringLiteral("lpoptions")));
    ASSERT_TRUE(system.open(QIODevice::WriteOnly));
    system.write("Default Altra\nDest Prova media=A5\n");
    system.close();
    qputenv("CUPS_SERVERROOT", serverRoot.path().toLocal8Bit());
    const SavedSettings saved("Default Prova\nDest Prova sides=two-sided-short-edge\n");
    const std::vector<DefaultNamed> cases{
        {"the saved settings", nullptr, nullptr, QStringLiteral("Prova")},
        {"LPDEST", "Altra", "Prova", QStringLiteral("Altra")},
        {"PRINTER", nullptr, "Altra", QStringLiteral("Altra")},
        {"PRINTER lp", nullptr, "lp", QStringLiteral("Prova")},
        {"a queue that is gone", "Nessuna", nullptr, QStringLiteral("Prova")},
    };
    for (const DefaultNamed &c : cases) {
        for (const auto &[name, value] : {std::pair{"LPDEST", c.lpdest}, std::pair{"PRINTER", c.printer}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        const QueueList list = timed<QueueList>([] { return listQueues(); }).first;
        ASSERT_EQ(list.queues.size(), 2u) << c.what;
        EXPECT_EQ(list.queues[0].label(), c.first) << c.what;
        EXPECT_TRUE(list.queues[0].isDefault) << c.what;
        EXPECT_FALSE(list.queues[1].isDefault) << c.what;
        const PrintQueue &provaQueue = list.queues[0].name == "Prova" ? list.queues[0] : list.queues[1];
        EXPECT_EQ(optionOf(provaQueue, "sides"), "two-sided-short-edge") << c.what;
        EXPECT_EQ(optionOf(provaQueue, "media"), "A5") << c.what; // the system's, kept under the user's
    }
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    qunsetenv("CUPS_SERVERROOT");
    removeQueue(QStringLiteral("Altra"));

    // The queue's own defaults.
    struct Own {
        const char *sides;
        const char *ink;
        std::optional<Sides> sidesDefault;
        std::optional<bool> grey;
    };
    const std::vector<Own> own{
        {"two-sided-long-edge", "monochrome", Sides::LongEdge, true},
        {"two-sided-short-edge", "color", Sides::ShortEdge, false},
        {"one-sided", "process-monochrome", Sides::One, true},
    };
    for (const Own &o : own) {
        ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"),
                              {QStringLiteral("-p"), QStringLiteral("Prova"), QStringLiteral("-o"),
                               QStringLiteral("sides-default=") + QLatin1String(o.sides), QStringLiteral("-o"),
                               QStringLiteral("print-color-mode-default=") + QLatin1String(o.ink)}));
        const QueueDetails details = timed<QueueDetails>([] { return queueDetails(prova()); }).first;
        EXPECT_EQ(details.sidesDefault, o.sidesDefault) << o.sides;
        EXPECT_EQ(details.greyDefault, o.grey) << o.ink;
    }
}

// A test run killed leaves no scheduler behind: the test binary runs itself
// as a child that starts one and is killed.
TEST(PrivateCupsTest, ASchedulerDiesWithTheRunThatStartedIt)
{
    if (qEnvironmentVariableIsSet("VELMORA_CUPS_CHILD")) {
        PrivateCups child;
        std::cout << "cupsd " << child.pid() << std::endl;
        QThread::sleep(60);
        return;
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_CUPS_CHILD"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PrivateCupsTest.ASchedulerDiesWithTheRunThatStartedIt")});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray said;
    qint64 pid = 0;
    const Clock::time_point start = Clock::now();
    while (pid == 0 && msSince(start) < 30000 && run.state() == QProcess::Running) {
        run.waitForReadyRead(100);
        said += run.readAllStandardOutput();
        const qsizetype at = said.indexOf("cupsd ");
        if (at >= 0 && said.indexOf('\n', at) > 0)
            pid = said.mid(at + 6, said.indexOf('\n', at) - at - 6).trimmed().toLongLong();
    }
    if (pid <= 0) {
        run.kill();
        run.waitForFinished();
        GTEST_SKIP() << "no private print system: " << said.toStdString();
    }
    ASSERT_EQ(::kill(pid_t(pid), 0), 0);
    ::kill(pid_t(run.processId()), SIGKILL);
    run.waitForFinished();
    const Clock::time_point killed = Clock::now();
    while (::kill(pid_t(pid), 0) == 0 && msSince(killed) < 5000)
        QThread::msleep(20);
    EXPECT_NE(::kill(pid_t(pid), 0), 0) << "the scheduler " << pid << " outlived the run";
}

} // namespace
