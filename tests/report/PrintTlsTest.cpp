// A print server that requires encryption: the program's questions and jobs
// go over TLS after its 426, through the private scheduler that requires it,
// as `lp` does; a server that asks for encryption and cannot give it, or
// falls silent while switching, is a failure said as such, with nothing of
// the request sent in the clear again.

#include "report/ListReport.h"
#include "report/Pdf.h"
#include "report/PrintSystem.h"

#include "support/CustomerList.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/PrivateNetwork.h"
#include "support/PrivateTlsCups.h"
#include "support/SchedulingDelay.h"
#include "support/Timed.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

using namespace report;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

QByteArray listPdf(int customerCount)
{
    return pdfBytes(listReport(QStringLiteral("Riepilogo Clienti"), customers(customerCount)));
}

PrintQueue prova()
{
    PrintQueue queue;
    queue.name = PrivateTlsCups::kQueue;
    return queue;
}

// CUPS_ENCRYPTION as a test sets it, and as it was after.
class EncryptionSetting {
public:
    explicit EncryptionSetting(const QByteArray &value)
        : m_had(qEnvironmentVariableIsSet("CUPS_ENCRYPTION")), m_before(qgetenv("CUPS_ENCRYPTION"))
    {
        if (value.isEmpty())
            qunsetenv("CUPS_ENCRYPTION");
        else
            qputenv("CUPS_ENCRYPTION", value);
    }
    ~EncryptionSetting()
    {
        if (m_had)
            qputenv("CUPS_ENCRYPTION", m_before);
        else
            qunsetenv("CUPS_ENCRYPTION");
    }
    EncryptionSetting(const EncryptionSetting &) = delete;
    EncryptionSetting &operator=(const EncryptionSetting &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

struct Printed {
    JobOutcome outcome = JobOutcome::Unconfirmed;
    QString why;
    QString server; // what the user is told the job went to
};

Printed printOn(const PrintQueue &queue, const QByteArray &pdf)
{
    PrintJob job(queue, "Riepilogo Clienti", pdf, {});
    const JobOutcome outcome = job.run();
    return {outcome, job.why(), job.server()};
}

// Each setting is read anew on each worker, as the program's are.
TEST(PrintTlsTest, TheListTheDetailsAndAJobGoOverTlsAfter426AsLpDoesWhateverTheSetting)
{
    VELMORA_IN_PRIVATE_NETWORK();
    const PrivateTlsCups server;
    ASSERT_TRUE(server.running()) << server.why().toStdString();
    ASSERT_EQ(PrivateTlsCups::plainAnswer(), QByteArray("HTTP/1.1 426 Upgrade Required"));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Many pieces, so that the plain try is refused while its document goes.
    const QByteArray pdf = listPdf(3000);
    const QString document = work.filePath(QStringLiteral("riepilogo.pdf"));
    {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    }
    std::cout << "[ misura   ] documento di " << pdf.size() << " byte\n";
    for (const char *setting : {"", "Required", "Never"}) {
        SCOPED_TRACE(std::string("CUPS_ENCRYPTION=") + setting);
        const EncryptionSetting encryption(setting);
        QElapsedTimer clock;
        clock.start();
        QString said;
        EXPECT_TRUE(server.run(QStringLiteral("lp"),
                               {QStringLiteral("-d"), QString::fromLatin1(PrivateTlsCups::kQueue), QStringLiteral("-o"),
                                QStringLiteral("raw"), document},
                               &said))
            << said.toStdString();
        const qint64 lpTook = clock.elapsed();
        const qsizetype before = server.jobFiles().size();

        const auto [list, listTook] = timed<QueueList>([] { return listQueues(); });
        EXPECT_EQ(list.answer, PrintSystemAnswer::Answered);
        EXPECT_TRUE(std::any_of(list.queues.begin(), list.queues.end(),
                                [](const PrintQueue &q) { return q.name == PrivateTlsCups::kQueue; }));
        const auto [details, detailsTook] = timed<QueueDetails>([] { return queueDetails(prova()); });
        EXPECT_EQ(details.answer, PrintSystemAnswer::Answered);
        EXPECT_TRUE(details.known);
        const auto [printed, jobTook] = timed<Printed>([&pdf] { return printOn(prova(), pdf); });
        EXPECT_EQ(printed.outcome, JobOutcome::Printed) << printed.why.toStdString();

        // One job, the program's, whole: the refused plain try left none.
        const QStringList files = server.jobFiles();
        ASSERT_EQ(files.size(), before + 1);
        QFile received(files.constLast());
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        EXPECT_TRUE(received.readAll() == pdf);
        EXPECT_EQ(listPages(files.constLast()), listPages(document));
        std::cout << "[ misura   ] CUPS_ENCRYPTION=" << (*setting ? setting : "(nessuna)") << ": lp " << lpTook
                  << " ms; il programma: elenco " << listTook << " ms, dettagli " << detailsTook << " ms, stampa "
                  << jobTook << " ms\n";
    }
}

// A slow link in front of the scheduler that requires encryption: a relay
// passing each way at most `rate` bytes a second in small pieces, on the
// scheduler's own address (a name it takes in "Host"), port chosen by the kernel.
class SlowLink {
public:
    explicit SlowLink(qint64 rate) : m_rate(rate)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A small window: the program's bytes are taken at the link's pace, as
        // across a slow network, not all at once into the relay's buffer.
        const int window = 4096;
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr(PrivateTlsCups::kAddress);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
            ::close(m_listener);
            m_listener = -1;
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { accepting(); });
    }
    ~SlowLink()
    {
        if (m_listener < 0)
            return;
        ::shutdown(m_listener, SHUT_RDWR);
        {
            const std::lock_guard hold(m_lock);
            m_ending = true;
            for (const int fd : m_sockets)
                ::shutdown(fd, SHUT_RDWR);
        }
        m_thread.join();
        for (std::thread &way : m_ways)
            way.join();
        for (const int fd : m_sockets)
            ::close(fd);
        ::close(m_listener);
    }
    SlowLink(const SlowLink &) = delete;
    SlowLink &operator=(const SlowLink &) = delete;

    bool listening() const { return m_listener >= 0; }
    QByteArray name() const { return PrivateTlsCups::kAddress + QByteArray(":") + QByteArray::number(m_port); }

private:
    void accepting()
    {
        for (;;) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(PrivateTlsCups::kPort);
            ::inet_pton(AF_INET, PrivateTlsCups::kAddress, &address.sin_addr);
            const bool connected = ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
            const std::lock_guard hold(m_lock);
            m_sockets.push_back(client);
            m_sockets.push_back(server);
            if (m_ending || !connected) {
                ::shutdown(client, SHUT_RDWR);
                continue;
            }
            m_ways.emplace_back([this, client, server] { pass(client, server); });
            m_ways.emplace_back([this, client, server] { pass(server, client); });
        }
    }

    // 1 KB at a time, each when the rate allows it.
    void pass(int from, int to) const
    {
        char piece[1024];
        ssize_t got;
        while ((got = ::recv(from, piece, sizeof piece, 0)) > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(got * 1000000 / m_rate));
            if (::send(to, piece, size_t(got), MSG_NOSIGNAL) != got)
                break;
        }
        ::shutdown(to, SHUT_WR);
    }

    qint64 m_rate;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    bool m_ending = false;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_ways;
};

// Over TLS the traffic watch reads the kernel's counters of encrypted bytes:
// a job far longer than the silence limit, slow but moving, prints whole.
TEST(PrintTlsTest, AJobOverTlsThroughASlowLinkIsWaitedForWhileItMoves)
{
    VELMORA_IN_PRIVATE_NETWORK();
    const PrivateTlsCups server;
    ASSERT_TRUE(server.running()) << server.why().toStdString();
    const SlowLink link(40 * 1024);
    ASSERT_TRUE(link.listening());
    PrivateCups::useServer(link.name());
    constexpr milliseconds kSilence{500};
    setPrintLimits({.silence = kSilence});
    const QByteArray pdf = listPdf(3000);
    const auto [list, listTook] = timed<QueueList>([] { return listQueues(); });
    EXPECT_EQ(list.answer, PrintSystemAnswer::Answered);
    EXPECT_FALSE(list.queues.empty());
    const auto [printed, took] = timed<Printed>([&pdf] { return printOn(prova(), pdf); });
    setPrintLimits({});
    EXPECT_EQ(printed.outcome, JobOutcome::Printed) << printed.why.toStdString();
    EXPECT_GT(took, 4 * kSilence.count()) << "the link was not slow";
    ASSERT_EQ(server.jobFiles().size(), 1);
    QFile received(server.jobFiles().constFirst());
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_TRUE(received.readAll() == pdf);
    std::cout << "[ misura   ] a 40 KB/s: elenco " << listTook << " ms, stampa di " << pdf.size() << " byte " << took
              << " ms\n";
}

// A print server that asks for encryption (426 to every request) and then
// cannot give it, as `how` says; over TCP on the loopback address, port
// chosen by the kernel.
class RefusingServer {
public:
    enum class Upgrade {
        Closes,      // the connection closes at the request to switch
        Declines,    // "200 OK" to it, and no switch
        NoTls,       // "101 Switching Protocols", then plain text
        CutsHands,   // "101", then the connection closes amid the handshake
        Unanswered,  // the request to switch is never answered
        SilentAt101, // "101", then nothing more
        Gone,        // no connection taken after the first: the print server went away after its 426
    };

    explicit RefusingServer(Upgrade how) : m_how(how)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
            ::close(m_listener);
            m_listener = -1;
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { accepting(); });
    }
    ~RefusingServer()
    {
        if (m_listener < 0)
            return;
        ::shutdown(m_listener, SHUT_RDWR);
        {
            const std::lock_guard hold(m_lock);
            m_ending = true;
            for (const int fd : m_clients)
                ::shutdown(fd, SHUT_RDWR);
        }
        m_thread.join();
        for (std::thread &client : m_serving)
            client.join();
        ::close(m_listener);
    }
    RefusingServer(const RefusingServer &) = delete;
    RefusingServer &operator=(const RefusingServer &) = delete;

    bool listening() const { return m_listener >= 0; }
    QByteArray name() const { return "127.0.0.1:" + QByteArray::number(m_port); }
    int posts() const { return m_posts; }
    int upgradesAsked() const { return m_upgrades; }

private:
    void accepting()
    {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            const std::lock_guard hold(m_lock);
            if (m_ending) {
                ::close(fd);
                return;
            }
            // Gone before the first connection is answered: a connection the
            // client makes on hearing the 426 is refused, never taken and then
            // reset, however the threads here are scheduled.
            if (m_how == Upgrade::Gone)
                ::shutdown(m_listener, SHUT_RDWR);
            m_clients.push_back(fd);
            m_serving.emplace_back([this, fd] { serve(fd); });
            if (m_how == Upgrade::Gone)
                return;
        }
    }

    static bool say(int fd, const char *text) { return ::send(fd, text, std::strlen(text), MSG_NOSIGNAL) > 0; }

    void serve(int fd)
    {
        QByteArray got;
        char piece[16384];
        for (;;) {
            qsizetype end;
            while ((end = got.indexOf("\r\n\r\n")) < 0) {
                const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
                if (n <= 0)
                    return;
                got.append(piece, n);
            }
            const QByteArray head = got.left(end);
            got.remove(0, end + 4);
            if (head.startsWith("OPTIONS")) {
                ++m_upgrades;
                upgrade(fd);
                return;
            }
            ++m_posts;
            if (!say(fd, "HTTP/1.1 426 Upgrade Required\r\nConnection: Upgrade\r\n"
                         "Upgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\nContent-Length: 0\r\n\r\n"))
                return;
            // The body of the refused request is read and thrown away.
            const qsizetype at = head.toLower().indexOf("content-length:");
            qint64 left = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            left -= std::min<qint64>(left, got.size());
            got.clear();
            while (left > 0) {
                const ssize_t n = ::recv(fd, piece, size_t(std::min<qint64>(left, sizeof piece)), 0);
                if (n <= 0)
                    return;
                left -= n;
            }
        }
    }

    void upgrade(int fd)
    {
        static const char switching[] =
            "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nUpgrade: TLS/1.2\r\n\r\n";
        char piece[4096];
        switch (m_how) {
        case Upgrade::Closes:
        case Upgrade::Gone:
            break;
        case Upgrade::Declines:
            say(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
            break;
        case Upgrade::NoTls:
            say(fd, switching);
            say(fd, "Questo server non parla TLS.\r\n");
            break;
        case Upgrade::CutsHands:
            say(fd, switching);
            ::recv(fd, piece, sizeof piece, 0); // the client's hello
            break;
        case Upgrade::SilentAt101:
            say(fd, switching);
            [[fallthrough]];
        case Upgrade::Unanswered:
            while (::recv(fd, piece, sizeof piece, 0) > 0) {
            } // until the client or the test ends it
            break;
        }
        ::shutdown(fd, SHUT_RDWR);
    }

    Upgrade m_how;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    bool m_ending = false;
    std::vector<int> m_clients;
    std::vector<std::thread> m_serving;
    std::atomic<int> m_posts{0};
    std::atomic<int> m_upgrades{0};
};

class PrintTlsRefusedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
        m_server = qgetenv("CUPS_SERVER");
        setPrintLimits({.silence = kSilence});
    }
    void TearDown() override
    {
        setPrintLimits({});
        PrivateCups::useServer(m_hadServer ? m_server : QByteArray());
    }

    static constexpr milliseconds kSilence{600};
    // A few ticks, a connection, a thread joined.
    static constexpr milliseconds kMargin{400};
    OwnPrintSettings settings;
    bool m_hadServer = false;
    QByteArray m_server;
};

TEST_F(PrintTlsRefusedTest, AServerThatCannotEncryptAfter426IsAFailureNamingItWithNothingSentAgain)
{
    const QByteArray pdf = listPdf(300);
    const struct {
        const char *what;
        RefusingServer::Upgrade how;
    } cases[] = {
        {"closes", RefusingServer::Upgrade::Closes},
        {"declines", RefusingServer::Upgrade::Declines},
        {"speaks no TLS", RefusingServer::Upgrade::NoTls},
        {"cuts the handshake", RefusingServer::Upgrade::CutsHands},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const RefusingServer server(c.how);
        ASSERT_TRUE(server.listening());
        PrivateCups::useServer(server.name());
        SchedulingDelay delay;
        const auto [printed, took] = timed<Printed>([&pdf] { return printOn(prova(), pdf); });
        EXPECT_EQ(printed.outcome, JobOutcome::EncryptionFailed) << printed.why.toStdString();
        EXPECT_TRUE(printed.why.startsWith(QStringLiteral("the print server ") + QString::fromLatin1(server.name())))
            << printed.why.toStdString();
        EXPECT_EQ(printed.server, QString::fromLatin1(server.name())); // the server the user's message names
        EXPECT_LT(took, (kMargin + delay.allowance()).count()) << "said at once, not after a silence";
        // The refused plain request, once; the request to switch, once; nothing after.
        EXPECT_EQ(server.posts(), 1);
        EXPECT_EQ(server.upgradesAsked(), 1);

        const auto [list, listTook] = timed<QueueList>([] { return listQueues(); });
        EXPECT_EQ(list.answer, PrintSystemAnswer::Unreachable);
        EXPECT_TRUE(list.queues.empty());
        const auto [details, detailsTook] = timed<QueueDetails>([] { return queueDetails(prova()); });
        EXPECT_EQ(details.answer, PrintSystemAnswer::Unreachable);
        EXPECT_EQ(server.posts(), 3);
    }
}

// A print server gone after asking for encryption cannot be reached again:
// no fault of encryption, and nothing goes a second time on the refused
// connection.
TEST_F(PrintTlsRefusedTest, AServerGoneAfterItsRefusalCannotBeReachedAgainAndNothingGoesTwice)
{
    const RefusingServer server(RefusingServer::Upgrade::Gone);
    ASSERT_TRUE(server.listening());
    PrivateCups::useServer(server.name());
    const Printed printed = printOn(prova(), listPdf(3));
    EXPECT_EQ(printed.outcome, JobOutcome::Failed) << printed.why.toStdString();
    EXPECT_EQ(server.posts(), 1);
    EXPECT_EQ(server.upgradesAsked(), 0);
}

// The encryption the settings require is taken up under the same watch: a
// server that cannot give it fails the job so, before anything of it is sent.
TEST_F(PrintTlsRefusedTest, EncryptionTheSettingsRequireIsAFailureNamingAServerWithoutTls)
{
    const RefusingServer server(RefusingServer::Upgrade::Declines);
    ASSERT_TRUE(server.listening());
    PrivateCups::useServer(server.name());
    const EncryptionSetting encryption("Required");
    const auto [printed, took] = timed<Printed>([] { return printOn(prova(), listPdf(3)); });
    EXPECT_EQ(printed.outcome, JobOutcome::EncryptionFailed) << printed.why.toStdString();
    EXPECT_EQ(server.posts(), 0);
    EXPECT_EQ(server.upgradesAsked(), 1);
}

// While it switches, the server is judged by the silence rule, the TLS
// handshake too, where libcups waits without its ticks; an asker who stops
// ends the wait at once.
TEST_F(PrintTlsRefusedTest, AServerSilentWhileSwitchingIsSilentAfterTheLimitAndAStopEndsTheWait)
{
    const QByteArray pdf = listPdf(3);
    for (const RefusingServer::Upgrade how :
         {RefusingServer::Upgrade::Unanswered, RefusingServer::Upgrade::SilentAt101}) {
        SCOPED_TRACE(how == RefusingServer::Upgrade::Unanswered ? "unanswered" : "silent after 101");
        const RefusingServer server(how);
        ASSERT_TRUE(server.listening());
        PrivateCups::useServer(server.name());
        SchedulingDelay delay;
        const auto [printed, took] = timed<Printed>([&pdf] { return printOn(prova(), pdf); });
        EXPECT_EQ(printed.outcome, JobOutcome::Failed) << printed.why.toStdString();
        EXPECT_GE(took, kSilence.count());
        EXPECT_LT(took, (kSilence + kMargin + delay.allowance()).count());
        const auto [list, listTook] = timed<QueueList>([] { return listQueues(); });
        EXPECT_EQ(list.answer, PrintSystemAnswer::Silent);
        EXPECT_GE(listTook, kSilence.count());
        EXPECT_LT(listTook, (kSilence + kMargin + delay.allowance()).count());

        // The asker stops while the handshake waits, with the program's own limit.
        setPrintLimits({});
        LifeSign life;
        std::thread stopper([&] {
            while (server.upgradesAsked() < 3)
                std::this_thread::sleep_for(10ms);
            life.stop();
        });
        const auto [stoppedList, stoppedTook] = timed<QueueList>([&life] { return listQueues(life); });
        stopper.join();
        EXPECT_NE(stoppedList.answer, PrintSystemAnswer::Answered);
        EXPECT_LT(stoppedTook, (kMargin + delay.allowance()).count());
        setPrintLimits({.silence = kSilence});
    }
}

} // namespace
