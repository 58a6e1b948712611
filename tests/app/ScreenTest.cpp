// Starting on the screen there is: a screen that cannot be reached, or a
// display that never answers, is said by the program in one Italian line; the
// program shows its login window on a bare X server that resets, and on a
// Wayland session without X.

#include "ui/Screen.h"
#include "support/DelayingRelay.h"
#include "support/Files.h"
#include "support/FontConfig.h"
#include "support/Listening.h"
#include "support/OwnedDisplay.h"
#include "support/PrivateX.h"
#include "support/Processes.h"
#include "support/SchedulingDelay.h"
#include "support/ScreenEnvironment.h"
#include "support/WatchedProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// What the program says for `said`: "none" for no display named, otherwise
// the displays that do not answer.
std::string expectedLine(const QString &said)
{
    if (said == QLatin1String("none"))
        return std::string(ui::kNoDesktop) + "\n";
    // Spelled out as the user reads it: the program's own function would
    // agree with itself whatever it wrote.
    return "Velmora 2.0 ha bisogno di una sessione desktop: lo schermo non risponde (" + said.toStdString() + ").\n";
}

// A local X display of the test's own that nobody answers: its socket file,
// abstract socket and TCP port are held and none listens, so another run or
// an X server of the machine cannot be there.
QString absentDisplay(const OwnedDisplay &owned) { return QStringLiteral(":%1").arg(owned.number()); }

void stop(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

// --- a screen that cannot be reached ------------------------------------------

struct SilentCase {
    const char *settings; // space-separated NAME=value; ":%n" a local display nobody answers, "%tcp" the same over TCP
    const char *said;     // the displays not answering, as the line names them; "none" for no display
};

void PrintTo(const SilentCase &c, std::ostream *os) { *os << '"' << c.settings << '"'; }

class SilentScreenTest : public ::testing::TestWithParam<SilentCase> {
protected:
    // The table's names with the display owned by the test.
    QString filled(const char *text) const
    {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("%tcp"), QStringLiteral("127.0.0.1:%1").arg(absent.number()))
            .replace(QStringLiteral("%n"), QString::number(absent.number()));
    }
    OwnedDisplay absent{{}};
    QTemporaryDir runtime;
};

// Whichever platform Qt tries, in whatever order: the program ends with one
// Italian line and code 1, instead of Qt's abort and its English advice.
TEST_P(SilentScreenTest, TheProgramSaysInOneItalianLineThatNoScreenAnswers)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    ASSERT_TRUE(absent.owned()) << absent.why().toStdString();
    const ProcessOutcome o =
        runProcess(programBuilt(), {},
                   screenEnvironment(runtime.path(), filled(GetParam().settings).split(' ', Qt::SkipEmptyParts)));
    EXPECT_EQ(o.status, QProcess::NormalExit) << "not an abort";
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err.toStdString(), expectedLine(filled(GetParam().said)));
    EXPECT_EQ(o.out.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentScreenTest,
    ::testing::Values(
        SilentCase{"", "none"}, SilentCase{"DISPLAY=:%n", "DISPLAY=:%n"},
        SilentCase{"DISPLAY=unix:%n.0", "DISPLAY=unix:%n.0"}, SilentCase{"DISPLAY=%tcp", "DISPLAY=%tcp"},
        SilentCase{"DISPLAY=:x", "DISPLAY=:x"},
        SilentCase{"WAYLAND_DISPLAY=velmora-none", "WAYLAND_DISPLAY=velmora-none"},
        SilentCase{"WAYLAND_DISPLAY=/nonexistent/wayland-0", "WAYLAND_DISPLAY=/nonexistent/wayland-0"},
        SilentCase{"DISPLAY=:%n WAYLAND_DISPLAY=velmora-none", "DISPLAY=:%n, WAYLAND_DISPLAY=velmora-none"},
        SilentCase{"QT_QPA_PLATFORM=xcb DISPLAY=:%n WAYLAND_DISPLAY=velmora-none", "DISPLAY=:%n"},
        SilentCase{"QT_QPA_PLATFORM=wayland;xcb DISPLAY=:%n", "DISPLAY=:%n"},
        SilentCase{"QT_QPA_PLATFORM=wayland-egl WAYLAND_DISPLAY=velmora-none", "WAYLAND_DISPLAY=velmora-none"},
        SilentCase{"QT_QPA_PLATFORM=wayland-egl DISPLAY=:%n WAYLAND_DISPLAY=velmora-none",
                   "WAYLAND_DISPLAY=velmora-none"},
        SilentCase{"QT_QPA_PLATFORM=xcb", "none"}, SilentCase{"QT_QPA_PLATFORM=wayland", "none"}));

// A display that takes the connection and never answers (an ssh forwarding
// whose far end is gone, a compositor that hangs) is said within seconds; a
// screen that answers is never cut short by that wait.
TEST(SilentScreen, ADisplayThatNeverAnswersIsSaidWithinFifteenSeconds)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    QTemporaryDir runtime;
    Listening tcp, compositor;
    const int tcpDisplay = tcp.tcpDisplay();
    ASSERT_GT(tcpDisplay, 0);
    ASSERT_TRUE(compositor.local(QFile::encodeName(runtime.filePath(QStringLiteral("velmora-silent"))), false));

    const QStringList silent[] = {{QStringLiteral("DISPLAY=127.0.0.1:%1").arg(tcpDisplay)},
                                  {QStringLiteral("WAYLAND_DISPLAY=velmora-silent")}};
    QProcess started[2], answers;
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2; ++i) {
        started[i].setProcessEnvironment(screenEnvironment(runtime.path(), silent[i]));
        started[i].start(programBuilt(), {});
    }
    // A platform that needs no display: the program goes on past the limit.
    const OwnedDisplay absent({});
    ASSERT_TRUE(absent.owned()) << absent.why().toStdString();
    answers.setProcessEnvironment(
        screenEnvironment(runtime.path(), {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                           QStringLiteral("DISPLAY=") + absentDisplay(absent)}));
    answers.start(programBuilt(), {});
    ASSERT_TRUE(answers.waitForStarted(10000));

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(silent[i].join(' ').toStdString());
        ASSERT_TRUE(started[i].waitForFinished(int(std::max<qint64>(1, 20000 - clock.elapsed()))));
        EXPECT_GE(clock.elapsed(), 12000);
        EXPECT_LT(clock.elapsed(), 15000 + delay.allowanceMs());
        EXPECT_EQ(started[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(started[i].exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(started[i].readAllStandardError()).toStdString(), expectedLine(silent[i][0]));
    }
    while (clock.elapsed() < 14000)
        QThread::msleep(100);
    EXPECT_FALSE(answers.waitForFinished(100)) << answers.readAllStandardError().toStdString();
    stop(answers);
}

// The tests' shorter wait can only make the program give up sooner, and not
// on a display that was quiet for a moment.
TEST(SilentScreen, TheWaitForASilentDisplayIsOnlyEverShortenedToASecondOrMore)
{
    const struct {
        const char *asked;
        std::chrono::milliseconds wait;
    } cases[] = {{"2000", std::chrono::milliseconds(2000)},
                 {"1000", std::chrono::milliseconds(1000)},
                 {"999", ui::kScreenWait},
                 {"0", ui::kScreenWait},
                 {"-5000", ui::kScreenWait},
                 {"15000", ui::kScreenWait},
                 {"60000", ui::kScreenWait},
                 {"2s", ui::kScreenWait},
                 {"", ui::kScreenWait}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        qputenv("VELMORA_SCREEN_WAIT_MS", c.asked);
        EXPECT_EQ(ui::screenWait(), c.wait);
    }
    qunsetenv("VELMORA_SCREEN_WAIT_MS");
    EXPECT_EQ(ui::screenWait(), ui::kScreenWait);
}

// Qt's Wayland platform is a package of its own: a Wayland session without it
// is told which package is missing, and only a Wayland session is. The
// program's own qt.conf stands for a machine without it: a folder of Qt's
// platforms that holds only X's.
TEST(SilentScreen, AMissingWaylandPlatformIsToldToAWaylandSessionOnly)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    const QString xPlatform = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (!QFileInfo::exists(xPlatform))
        GTEST_SKIP() << "Qt's X platform not found in " << xPlatform.toStdString();
    QTemporaryDir folder, runtime;
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("plugins/platforms"))));
    ASSERT_TRUE(QFile::link(xPlatform, folder.filePath(QStringLiteral("plugins/platforms/libqxcb.so"))));
    put(folder.filePath(QStringLiteral("qt.conf")),
        "[Paths]\nPlugins=" + QFile::encodeName(folder.filePath("plugins")) + "\n");
    ASSERT_TRUE(QFile::copy(programBuilt(), folder.filePath(QStringLiteral("Velmora"))));
    Listening compositor;
    ASSERT_TRUE(compositor.local(QFile::encodeName(runtime.filePath(QStringLiteral("wayland-velmora"))), false));

    const OwnedDisplay absent({});
    ASSERT_TRUE(absent.owned()) << absent.why().toStdString();
    const QString x = QStringLiteral("DISPLAY=") + absentDisplay(absent);
    const QString missing = QStringLiteral("Velmora 2.0 non può aprire le finestre su Wayland "
                                           "(WAYLAND_DISPLAY=wayland-velmora): manca il pacchetto qt6-wayland.");
    const struct {
        QStringList settings;
        QString said;
    } cases[] = {
        {{QStringLiteral("WAYLAND_DISPLAY=wayland-velmora")}, missing},
        {{QStringLiteral("WAYLAND_DISPLAY=wayland-velmora"), x}, missing},
        // No Wayland session: Qt asked for its Wayland platform first, as a
        // desktop's settings may, but X is the display that did not answer.
        {{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"), x}, ui::screenSilent({x})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        const ProcessOutcome o =
            runProcess(folder.filePath(QStringLiteral("Velmora")), {}, screenEnvironment(runtime.path(), c.settings));
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err.toStdString(), c.said.toStdString() + "\n");
    }
}

// A start that succeeds after a platform failed: Qt's lines, held back while
// the screen was uncertain, reach the terminal as Qt prints them.
TEST(SilentScreen, QtsLinesOfAStartThatSucceedsReachTheTerminal)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    QTemporaryDir runtime;
    QProcess velmora;
    velmora.setProcessEnvironment(
        screenEnvironment(runtime.path(), {QStringLiteral("QT_QPA_PLATFORM=wayland;offscreen"),
                                           QStringLiteral("WAYLAND_DISPLAY=velmora-none")}));
    velmora.start(programBuilt(), {});
    ASSERT_TRUE(velmora.waitForStarted(10000));
    const QByteArray said = "qt.qpa.plugin: Could not load the Qt platform plugin \"wayland\" in \"\" even though it "
                            "was found.\n";
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains(said) && velmora.state() == QProcess::Running && clock.elapsed() < 20000) {
        velmora.waitForReadyRead(200);
        err += velmora.readAllStandardError();
    }
    EXPECT_TRUE(err.startsWith("Failed to create wl_display")) << err.toStdString();
    EXPECT_TRUE(err.contains(said)) << err.toStdString();
    // As soon as the window is shown: not once the wait for a silent display
    // would have run out.
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(ui::kScreenWait).count());
    EXPECT_EQ(velmora.state(), QProcess::Running) << err.toStdString();
    stop(velmora);
}

// --- a bare X server that resets ------------------------------------------------

// A CPU kept busy by a thread of the test's own, for as long as it lives.
class BusyCpu {
public:
    explicit BusyCpu(int cpu)
        : m_thread([this] {
              while (!m_stop.load(std::memory_order_relaxed)) {
              }
          })
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ::pthread_setaffinity_np(m_thread.native_handle(), sizeof one, &one);
    }
    ~BusyCpu()
    {
        m_stop = true;
        m_thread.join();
    }
    BusyCpu(const BusyCpu &) = delete;
    BusyCpu &operator=(const BusyCpu &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The last CPU this process may run on.
int lastCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    int last = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            last = cpu;
    }
    return last;
}

// A start busy for seconds with work of its own, here a large collection of
// fonts read without a cache (a first start on a machine with many fonts),
// on a machine busy enough to give it a third of a CPU, is alive, not a
// silent display: its processor time counts as life through every whole
// second of it.
TEST(SilentScreen, AStartBusyForSecondsIsNotTakenForASilentDisplay)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xwininfo not installed (x11-utils; scripts/setup.sh --tests installs it)";
    const QDir dejavu(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    const QStringList faces = dejavu.entryList({QStringLiteral("*.ttf")});
    if (faces.isEmpty())
        GTEST_SKIP() << "DejaVu not installed (fonts-dejavu-core)";
    const PrivateX x({.resets = false});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    // Thousands of fonts, each a link to one of the few installed.
    QTemporaryDir folder, runtime;
    const QString fonts = folder.filePath(QStringLiteral("fonts"));
    ASSERT_TRUE(QDir().mkpath(fonts) && QDir().mkpath(folder.filePath(QStringLiteral("cache"))));
    for (int copy = 0; copy < 14000 / int(faces.size()); ++copy)
        for (const QString &face : faces)
            ASSERT_TRUE(QFile::link(dejavu.filePath(face), fonts + QStringLiteral("/%1-").arg(copy) + face));
    const QString conf =
        writeFontConfig(folder.filePath(QStringLiteral("fonts.conf")), fonts, folder.filePath(QStringLiteral("cache")));
    const std::chrono::milliseconds wait = std::chrono::seconds(1);
    QProcessEnvironment env = screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + x.display()});
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    env.insert(QStringLiteral("HOME"), folder.path());
    env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QString::number(wait.count()));
    const int cpu = lastCpu();
    const BusyCpu busy(cpu), busier(cpu);
    QProcess velmora;
    velmora.setProcessEnvironment(env);
    velmora.setChildProcessModifier([cpu] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ::sched_setaffinity(0, sizeof one, &one);
    });
    velmora.start(programBuilt(), {});
    ASSERT_TRUE(velmora.waitForStarted(10000));
    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    double worked = 0; // ms of processor time
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    while (!shown && velmora.state() == QProcess::Running && clock.elapsed() < 60000) {
        worked = std::max(worked, processCpuMs(velmora.processId()));
        velmora.waitForFinished(100);
        shown = x.windows().contains(loginWindow);
    }
    EXPECT_TRUE(shown) << velmora.readAllStandardError().toStdString();
    // Past a whole second of processor time, and then busy longer than the wait.
    EXPECT_GT(worked, 1500.0) << "the fonts took too little processor time to test the wait";
    stop(velmora);
}

// An X server resets when its last client leaves, and a connection that comes
// as it does so is cut. A kiosk script waits for the server with a client
// (xdpyinfo) and starts the program as that client leaves: the program must
// make no connection of its own before Qt's, which would leave and set off
// a reset just as Qt connects. The server shares its CPU with busy work, which
// makes the reset slow.
TEST(BareXServer, TheProgramShowsItsLoginWindowEachTimeRightAfterAProbe)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    const QString probe = QStandardPaths::findExecutable(QStringLiteral("xdpyinfo"));
    if (probe.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xdpyinfo and xwininfo not installed (x11-utils; scripts/setup.sh --tests installs it)";
    const int cpu = lastCpu();
    PrivateX x({.resets = true, .cpu = cpu, .audit = true});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    const BusyCpu busy(cpu);

    QTemporaryDir folder, runtime;
    ASSERT_TRUE(QFile::copy(programBuilt(), folder.filePath(QStringLiteral("Velmora"))));
    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        // The previous start has just left: the probe may meet its reset.
        bool answered = false;
        for (int i = 0; i < 50 && !answered; ++i)
            answered = x.client(probe, {});
        ASSERT_TRUE(answered);
        QProcess velmora;
        velmora.setProcessEnvironment(screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + x.display()}));
        velmora.start(folder.filePath(QStringLiteral("Velmora")), {});
        ASSERT_TRUE(velmora.waitForStarted(10000));
        bool shown = false;
        for (int i = 0; i < 150 && !shown && velmora.state() == QProcess::Running; ++i) {
            velmora.waitForFinished(200);
            shown = x.windows().contains(loginWindow);
        }
        EXPECT_TRUE(shown) << velmora.readAllStandardError().toStdString();
        EXPECT_EQ(x.connectionsOf(velmora.processId()), 1) << "Qt's is the program's only connection";
        stop(velmora);
    }
}

// --- a display far away ---------------------------------------------------------

using namespace std::chrono_literals;

// The program reaches the test's X server through a relay that holds every
// chunk 40 ms each way, as a link to a distant site: its start takes several
// times the wait for a silent display, here shortened to 2 s.
class FarDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(programBuilt()).isExecutable())
            GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            GTEST_SKIP() << "xwininfo not installed (x11-utils; scripts/setup.sh --tests installs it)";
        if (!x.running())
            GTEST_SKIP() << x.why().toStdString();
    }
    void start(QProcess &velmora, const DelayingRelay &relay, const QStringList &also = {})
    {
        QProcessEnvironment env =
            screenEnvironment(runtime.path(), QStringList{QStringLiteral("DISPLAY=") + relay.display()} + also);
        env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QString::number(kWait.count()));
        // The server takes the relay, on this machine, for a local client and
        // offers Qt memory shared by passing a descriptor, which cannot cross
        // TCP: Qt would wait for ever on its first paint. A display over TCP
        // that is really far away refuses the sharing, which this setting
        // stands for.
        if (!relay.display().startsWith(QLatin1Char(':')))
            env.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
        velmora.setProcessEnvironment(env);
        started = std::chrono::steady_clock::now();
        velmora.start(programBuilt(), {});
    }

    static constexpr std::chrono::milliseconds kWait = 2s, kDelay = 40ms;
    PrivateX x{{.resets = false}};
    QTemporaryDir runtime;
    std::chrono::steady_clock::time_point started;
};

// Over TCP, as ssh forwards a display, and over a local socket. Shown, the
// window stays, however long the display is quiet afterwards.
TEST_F(FarDisplayTest, AStartLongerThanTheWaitGoesOnWhileTheDisplayAnswers)
{
    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    for (const auto listen : {DelayingRelay::Listen::Tcp, DelayingRelay::Listen::LocalX}) {
        DelayingRelay relay(x.display(), {.delay = kDelay, .listen = listen});
        ASSERT_TRUE(relay.running()) << relay.why().toStdString();
        SCOPED_TRACE(relay.display().toStdString());
        QProcess velmora;
        start(velmora, relay);
        ASSERT_TRUE(velmora.waitForStarted(10000));
        bool shown = false;
        while (!shown && velmora.state() == QProcess::Running && std::chrono::steady_clock::now() - started < 120s) {
            velmora.waitForFinished(200);
            shown = x.windows().contains(loginWindow);
        }
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(shown) << velmora.readAllStandardError().toStdString();
        if (shown) {
            EXPECT_GT(took, 2 * kWait) << "the display answered too fast to test the wait";
            EXPECT_FALSE(velmora.waitForFinished(int(std::chrono::milliseconds(kWait + 2s).count())))
                << velmora.readAllStandardError().toStdString();
        }
        stop(velmora);
    }
}

// A display that answers for a while and then falls silent (the far end of
// the forwarding is gone) is said the wait after its last answer; one silent
// from the start, the wait after the start.
TEST_F(FarDisplayTest, ADisplayThatFallsSilentIsSaidTheWaitAfterItsLastAnswer)
{
    const SchedulingDelay delay;
    for (const int answers : {0, 40}) {
        SCOPED_TRACE(answers);
        DelayingRelay relay(x.display(), {.delay = kDelay, .answers = answers});
        ASSERT_TRUE(relay.running()) << relay.why().toStdString();
        QProcess velmora;
        start(velmora, relay);
        ASSERT_TRUE(velmora.waitForFinished(60000));
        const auto ended = std::chrono::steady_clock::now();
        EXPECT_EQ(velmora.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(velmora.readAllStandardError()).toStdString(),
                  expectedLine(QStringLiteral("DISPLAY=") + relay.display()));
        EXPECT_EQ(relay.answersPassed(), answers);
        // Said the wait after the display's last answer (after the start, for
        // one silent from its connection): not sooner, nor long after.
        const auto heard = relay.lastHeard();
        EXPECT_GE(ended - (answers > 0 ? heard : started), kWait);
        EXPECT_LT(ended - heard, kWait + 2s + delay.allowance());
    }
}

// A display that falls silent after the application object is made, while
// the login window is made and shown, is said the wait after its last answer
// as well; one silent only once the window is on it leaves the program
// running. How many answers the start takes varies with the build and the
// machine's load (an X display's 80th to 150th or so, as its answers come in
// pieces): the display falls silent at shares of what a start that went
// through took, measured first on the same link.
TEST_F(FarDisplayTest, ADisplayThatFallsSilentBeforeTheLoginWindowIsOnItIsSaid)
{
    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    const SchedulingDelay delay;
    int said = 0;
    for (const auto listen : {DelayingRelay::Listen::Tcp, DelayingRelay::Listen::LocalX}) {
        int shown = 0; // the answers passed when the window was on the display
        {
            DelayingRelay relay(x.display(), {.delay = 10ms, .listen = listen});
            ASSERT_TRUE(relay.running()) << relay.why().toStdString();
            QProcess velmora;
            start(velmora, relay);
            ASSERT_TRUE(velmora.waitForStarted(10000));
            while (!x.windows().contains(loginWindow) && velmora.state() == QProcess::Running
                   && std::chrono::steady_clock::now() - started < 60s)
                QThread::msleep(20);
            shown = relay.answersPassed();
            stop(velmora);
        }
        ASSERT_GT(shown, 10) << "the login window never came through the relay";
        for (const int percent : {55, 70, 80, 90}) {
            const int answers = shown * percent / 100;
            DelayingRelay relay(x.display(), {.delay = 10ms, .answers = answers, .listen = listen});
            ASSERT_TRUE(relay.running()) << relay.why().toStdString();
            SCOPED_TRACE(relay.display().toStdString() + " silent after " + std::to_string(answers));
            QProcess velmora;
            start(velmora, relay);
            ASSERT_TRUE(velmora.waitForStarted(10000));
            // Until the program ends, has had the wait and a margin since the
            // display's last answer, or has its window on a display that
            // still answers.
            const auto margin = 2s;
            while (!velmora.waitForFinished(100)) {
                const bool silent = relay.answersPassed() == answers;
                const auto now = std::chrono::steady_clock::now();
                if ((silent && now - relay.lastHeard() > kWait + margin + delay.allowance()) || now - started > 60s
                    || (!silent && x.windows().contains(loginWindow)))
                    break;
            }
            const auto ended = std::chrono::steady_clock::now();
            if (velmora.state() == QProcess::NotRunning) {
                ++said;
                EXPECT_EQ(velmora.exitCode(), 1);
                EXPECT_EQ(QString::fromUtf8(velmora.readAllStandardError()).toStdString(),
                          expectedLine(QStringLiteral("DISPLAY=") + relay.display()));
                EXPECT_EQ(relay.answersPassed(), answers) << "said while the display answered";
                EXPECT_GE(ended - relay.lastHeard(), kWait);
                EXPECT_LT(ended - relay.lastHeard(), kWait + margin + delay.allowance());
            } else {
                // Never a start held silently: the window is on the display.
                EXPECT_TRUE(x.windows().contains(loginWindow)) << "neither a line nor the window";
            }
            stop(velmora);
        }
    }
    EXPECT_GT(said, 0) << "the display never fell silent during the start";
}

// The last step: the server maps the login window and the display falls
// silent before it says so. The window is on the server, but the program
// never hears it is: it says the display, once the wait has passed, and
// names only the one Qt's platform reached, here X in a Wayland session
// whose user asked for X. What the server said about the window before
// (its size, its properties) is not that it is shown.
TEST_F(FarDisplayTest, ADisplayThatFallsSilentJustBeforeItSaysTheWindowIsMappedIsSaid)
{
    const SchedulingDelay delay;
    DelayingRelay relay(x.display(), {.silentAtMap = true, .listen = DelayingRelay::Listen::LocalX});
    ASSERT_TRUE(relay.running()) << relay.why().toStdString();
    QProcess velmora;
    start(velmora, relay, {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("WAYLAND_DISPLAY=velmora-none")});
    ASSERT_TRUE(velmora.waitForStarted(10000));
    while (!relay.silent() && velmora.state() == QProcess::Running)
        velmora.waitForFinished(50);
    ASSERT_TRUE(relay.silent()) << "the server never said it mapped a window";
    EXPECT_TRUE(x.viewable(QStringLiteral(" Velmora 2.0"))) << "the window the server mapped is not the login window";
    ASSERT_TRUE(velmora.waitForFinished(60000)) << "the start went on without hearing the window was mapped";
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(velmora.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(velmora.readAllStandardError()).toStdString(),
              expectedLine(QStringLiteral("DISPLAY=") + relay.display()));
    EXPECT_GE(ended - relay.lastHeard(), kWait);
    EXPECT_LT(ended - relay.lastHeard(), kWait + 2s + delay.allowance());
}

// Esci on the login window ends the program as it should: code 0, nothing
// said, and the start's own folder for the font caches taken away. The
// start's watch and its questions, which keep threads, end with it.
TEST(BareXServer, EsciOnTheLoginWindowEndsTheProgramCleanly)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xdotool or xwininfo not installed (scripts/setup.sh --tests installs them)";
    const PrivateX x({.resets = false});
    if (!x.running())
        GTEST_SKIP() << x.why().toStdString();
    QTemporaryDir runtime;
    QProcess velmora;
    QProcessEnvironment env = screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + x.display()});
    env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QStringLiteral("1000"));
    velmora.setProcessEnvironment(env);
    velmora.start(programBuilt(), {});
    ASSERT_TRUE(velmora.waitForStarted(10000));
    const QString loginWindow = QStringLiteral("\" Velmora 2.0\"");
    QElapsedTimer clock;
    clock.start();
    while (!x.windows().contains(loginWindow) && velmora.state() == QProcess::Running && clock.elapsed() < 20000)
        velmora.waitForFinished(100);
    ASSERT_TRUE(x.windows().contains(loginWindow)) << velmora.readAllStandardError().toStdString();
    // Quiet past the watch's wait: shown, the start no longer watches.
    EXPECT_FALSE(velmora.waitForFinished(2000)) << velmora.readAllStandardError().toStdString();
    // Esci, at its place in the window.
    ASSERT_TRUE(
        x.client(xdotool, {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^ Velmora 2.0$"),
                           QStringLiteral("mousemove"), QStringLiteral("--window"), QStringLiteral("%1"),
                           QStringLiteral("96"), QStringLiteral("368"), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(velmora.waitForFinished(20000)) << "Esci did not end the program";
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 0);
    EXPECT_EQ(velmora.readAllStandardError().toStdString(), "");
    EXPECT_EQ(QDir(runtime.path()).entryList({QStringLiteral("velmora-fonts-*")}, QDir::AllEntries), QStringList());
}

// --- Wayland --------------------------------------------------------------------

// A compositor without a screen (weston's headless back end) in a runtime
// folder of the test's own; its debug stream tells the windows it shows.
class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        westonDebug = QStandardPaths::findExecutable(QStringLiteral("weston-debug"));
        if (weston.isEmpty() || westonDebug.isEmpty())
            GTEST_SKIP() << "weston not installed (scripts/setup.sh --tests installs it)";
        if (!QFileInfo(programBuilt()).isExecutable())
            GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        compositor.setProcessEnvironment(screenEnvironment(runtime.path(), {}));
        compositor.setStandardOutputFile(QProcess::nullDevice());
        compositor.setStandardErrorFile(QProcess::nullDevice());
        endsWithTheTest(compositor);
        compositor.start(weston,
                         {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + kSocket,
                          QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"), QStringLiteral("--debug"),
                          QStringLiteral("--log=") + runtime.filePath("weston.log")});
        ASSERT_TRUE(compositor.waitForStarted(10000));
        for (int i = 0; i < 200 && !QFileInfo::exists(runtime.filePath(kSocket)); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(runtime.filePath(kSocket)))
            << contentOf(runtime.filePath("weston.log")).toStdString();
    }
    void TearDown() override { stopProcess(compositor); }
    // What the compositor shows now: its scene graph, one line a window.
    QString sceneGraph() const
    {
        QProcess ask;
        QProcessEnvironment env = screenEnvironment(runtime.path(), {QStringLiteral("WAYLAND_DISPLAY=") + kSocket});
        ask.setProcessEnvironment(env);
        ask.start(westonDebug, {QStringLiteral("scene-graph")});
        if (!ask.waitForFinished(10000)) {
            ask.kill();
            ask.waitForFinished();
        }
        return QString::fromUtf8(ask.readAllStandardOutput());
    }

    // The compositor behind a relay, as the socket "velmora-far".
    DelayingRelay::Options far(std::chrono::milliseconds delay, int answers = std::numeric_limits<int>::max()) const
    {
        return {.delay = delay,
                .answers = answers,
                .listen = DelayingRelay::Listen::Path,
                .path = runtime.filePath(QStringLiteral("velmora-far"))};
    }
    // Starts the program on the far compositor, the wait for a silent
    // display shortened to `wait`; `also`, more settings.
    void startFar(QProcess &velmora, std::chrono::milliseconds wait, const QStringList &also = {}) const
    {
        QProcessEnvironment env =
            screenEnvironment(runtime.path(), QStringList{QStringLiteral("WAYLAND_DISPLAY=velmora-far")} + also);
        env.insert(QStringLiteral("VELMORA_SCREEN_WAIT_MS"), QString::number(wait.count()));
        velmora.setProcessEnvironment(env);
        velmora.start(programBuilt(), {});
    }

    const QString kSocket = QStringLiteral("velmora-test");
    QString weston, westonDebug;
    QTemporaryDir runtime;
    QProcess compositor;
};

TEST_F(WaylandTest, TheProgramShowsItsLoginWindowOnASessionWithoutX)
{
    // The program in a folder of its own, as installed; of two displays only
    // the compositor answers: enough.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(programBuilt(), folder.filePath(QStringLiteral("Velmora"))));
    const OwnedDisplay absent({});
    ASSERT_TRUE(absent.owned()) << absent.why().toStdString();
    QProcess velmora;
    velmora.setProcessEnvironment(screenEnvironment(runtime.path(), {QStringLiteral("DISPLAY=") + absentDisplay(absent),
                                                                     QStringLiteral("WAYLAND_DISPLAY=") + kSocket}));
    velmora.start(folder.filePath(QStringLiteral("Velmora")), {});
    ASSERT_TRUE(velmora.waitForStarted(10000));
    const QString loginWindow = QStringLiteral("top-level window ' Velmora 2.0'");
    QString shown;
    for (int i = 0; i < 150 && velmora.state() == QProcess::Running && !shown.contains(loginWindow); ++i) {
        QThread::msleep(200);
        shown = sceneGraph();
    }
    EXPECT_TRUE(shown.contains(loginWindow)) << shown.toStdString();
    EXPECT_EQ(velmora.state(), QProcess::Running) << velmora.readAllStandardError().toStdString();
    stop(velmora);
}

// A compositor far away, its socket forwarded from another machine, is
// waited for as an X display is. The wait for a silent display is shortened
// to 1 s; the two round trips of 0.8 s that making the application object
// takes on Wayland already last longer.
TEST_F(WaylandTest, AStartLongerThanTheWaitGoesOnWhileTheCompositorAnswers)
{
    const auto wait = 1s;
    DelayingRelay relay(runtime.filePath(kSocket), far(400ms));
    ASSERT_TRUE(relay.running()) << relay.why().toStdString();
    QProcess velmora;
    const auto started = std::chrono::steady_clock::now();
    startFar(velmora, wait);
    ASSERT_TRUE(velmora.waitForStarted(10000));
    const QString loginWindow = QStringLiteral("top-level window ' Velmora 2.0'");
    bool shown = false;
    while (!shown && velmora.state() == QProcess::Running && std::chrono::steady_clock::now() - started < 120s) {
        velmora.waitForFinished(200);
        shown = sceneGraph().contains(loginWindow);
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(shown) << velmora.readAllStandardError().toStdString();
    if (shown) {
        EXPECT_GT(took, 2 * wait) << "the compositor answered too fast to test the wait";
        // Shown, the window stays, however long the compositor is quiet.
        EXPECT_FALSE(velmora.waitForFinished(int(std::chrono::milliseconds(wait + 2s).count())))
            << velmora.readAllStandardError().toStdString();
    }
    stop(velmora);
}

// A compositor that falls silent after the application object is made (its
// 2nd answer), while the login window is made and shown (up to its 8th or
// so), is said the wait after its last answer; named alone, also when an X
// display named as well did not answer and Qt went on to Wayland.
TEST_F(WaylandTest, ACompositorThatFallsSilentBeforeTheLoginWindowIsOnItIsSaid)
{
    const auto wait = 2s;
    const SchedulingDelay delay;
    const OwnedDisplay absent({});
    ASSERT_TRUE(absent.owned()) << absent.why().toStdString();
    for (const int answers : {3, 5}) {
        SCOPED_TRACE(answers);
        DelayingRelay relay(runtime.filePath(kSocket), far(10ms, answers));
        ASSERT_TRUE(relay.running()) << relay.why().toStdString();
        QProcess velmora;
        startFar(velmora, wait,
                 answers == 5 ? QStringList{QStringLiteral("DISPLAY=") + absentDisplay(absent)} : QStringList{});
        ASSERT_TRUE(velmora.waitForFinished(30000));
        const auto ended = std::chrono::steady_clock::now();
        EXPECT_EQ(velmora.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(velmora.readAllStandardError()).toStdString(),
                  expectedLine(QStringLiteral("WAYLAND_DISPLAY=velmora-far")));
        EXPECT_EQ(relay.answersPassed(), answers);
        EXPECT_GE(ended - relay.lastHeard(), wait);
        EXPECT_LT(ended - relay.lastHeard(), wait + 2s + delay.allowance());
    }
}

} // namespace
