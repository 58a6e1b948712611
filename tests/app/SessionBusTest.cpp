// A session bus or an accessibility bus that takes the connection and never
// answers does not hold the start: Qt's accessibility, which asks them while
// the first window is shown, is kept from it, and the login window shows as
// without that bus; one that holds the start all the same is named.

#include "ui/SessionBus.h"
#include "support/FakeBus.h"
#include "support/Listening.h"
#include "support/PrivateX.h"
#include "support/Processes.h"
#include "support/ProgramEnd.h"
#include "support/SchedulingDelay.h"
#include "support/ScreenEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A session bus of the test's own (dbus-daemon) on a socket file it names.
class PrivateBus {
public:
    explicit PrivateBus(const QString &socket)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        endsWithTheTest(m_daemon);
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                QStringLiteral("--address=unix:path=") + socket});
        for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(50);
        m_running = QFileInfo::exists(socket);
    }
    ~PrivateBus()
    {
        if (m_daemon.state() != QProcess::NotRunning)
            ::kill(pid_t(m_daemon.processId()), SIGCONT);
        stopProcess(m_daemon);
    }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    bool running() const { return m_running; }
    // Stopped as by a debugger or a suspended session: its socket still takes connections.
    void stop() { ::kill(pid_t(m_daemon.processId()), SIGSTOP); }

private:
    QProcess m_daemon;
    bool m_running = false;
};

// A bus that answers the client's first question in two pieces, `pause` apart.
class SlowBus {
public:
    SlowBus(const QString &socket, std::chrono::milliseconds pause)
    {
        m_listening.local(QFile::encodeName(socket), false);
        m_thread = std::thread([this, pause] {
            const int client = ::accept(m_listening.fd(), nullptr, nullptr);
            if (client < 0)
                return;
            char question[16];
            [[maybe_unused]] auto n = ::read(client, question, sizeof question);
            std::this_thread::sleep_for(pause);
            n = ::write(client, "REJECTED ", 9);
            std::this_thread::sleep_for(pause);
            n = ::write(client, "EXTERNAL\r\n", 10);
            ::close(client);
        });
    }
    ~SlowBus()
    {
        ::shutdown(m_listening.fd(), SHUT_RDWR);
        m_thread.join();
    }
    SlowBus(const SlowBus &) = delete;
    SlowBus &operator=(const SlowBus &) = delete;

private:
    Listening m_listening;
    std::thread m_thread;
};

// A bus that answers the first client's first question, then takes every
// connection and says nothing more: it falls silent between the program's
// question and Qt's.
class BusFallingSilent {
public:
    explicit BusFallingSilent(const QString &socket)
    {
        m_listening.local(QFile::encodeName(socket), false);
        m_thread = std::thread([this] {
            for (int client; (client = ::accept(m_listening.fd(), nullptr, nullptr)) >= 0;) {
                m_clients.push_back(client);
                if (m_clients.size() == 1) {
                    char question[16];
                    [[maybe_unused]] auto n = ::read(client, question, sizeof question);
                    n = ::write(client, "REJECTED EXTERNAL\r\n", 19);
                }
            }
        });
    }
    ~BusFallingSilent()
    {
        ::shutdown(m_listening.fd(), SHUT_RDWR);
        m_thread.join();
        for (const int client : m_clients)
            ::close(client);
    }
    BusFallingSilent(const BusFallingSilent &) = delete;
    BusFallingSilent &operator=(const BusFallingSilent &) = delete;

private:
    Listening m_listening;
    std::vector<int> m_clients;
    std::thread m_thread;
};

// A bus whose queue of connections is full (a daemon busy elsewhere): the
// test's own connections fill it. With `drain`, it takes them all after that
// pause, reads each one's first line and closes it, refusing the client.
class FullQueue {
public:
    FullQueue(const QString &socket, std::optional<std::chrono::milliseconds> drain)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        std::memcpy(where.sun_path, path.constData(), std::size_t(path.size()));
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 || ::listen(m_fd, 0) != 0)
            return;
        for (int i = 0; i < 16; ++i) {
            const int filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            m_fillers.push_back(filler);
            if (::connect(filler, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0) {
                m_full = errno == EAGAIN;
                break;
            }
        }
        if (!drain)
            return;
        m_thread = std::thread([this, pause = *drain] {
            std::this_thread::sleep_for(pause);
            for (const int filler : m_fillers)
                ::close(filler);
            m_fillers.clear();
            for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0;) {
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 2000) > 0) {
                    char line[64];
                    [[maybe_unused]] const auto n = ::read(client, line, sizeof line);
                }
                ::close(client);
            }
        });
    }
    ~FullQueue()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        for (const int filler : m_fillers)
            ::close(filler);
        ::close(m_fd);
    }
    FullQueue(const FullQueue &) = delete;
    FullQueue &operator=(const FullQueue &) = delete;
    bool full() const { return m_full; }

private:
    int m_fd = -1;
    bool m_full = false;
    std::vector<int> m_fillers;
    std::thread m_thread;
};

// Sets the process's bus settings for one case and puts them back.
class BusSettings {
public:
    BusSettings(const QByteArray &address, const QByteArray &runtime)
        : m_address(qgetenv("DBUS_SESSION_BUS_ADDRESS")), m_runtime(qgetenv("XDG_RUNTIME_DIR"))
    {
        set("DBUS_SESSION_BUS_ADDRESS", address);
        set("XDG_RUNTIME_DIR", runtime);
    }
    ~BusSettings()
    {
        set("DBUS_SESSION_BUS_ADDRESS", m_address);
        set("XDG_RUNTIME_DIR", m_runtime);
    }
    BusSettings(const BusSettings &) = delete;
    BusSettings &operator=(const BusSettings &) = delete;

private:
    static void set(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_address, m_runtime;
};

const char *named(ui::BusAnswer answer)
{
    switch (answer) {
    case ui::BusAnswer::Answers:
        return "answers";
    case ui::BusAnswer::Silent:
        return "silent";
    case ui::BusAnswer::Unknown:
        return "unknown";
    }
    return "?";
}

// Each answer must come whole within the limit of its question: one in
// pieces answers, one that trickles or stops after its first line does not;
// the bus library fails at once on a socket nobody listens on, or on a bus
// that refuses its next question, so that bus is no harm. A full queue of
// connections is waited on, without spinning, while it may drain.
TEST(SessionBus, TheQuestionTellsASilentBusFromOneThatAnswersOrRefuses)
{
    QTemporaryDir dir, emptyRuntime, silentRuntime;
    const QByteArray d = QFile::encodeName(dir.path());
    Listening silent, abstractSilent, runtimeSilent;
    // A name with a space, which the address writes escaped.
    ASSERT_TRUE(silent.local(d + "/bus silent", false));
    const QByteArray abstractName = "velmora-test-bus-" + QByteArray::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(abstractSilent.local(abstractName, true));
    ASSERT_TRUE(runtimeSilent.local(QFile::encodeName(silentRuntime.filePath(QStringLiteral("bus"))), false));
    {
        Listening gone;
        ASSERT_TRUE(gone.local(d + "/gone", false));
    } // its socket file stays, nobody listens
    const SlowBus slow(dir.filePath(QStringLiteral("slow")), 50ms);
    PrivateBus daemon(dir.filePath(QStringLiteral("daemon")));
    const FakeBus answers(dir.filePath(QStringLiteral("answers")), FakeBus::Way::Answers);
    const FakeBus firstLine(dir.filePath(QStringLiteral("first-line")), FakeBus::Way::FirstLine);
    const FakeBus trickles(dir.filePath(QStringLiteral("trickles")), FakeBus::Way::Trickles);
    const FakeBus takesNoMore(dir.filePath(QStringLiteral("takes-no-more")), FakeBus::Way::TakesNoMore);
    const FullQueue full(dir.filePath(QStringLiteral("full")), std::nullopt);
    ASSERT_TRUE(full.full()) << "a queue of connections that does not fill";

    const auto silence = 300ms;
    const SchedulingDelay delay;
    const struct {
        QByteArray address, runtime;
        ui::BusAnswer expected;
        bool waits; // the whole silence, at least
    } cases[] = {
        {"unix:path=" + d + "/bus%20silent", {}, ui::BusAnswer::Silent, true},
        {"unix:abstract=" + abstractName + ",guid=0123", {}, ui::BusAnswer::Silent, true},
        {{}, QFile::encodeName(silentRuntime.path()), ui::BusAnswer::Silent, true},
        {"unix:path=" + d + "/gone", {}, ui::BusAnswer::Answers, false},
        {"unix:path=" + d + "/slow", {}, ui::BusAnswer::Answers, false},
        {"unix:path=" + d + "/answers", {}, ui::BusAnswer::Answers, false},
        {"unix:path=" + d + "/first-line", {}, ui::BusAnswer::Silent, true},
        {"unix:path=" + d + "/trickles", {}, ui::BusAnswer::Silent, true},
        {"unix:path=" + d + "/takes-no-more", {}, ui::BusAnswer::Answers, false},
        {"unix:path=" + d + "/full", {}, ui::BusAnswer::Silent, true},
        {"unix:path=" + d + "/daemon;unix:path=" + d + "/bus%20silent", {}, ui::BusAnswer::Answers, false},
        {"tcp:host=127.0.0.1,port=9", {}, ui::BusAnswer::Unknown, false},
        {{}, QFile::encodeName(emptyRuntime.path()), ui::BusAnswer::Unknown, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.isEmpty() ? "runtime " + c.runtime.toStdString() : c.address.toStdString());
        if (c.address.contains("/daemon") && !daemon.running()) {
            ADD_FAILURE() << "dbus-daemon not installed or did not start";
            continue;
        }
        const BusSettings settings(c.address, c.runtime);
        const auto asked = Clock::now();
        const double worked = threadCpuMs();
        const ui::BusAnswer answer = ui::askSessionBus(silence);
        const auto took = Clock::now() - asked;
        EXPECT_STREQ(named(answer), named(c.expected));
        EXPECT_LT(threadCpuMs() - worked, double(silence.count()) / 3) << "the wait spins";
        if (c.waits)
            EXPECT_GE(took, silence);
        else
            EXPECT_LT(took, silence + delay.allowance());
        // Two questions at most each take the limit: the credentials, and the hello.
        EXPECT_LT(took, 2 * silence + 1s + delay.allowance());
    }
    // A full queue that drains while the question waits, and then refuses.
    const FullQueue drains(dir.filePath(QStringLiteral("drains")), 100ms);
    ASSERT_TRUE(drains.full());
    const BusSettings settings("unix:path=" + d + "/drains", {});
    const auto asked = Clock::now();
    EXPECT_STREQ(named(ui::askSessionBus(silence)), "answers");
    EXPECT_LT(Clock::now() - asked, silence + delay.allowance());
}

// What a bus writes, read field by field in either byte order: the bus's
// signal after the hello, little-endian, and a method's reply, big-endian.
// A message is read only once whole; bytes that are no message, or that
// announce more than the protocol allows, are told apart from a message
// still on its way.
TEST(SessionBus, TheWireIsReadAsABusWritesIt)
{
    const QByteArray acquired = QByteArray::fromHex(
        "6c0401010a000000020000008f00000001016f00150000002f6f72672f667265656465736b746f702f44427573000000"
        "02017300140000006f72672e667265656465736b746f702e4442757300000000030173000c0000004e616d6541637175"
        "697265640000000006017300050000003a312e343200000007017300140000006f72672e667265656465736b746f702e"
        "44427573000000000801670001730000050000003a312e343200");
    ui::BusMessage m;
    ASSERT_EQ(ui::decodeBusMessage(acquired + "more", m), acquired.size());
    EXPECT_EQ(m.type, ui::BusMessage::Signal);
    EXPECT_EQ(m.serial, 2u);
    EXPECT_EQ(m.replySerial, 0u);
    EXPECT_EQ(m.path, "/org/freedesktop/DBus");
    EXPECT_EQ(m.interface, "org.freedesktop.DBus");
    EXPECT_EQ(m.member, "NameAcquired");
    EXPECT_EQ(m.destination, ":1.42");
    EXPECT_EQ(m.sender, "org.freedesktop.DBus");
    EXPECT_EQ(m.signature, "s");
    EXPECT_EQ(ui::firstBusString(m), ":1.42");
    for (qsizetype part = 0; part < acquired.size(); ++part)
        EXPECT_EQ(ui::decodeBusMessage(acquired.left(part), m), 0) << part;

    const QByteArray reply = QByteArray::fromHex(
        "4202010100000018000000070000003f050175000000000306017300000000053a312e34320000000701730000000014"
        "6f72672e667265656465736b746f702e4442757300000000080167000173000000000013756e69783a706174683d2f74"
        "6d702f6131317900");
    ASSERT_EQ(ui::decodeBusMessage(reply, m), reply.size());
    EXPECT_EQ(m.type, ui::BusMessage::Return);
    EXPECT_EQ(m.serial, 7u);
    EXPECT_EQ(m.replySerial, 3u);
    EXPECT_EQ(m.destination, ":1.42");
    EXPECT_EQ(m.sender, "org.freedesktop.DBus");
    EXPECT_EQ(m.signature, "s");
    EXPECT_EQ(m.body.mid(4), "unix:path=/tmp/a11y" + QByteArray(1, '\0'));

    // What the program and the tests' buses write reads back whole.
    ui::BusMessage sent;
    sent.type = ui::BusMessage::Error;
    sent.serial = 9;
    sent.replySerial = 5;
    sent.path = "/org/a11y/bus";
    sent.interface = "org.a11y.Bus";
    sent.member = "GetAddress";
    sent.destination = ":1.7";
    sent.sender = ":1.8";
    sent.signature = "su";
    sent.body = ui::busStringAndNumber("unix:path=/tmp/a", 4);
    const QByteArray written = ui::encodeBusMessage(sent);
    ASSERT_EQ(ui::decodeBusMessage(written, m), written.size());
    EXPECT_EQ(m.type, sent.type);
    EXPECT_EQ(m.serial, 9u);
    EXPECT_EQ(m.replySerial, 5u);
    EXPECT_EQ(m.path, sent.path);
    EXPECT_EQ(m.interface, sent.interface);
    EXPECT_EQ(m.member, sent.member);
    EXPECT_EQ(m.destination, sent.destination);
    EXPECT_EQ(m.sender, sent.sender);
    EXPECT_EQ(m.signature, sent.signature);
    EXPECT_EQ(m.body, sent.body);
    EXPECT_EQ(ui::firstBusString(m), "unix:path=/tmp/a");

    // A fixed header alone: its lengths say how much is still to come.
    const auto header = [](char order, quint32 body, quint32 fields) {
        QByteArray h(1, order);
        h += QByteArray("\1\0\1", 3);
        for (const quint32 n : {body, 1u, fields})
            for (int b = 0; b < 4; ++b)
                h += char(order == 'l' ? n >> (8 * b) : n >> (8 * (3 - b)));
        return h;
    };
    const struct {
        QByteArray bytes;
        qsizetype read;
    } bounds[] = {
        {header('l', 0, 1u << 26), 0}, {header('l', 0, (1u << 26) + 1), -1},
        {header('B', 1u << 27, 0), 0}, {header('B', (1u << 27) + 1, 0), -1},
        {header('x', 0, 0), -1},
    };
    for (const auto &b : bounds)
        EXPECT_EQ(ui::decodeBusMessage(b.bytes, m), b.read) << b.bytes.toHex().toStdString();
}

// Through Qt's X platform, whose accessibility asks the bus: a bus that takes
// the connection and says nothing (a stopped bus daemon, or a socket that
// only listens), or one that is gone, leaves the login window to show within
// seconds; a bus that works is asked as always.
TEST(SessionBus, TheLoginWindowShowsWhateverTheBus)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xwininfo not installed (x11-utils; scripts/setup.sh --tests installs it)";
    const PrivateX x({.resets = false});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    QTemporaryDir dir, runtime;
    Listening listening;
    ASSERT_TRUE(listening.local(QFile::encodeName(dir.filePath(QStringLiteral("listening"))), false));
    {
        Listening gone;
        ASSERT_TRUE(gone.local(QFile::encodeName(dir.filePath(QStringLiteral("gone"))), false));
    }
    PrivateBus working(dir.filePath(QStringLiteral("working")));
    PrivateBus stopped(dir.filePath(QStringLiteral("stopped")));
    ASSERT_TRUE(working.running() && stopped.running()) << "dbus-daemon not installed or did not start";
    stopped.stop();

    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    for (const char *bus : {"listening", "stopped", "gone", "working"}) {
        SCOPED_TRACE(bus);
        QProcess velmora;
        velmora.setProcessEnvironment(screenEnvironment(
            runtime.path(),
            {QStringLiteral("DISPLAY=") + x.display(),
             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + dir.filePath(QLatin1String(bus))}));
        const auto started = Clock::now();
        velmora.start(programBuilt(), {});
        ASSERT_TRUE(velmora.waitForStarted(10000));
        bool shown = false;
        while (!shown && velmora.state() == QProcess::Running && Clock::now() - started < 15s) {
            velmora.waitForFinished(100);
            shown = x.windows().contains(loginWindow);
        }
        EXPECT_TRUE(shown) << velmora.readAllStandardError().toStdString();
        EXPECT_EQ(velmora.state(), QProcess::Running);
        stopProcess(velmora);
    }
}

// A bus that answered the program's question and then holds Qt's own
// connection: the start cannot go on, and says so in one Italian line that
// names the bus, the wait after the last sign of life.
TEST(SessionBus, ABusThatFallsSilentAfterItsFirstAnswerIsSaid)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    const PrivateX x({.resets = false});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    QTemporaryDir dir, runtime;
    const QString socket = dir.filePath(QStringLiteral("bus"));
    const BusFallingSilent bus(socket);
    QProcessEnvironment env =
        screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + x.display(),
                                           QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + socket});
    env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QStringLiteral("1000"));
    const SchedulingDelay delay;
    const auto started = Clock::now();
    const ProcessOutcome o = runProcess(programBuilt(), {}, env);
    const auto took = Clock::now() - started;
    EXPECT_EQ(o.status, QProcess::NormalExit);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err.toStdString(),
              "Velmora 2.0 non può avviarsi: il bus di sessione (DBUS_SESSION_BUS_ADDRESS=unix:path="
                  + socket.toStdString() + ") non risponde.\n");
    EXPECT_LT(took, 8s + delay.allowance());
}

// Each way Qt's accessibility can be held, with a display that answers: by
// the accessibility bus named in the environment, on the display's root
// window or by the session bus's accessibility service, by that service
// itself, or by a session bus that answers a first line and holds, or
// trickles. The login window shows within seconds, and no line blames the
// display.
TEST(AccessibilityBus, NoSilentBusHoldsTheLoginWindow)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "xwininfo or xprop not installed (x11-utils; scripts/setup.sh --tests installs it)";
    const PrivateX x({.resets = false});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    QTemporaryDir dir, runtime;
    const QString silentPath = dir.filePath(QStringLiteral("a11y-silent"));
    const QByteArray silent = "unix:path=" + QFile::encodeName(silentPath);
    Listening a11y;
    ASSERT_TRUE(a11y.local(QFile::encodeName(silentPath), false));

    enum class Session { Daemon, FirstLine, Trickles };
    const struct {
        const char *name;
        Session session;
        QByteArray environment, rootWindow, service; // the service's answer; "-" for none ever
    } cases[] = {
        {"AT_SPI_BUS_ADDRESS", Session::Daemon, silent, {}, {}},
        {"root window AT_SPI_BUS", Session::Daemon, {}, silent, {}},
        {"org.a11y.Bus GetAddress", Session::Daemon, {}, {}, silent},
        {"org.a11y.Bus silent", Session::Daemon, {}, {}, "-"},
        {"session bus answers a first line", Session::FirstLine, {}, {}, {}},
        {"session bus trickles", Session::Trickles, {}, {}, {}},
    };
    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sessionPath = dir.filePath(QStringLiteral("session"));
        QFile::remove(sessionPath);
        std::optional<PrivateBus> daemon;
        std::optional<FakeBus> fake;
        std::optional<FakeService> service;
        if (c.session == Session::Daemon) {
            daemon.emplace(sessionPath);
            ASSERT_TRUE(daemon->running()) << "dbus-daemon not installed or did not start";
        } else {
            fake.emplace(sessionPath,
                         c.session == Session::FirstLine ? FakeBus::Way::FirstLine : FakeBus::Way::Trickles);
        }
        if (!c.service.isEmpty()) {
            service.emplace(sessionPath, "org.a11y.Bus", c.service == "-" ? QByteArray() : c.service);
            ASSERT_TRUE(service->owned());
        }
        if (!c.rootWindow.isEmpty()) {
            ASSERT_TRUE(x.client(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("AT_SPI_BUS"),
                                  QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("AT_SPI_BUS"),
                                  QString::fromLocal8Bit(c.rootWindow)}));
        }
        QProcessEnvironment env =
            screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + x.display(),
                                               QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + sessionPath});
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        if (!c.environment.isEmpty())
            env.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), QString::fromLocal8Bit(c.environment));
        // Qt connects to the bus the service gives only with accessibility
        // on, which the test's service does not say: on as a user may set it.
        if (!c.service.isEmpty() && c.service != "-")
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        QProcess velmora;
        velmora.setProcessEnvironment(env);
        const auto started = Clock::now();
        velmora.start(programBuilt(), {});
        ASSERT_TRUE(velmora.waitForStarted(10000));
        bool shown = false;
        while (!shown && velmora.state() == QProcess::Running && Clock::now() - started < 20s) {
            velmora.waitForFinished(100);
            shown = x.windows().contains(loginWindow);
        }
        EXPECT_TRUE(shown) << velmora.readAllStandardError().toStdString();
        EXPECT_EQ(velmora.state(), QProcess::Running) << velmora.readAllStandardError().toStdString();
        stopProcess(velmora);
        if (!c.rootWindow.isEmpty())
            x.client(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("AT_SPI_BUS")});
    }
}

// An accessibility bus, or the session bus's accessibility service, that
// answers the program's question and then holds Qt's own is named, as the
// start found it, not the display: named in the environment, on the
// display's root window, by the service, or the service itself.
TEST(AccessibilityBus, ABusThatFallsSilentAfterItsFirstAnswerIsSaid)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "xprop not installed (x11-utils; scripts/setup.sh --tests installs it)";
    const PrivateX x({.resets = false});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    QTemporaryDir dir, runtime;
    const QString session = dir.filePath(QStringLiteral("session"));
    PrivateBus daemon(session);
    ASSERT_TRUE(daemon.running()) << "dbus-daemon not installed or did not start";

    enum class Where { Environment, RootWindow, Service, ServiceItself };
    const struct {
        const char *name;
        Where where;
        const char *said; // the bus as the line names it; %1 the accessibility bus's address
    } cases[] = {
        {"AT_SPI_BUS_ADDRESS", Where::Environment, "AT_SPI_BUS_ADDRESS=%1"},
        {"root window AT_SPI_BUS", Where::RootWindow, "AT_SPI_BUS=%1"},
        {"org.a11y.Bus GetAddress", Where::Service, "org.a11y.Bus: %1"},
        {"org.a11y.Bus itself", Where::ServiceItself, "org.a11y.Bus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString socket = dir.filePath(QStringLiteral("a11y-") + QString::number(int(c.where)));
        const QString address = QStringLiteral("unix:path=") + socket;
        // The bus answers the program's connection only, but for the
        // service itself, which answers its first question only.
        const FakeBus bus(socket, FakeBus::Way::Answers, c.where == Where::ServiceItself ? 1 << 30 : 1);
        ASSERT_TRUE(bus.listening());
        std::optional<FakeService> service;
        if (c.where == Where::Service || c.where == Where::ServiceItself) {
            service.emplace(session, "org.a11y.Bus", address.toLocal8Bit(),
                            c.where == Where::ServiceItself ? 1 : 1 << 30);
            ASSERT_TRUE(service->owned());
        }
        if (c.where == Where::RootWindow) {
            ASSERT_TRUE(
                x.client(QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("AT_SPI_BUS"),
                          QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("AT_SPI_BUS"), address}));
        }
        QProcessEnvironment env =
            screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + x.display(),
                                               QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + session});
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        if (c.where == Where::Environment)
            env.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QStringLiteral("1000"));
        // Qt connects to the bus the service gives only with accessibility on,
        // which the test's service does not say: on as a user may set it.
        if (c.where == Where::Service)
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        const auto started = Clock::now();
        const ProcessOutcome o = runProcess(programBuilt(), {}, env);
        const auto took = Clock::now() - started;
        if (c.where == Where::RootWindow)
            x.client(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("AT_SPI_BUS")});
        EXPECT_EQ(o.status, QProcess::NormalExit);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err.toStdString(),
                  "Velmora 2.0 non può avviarsi: il bus dell'accessibilità ("
                      + QString::fromUtf8(c.said).replace(QStringLiteral("%1"), address).toStdString()
                      + ") non risponde.\n");
        EXPECT_LT(took, 20s);
    }
}

} // namespace
