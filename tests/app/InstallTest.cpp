// Installing and starting the program without losing anything: the install
// step into a program folder of the restaurant's own, the packages, the start
// without a screen or with one that does not answer, the start under Wayland,
// a write past the file-size limit, and the layers' include check.

#include "app/Crypt.h"
#include "customers/TfrmFornitori.h"
#include "records/IniFile.h"
#include "support/CardTest.h"
#include "support/Files.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral(VELMORA_SOURCE_DIR);

struct Outcome {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out, err;
};

Outcome run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
            const QString &workingDirectory = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDirectory);
    p.start(program, arguments);
    Outcome o;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        o.err = QStringLiteral("<did not end>");
        return o;
    }
    o.status = p.exitStatus();
    o.code = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

// --- the install step -------------------------------------------------------

// A build folder of its own (two files standing for the program and the
// guide, the real make_store) and a program folder to install into.
class InstallScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString makeStore = qEnvironmentVariable("VELMORA_BIN_DIR") + QStringLiteral("/make_store");
        if (!QFileInfo(makeStore).isExecutable())
            GTEST_SKIP() << "make_store not found (set VELMORA_BIN_DIR to the build folder)";
        ASSERT_TRUE(QFile::link(makeStore, build.filePath(QStringLiteral("make_store"))));
        newBuild("program, first build", "guide, first build");
    }
    void newBuild(const QByteArray &program, const QByteArray &guide)
    {
        put(build.filePath(QStringLiteral("Velmora/Velmora")), program);
        put(build.filePath(QStringLiteral("Velmora/Guida.pdf")), guide);
    }
    Outcome install(const QString &into)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());
        env.insert(QStringLiteral("VELMORA_PROGRAM_FOLDER"), into);
        return run(QStringLiteral("bash"), {kSource + QStringLiteral("/scripts/install.sh")}, env);
    }
    QString installed(const QString &name) const { return home.filePath(QStringLiteral("Velmora/") + name); }
    QStringList installedFiles() const
    {
        return QDir(home.filePath(QStringLiteral("Velmora"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString storedPassword() const
    {
        records::TIniFile store(installed(QStringLiteral("unins000.dll")));
        return TCrypt::Desencripta(store.ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore")));
    }

    QTemporaryDir build;
    QTemporaryDir home;
};

TEST_F(InstallScriptTest, InstallingAgainReplacesTheProgramAndKeepsThePasswordAndTheRestaurantsFiles)
{
    const QString folder = home.filePath(QStringLiteral("Velmora"));
    Outcome first = install(folder);
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.toStdString(), "Velmora 2.0 installato in " + folder.toStdString()
                                           + " (primo accesso con la password ponderavolisco).\n");
    EXPECT_EQ(contentOf(installed(QStringLiteral("Velmora"))), "program, first build");
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("Velmora"))).isExecutable());
    EXPECT_EQ(contentOf(installed(QStringLiteral("Guida.pdf"))), "guide, first build");
    EXPECT_EQ(storedPassword(), QStringLiteral("PONDERAVOLISCO")) << "a new installation opens with the default";

    // The restaurant at work: a password of its own, its records, settings and files.
    {
        records::TIniFile store(installed(QStringLiteral("unins000.dll")));
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                          TCrypt::Encripta(QStringLiteral("SEGRETA99")));
        store.close();
    }
    const QStringList ours = {QStringLiteral("Velmora.ini"),    QStringLiteral("Clienti.pro"),
                              QStringLiteral("Dipendenti.pro"), QStringLiteral("2026.pra"),
                              QStringLiteral("2026.cen"),       QStringLiteral("2026.mnu"),
                              QStringLiteral("Logo.bmp"),       QStringLiteral("Clienti.xls"),
                              QStringLiteral("Clienti.pdf"),    QStringLiteral("unins000.dll")};
    QMap<QString, QByteArray> before;
    for (const QString &name : ours) {
        if (name != QStringLiteral("unins000.dll"))
            put(installed(name), name.toUtf8() + " of the restaurant");
        before[name] = contentOf(installed(name));
    }
    // A workstation running the program from the folder keeps reading whole files.
    QFile running(installed(QStringLiteral("Velmora")));
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));

    newBuild("program, second build", "guide, second build");
    Outcome second = install(folder);
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.toStdString(),
              "Velmora 2.0 installato in " + folder.toStdString() + " (la password resta quella già in uso).\n")
        << "an update does not announce the first password";
    EXPECT_EQ(contentOf(installed(QStringLiteral("Velmora"))), "program, second build");
    EXPECT_EQ(contentOf(installed(QStringLiteral("Guida.pdf"))), "guide, second build");
    EXPECT_EQ(running.readAll(), "program, first build") << "the old program was replaced, not rewritten in place";
    for (const QString &name : ours)
        EXPECT_EQ(contentOf(installed(name)), before[name]) << name.toStdString();
    EXPECT_EQ(storedPassword(), QStringLiteral("SEGRETA99"));
    QStringList expected = ours;
    expected << QStringLiteral("Velmora") << QStringLiteral("Guida.pdf");
    expected.sort();
    EXPECT_EQ(installedFiles(), expected) << "nothing left beside them";
}

TEST_F(InstallScriptTest, AFolderThatCannotBeMadeIsSaidInItalianAndNothingIsWritten)
{
    put(home.filePath(QStringLiteral("file")), "a file, not a folder");
    const Outcome o = install(home.filePath(QStringLiteral("file/Velmora")));
    EXPECT_EQ(o.status, QProcess::NormalExit);
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.startsWith(QStringLiteral("Impossibile installare in "))) << o.err.toStdString();
    EXPECT_EQ(contentOf(home.filePath(QStringLiteral("file"))), "a file, not a folder");
}

// --- the packages -------------------------------------------------------------

TEST(Packages, WithoutRootAndWithoutSudoOnlyTheItalianRefusalIsSaid)
{
    // A PATH with what the check needs, an id that is not root's and no sudo.
    QTemporaryDir bin;
    for (const char *tool : {"dpkg-query", "grep"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        ASSERT_FALSE(path.isEmpty()) << tool;
        ASSERT_TRUE(QFile::link(path, bin.filePath(QString::fromLatin1(tool))));
    }
    put(bin.filePath(QStringLiteral("id")), "#!/bin/sh\necho 1000\n");
    QFile::setPermissions(bin.filePath(QStringLiteral("id")), QFile::ReadOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path());
    const Outcome o = run(QStringLiteral("/bin/bash"),
                          {QStringLiteral("-c"), QStringLiteral(". \"$1\"; install_missing velmora-no-such-package"),
                           QStringLiteral("_"), kSource + QStringLiteral("/scripts/packages.sh")},
                          env);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out.toStdString(), "");
    EXPECT_EQ(o.err.toStdString(), "Mancano dei pacchetti (velmora-no-such-package): eseguire questo comando come root "
                                   "o installare sudo.\n");
}

// --- the screen ---------------------------------------------------------------

const char *const kScreenVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                        "XDG_RUNTIME_DIR"};

// The environment of a program started with no screen but the one given.
QProcessEnvironment screenEnvironment(const QString &runtime, const QStringList &settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kScreenVariables)
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    for (const QString &setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return env;
}

// The screen variables of this process set as given, and put back after.
class ScreenVariables {
public:
    ScreenVariables(const QString &runtime, const QStringList &settings)
    {
        for (const char *name : kScreenVariables) {
            m_saved.append({name, qgetenv(name)});
            qunsetenv(name);
        }
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        for (const QString &setting : settings)
            qputenv(setting.section(QLatin1Char('='), 0, 0).toLatin1().constData(),
                    setting.section(QLatin1Char('='), 1).toLocal8Bit());
    }
    ~ScreenVariables()
    {
        for (const auto &[name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ScreenVariables(const ScreenVariables &) = delete;
    ScreenVariables &operator=(const ScreenVariables &) = delete;

private:
    QList<std::pair<const char *, QByteArray>> m_saved;
};

QString programBuilt() { return qEnvironmentVariable("VELMORA_BIN_DIR") + QStringLiteral("/Velmora/Velmora"); }

struct SilentCase {
    const char *settings; // space-separated NAME=value
    const char *said;     // what is said, the displays not answering in brackets; "" when one answers
};

void PrintTo(const SilentCase &c, std::ostream *os) { *os << '"' << c.settings << '"'; }

QString expectedLine(const char *said)
{
    if (QByteArray(said) == "none")
        return QString::fromUtf8(ui::kNoDesktop);
    return QByteArray(said).isEmpty() ? QString()
                                      : ui::screenSilent(QString::fromUtf8(said).split(QStringLiteral(", ")));
}

class ScreenCheckTest : public ::testing::TestWithParam<SilentCase> {
protected:
    QStringList settings() const { return QString::fromUtf8(GetParam().settings).split(' ', Qt::SkipEmptyParts); }
    QTemporaryDir runtime;
};

// Asked in this process: what the program decides before making its
// application object. No display answers on this machine but those the test
// makes, so a display named is one that does not answer.
TEST_P(ScreenCheckTest, ADisplayThatDoesNotAnswerIsSaidBeforeQtIsAsked)
{
    const ScreenVariables screen(runtime.path(), settings());
    char program[] = "Velmora";
    char *argv[] = {program, nullptr};
    EXPECT_EQ(ui::screenProblem(1, argv).toStdString(), expectedLine(GetParam().said).toStdString());
    char option[] = "-platform", offscreen[] = "offscreen";
    char *chosen[] = {program, option, offscreen, nullptr};
    EXPECT_EQ(ui::screenProblem(3, chosen), QString()) << "a platform given on the command line is Qt's to open";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCheckTest,
    ::testing::Values(SilentCase{"", "none"}, SilentCase{"DISPLAY=:97", "DISPLAY=:97"},
                      SilentCase{"DISPLAY=localhost:97.0", "DISPLAY=localhost:97.0"},
                      SilentCase{"WAYLAND_DISPLAY=velmora-none", "WAYLAND_DISPLAY=velmora-none"},
                      SilentCase{"WAYLAND_DISPLAY=/nonexistent/wayland-0", "WAYLAND_DISPLAY=/nonexistent/wayland-0"},
                      SilentCase{"DISPLAY=:97 WAYLAND_DISPLAY=velmora-none",
                                 "DISPLAY=:97, WAYLAND_DISPLAY=velmora-none"},
                      SilentCase{"QT_QPA_PLATFORM=xcb DISPLAY=:97 WAYLAND_DISPLAY=velmora-none", "DISPLAY=:97"},
                      SilentCase{"QT_QPA_PLATFORM=wayland;xcb DISPLAY=:97", "DISPLAY=:97"},
                      SilentCase{"QT_QPA_PLATFORM=xcb", "none"}, SilentCase{"QT_QPA_PLATFORM=wayland", "none"},
                      SilentCase{"QT_QPA_PLATFORM=offscreen DISPLAY=:97", ""}, SilentCase{"QT_QPA_PLATFORM=vnc", ""}));

// The program started with such a screen, and the run command before it
// builds anything: both say the same line and end with an error.
TEST(SilentScreen, TheProgramAndTheRunCommandSayItInOneLineAndBuildNothing)
{
    if (!QFileInfo(programBuilt()).isExecutable())
        GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
    const SilentCase cases[] = {
        {"", "none"},
        {"DISPLAY=:97", "DISPLAY=:97"},
        {"WAYLAND_DISPLAY=velmora-none", "WAYLAND_DISPLAY=velmora-none"},
        {"DISPLAY=:97 WAYLAND_DISPLAY=velmora-none", "DISPLAY=:97, WAYLAND_DISPLAY=velmora-none"}};
    for (const SilentCase &c : cases) {
        SCOPED_TRACE(c.settings);
        const std::string line = expectedLine(c.said).toStdString() + "\n";
        QTemporaryDir runtime, build, home;
        const QProcessEnvironment env =
            screenEnvironment(runtime.path(), QString::fromUtf8(c.settings).split(' ', Qt::SkipEmptyParts));
        const Outcome started = run(programBuilt(), {}, env);
        EXPECT_EQ(started.status, QProcess::NormalExit) << "not an abort";
        EXPECT_EQ(started.code, 1);
        EXPECT_EQ(started.err.toStdString(), line);

        // The run command with a build folder of its own, empty: nothing is
        // built into it, no program folder is made.
        QProcessEnvironment scriptEnv = env;
        scriptEnv.insert(QStringLiteral("VELMORA_BUILD_DIR"), build.path());
        scriptEnv.insert(QStringLiteral("VELMORA_PROGRAM_FOLDER"), home.filePath(QStringLiteral("Velmora")));
        const Outcome script =
            run(QStringLiteral("/bin/bash"), {kSource + QStringLiteral("/scripts/run.sh")}, scriptEnv);
        EXPECT_EQ(script.code, 1);
        EXPECT_EQ(script.err.toStdString(), line);
        EXPECT_EQ(script.out.toStdString(), "");
        EXPECT_TRUE(QDir(build.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Velmora"))));
    }
}

TEST(NoScreen, TheRunCommandSaysItBeforeAnythingElse)
{
    // With no PATH the script could not even build.
    QTemporaryDir runtime;
    QProcessEnvironment bare = screenEnvironment(runtime.path(), {});
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
    const Outcome script = run(QStringLiteral("/bin/bash"), {kSource + QStringLiteral("/scripts/run.sh")}, bare);
    EXPECT_EQ(script.code, 1);
    EXPECT_EQ(script.err.toStdString(), std::string(ui::kNoDesktop) + "\n");
    EXPECT_EQ(script.out.toStdString(), "");
}

// A socket listening where a display would: connections are taken by the
// system's backlog, which is all the run command's check asks for.
class Listening {
public:
    // A TCP port on this machine's loopback; 0 for any free one.
    bool tcp(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(port));
        return open(AF_INET, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    // A Unix socket: a file, or a name in the abstract namespace.
    bool local(const QByteArray &name, bool abstract)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + name.size());
        return open(AF_UNIX, reinterpret_cast<sockaddr *>(&address), length);
    }
    int port() const
    {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        return ntohs(address.sin_port);
    }
    Listening() = default;
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;
    ~Listening() { close(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    bool open(int domain, const sockaddr *address, socklen_t length)
    {
        close();
        m_fd = ::socket(domain, SOCK_STREAM, 0);
        if (m_fd >= 0 && ::bind(m_fd, address, length) == 0 && ::listen(m_fd, 4) == 0)
            return true;
        close();
        return false;
    }
    int m_fd = -1;
};

// Displays that answer, made by the test: the run command goes on to build.
// Its copy stands in a tree of its own whose build step only says it ran.
class RunCommandScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(tree.filePath(QStringLiteral("scripts")));
        ASSERT_TRUE(
            QFile::copy(kSource + QStringLiteral("/scripts/run.sh"), tree.filePath(QStringLiteral("scripts/run.sh"))));
        put(tree.filePath(QStringLiteral("scripts/setup.sh")), "#!/bin/sh\necho building\nexit 3\n");
        QFile::setPermissions(tree.filePath(QStringLiteral("scripts/setup.sh")), QFile::ReadOwner | QFile::ExeOwner);
    }
    Outcome runCommand(const QStringList &settings)
    {
        return run(QStringLiteral("/bin/bash"), {tree.filePath(QStringLiteral("scripts/run.sh"))},
                   screenEnvironment(runtime.path(), settings));
    }
    QTemporaryDir tree, runtime;
};

TEST_F(RunCommandScreenTest, DisplaysThatAnswerAreNotRefusedAndOnesThatRefuseAre)
{
    // An X display over TCP, as ssh forwards it (host:10.0 is port 6010).
    Listening tcp;
    int tcpDisplay = 90;
    while (tcpDisplay < 200 && !tcp.tcp(6000 + tcpDisplay))
        ++tcpDisplay;
    ASSERT_LT(tcpDisplay, 200);
    Listening closed; // a port that refuses: one that was free a moment ago
    ASSERT_TRUE(closed.tcp(0));
    const int refusing = closed.port() - 6000;
    closed.close();
    // A local X display listening only on its abstract socket, as in a
    // container that does not see the host's /tmp/.X11-unix.
    Listening abstract;
    int localDisplay = 90;
    while (localDisplay < 200
           && (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(localDisplay + 1))
               || !abstract.local("/tmp/.X11-unix/X" + QByteArray::number(localDisplay), true)))
        ++localDisplay;
    ASSERT_LT(localDisplay, 200);
    // A Wayland compositor's socket.
    Listening compositor;
    ASSERT_TRUE(compositor.local(QFile::encodeName(runtime.filePath(QStringLiteral("velmora-test"))), false));

    const struct {
        QStringList settings;
        bool goesOn;
    } cases[] = {
        {{QStringLiteral("DISPLAY=127.0.0.1:%1").arg(tcpDisplay)}, true},
        {{QStringLiteral("DISPLAY=localhost:%1.0").arg(tcpDisplay)}, true},
        {{QStringLiteral("DISPLAY=:%1").arg(localDisplay)}, true},
        {{QStringLiteral("DISPLAY=unix:%1.0").arg(localDisplay)}, true},
        {{QStringLiteral("WAYLAND_DISPLAY=velmora-test")}, true},
        {{QStringLiteral("WAYLAND_DISPLAY=") + runtime.filePath(QStringLiteral("velmora-test"))}, true},
        {{QStringLiteral("DISPLAY=:97"), QStringLiteral("WAYLAND_DISPLAY=velmora-test")}, true},
        {{QStringLiteral("DISPLAY=localhost:%1").arg(refusing)}, false},
        {{QStringLiteral("DISPLAY=:%1").arg(localDisplay + 1)}, false},
    };
    for (const auto &c : cases) {
        const Outcome o = runCommand(c.settings);
        if (c.goesOn) {
            EXPECT_EQ(o.code, 3) << c.settings.join(' ').toStdString() << ": " << o.err.toStdString();
            EXPECT_EQ(o.out.toStdString(), "building\n") << c.settings.join(' ').toStdString();
        } else {
            EXPECT_EQ(o.code, 1) << c.settings.join(' ').toStdString();
            EXPECT_EQ(o.err.toStdString(), ui::screenSilent(c.settings).toStdString() + "\n");
            EXPECT_EQ(o.out.toStdString(), "") << c.settings.join(' ').toStdString();
        }
    }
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
    void TearDown() override
    {
        if (compositor.state() != QProcess::NotRunning) {
            compositor.terminate();
            if (!compositor.waitForFinished(10000)) {
                compositor.kill();
                compositor.waitForFinished();
            }
        }
    }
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

    const QString kSocket = QStringLiteral("velmora-test");
    QString weston, westonDebug;
    QTemporaryDir runtime;
    QProcess compositor;
};

TEST_F(WaylandTest, TheProgramShowsItsLoginWindowOnASessionWithoutX)
{
    // Of two displays only the compositor answers: enough.
    {
        const ScreenVariables screen(runtime.path(),
                                     {QStringLiteral("DISPLAY=:97"), QStringLiteral("WAYLAND_DISPLAY=") + kSocket});
        char program[] = "Velmora";
        char *argv[] = {program, nullptr};
        EXPECT_EQ(ui::screenProblem(1, argv), QString());
    }

    // The program in a folder of its own, as installed.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(programBuilt(), folder.filePath(QStringLiteral("Velmora"))));
    QProcess velmora;
    velmora.setProcessEnvironment(screenEnvironment(runtime.path(), {QStringLiteral("WAYLAND_DISPLAY=") + kSocket}));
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
    velmora.kill();
    velmora.waitForFinished();
}

// --- the file-size limit -------------------------------------------------------

class FileSizeLimitTest : public CardTest<TfrmFornitori> {
protected:
    // Runs in a process of its own, started as the tests start (through the
    // program's application object): two cards stored, then a third saved
    // with the file-size limit inside it, as a disk that fills up.
    [[noreturn]] void saveACardPastTheLimit()
    {
        storeNumbered(2, QStringLiteral("Ditta"));
        const QByteArray before = archiveBytes();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(before.size() + codec().size() / 3);
        ::setrlimit(RLIMIT_FSIZE, &limit);

        edit("txtDitta")->setText(QStringLiteral("Neri"));
        click("cmdSalva");

        QStringList wrong;
        if (fake.messages.size() != 1 || fake.messages[0].text != ui::kArchiveError)
            wrong << QStringLiteral("the failure was not reported with the archive text");
        if (archiveBytes() != before)
            wrong << QStringLiteral("the archive was not cut back to its two cards");
        if (!shownPosition().isEmpty())
            wrong << QStringLiteral("the card shows a position that was never written");
        std::fprintf(stderr, "%s\n", wrong.isEmpty() ? "cut back and reported" : qPrintable(wrong.join("; ")));
        std::fflush(stderr);
        window.reset();
        fake.dir.remove();
        std::_Exit(wrong.isEmpty() ? 0 : 1);
    }
};

TEST_F(FileSizeLimitTest, ASavePastTheLimitIsCutBackAndReportedNotKilled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(saveACardPastTheLimit(), ::testing::ExitedWithCode(0), "cut back and reported");
}

// --- the layers' include check -------------------------------------------------

// A source tree of its own (src/records, src/app, the layer's folder), the
// layer's include root of links, and the build's compile step around the real
// compiler, which then judges the headers the compiler opened. The compiler
// only preprocesses: the headers it opens, and so its dependency file, are
// those of a full compile.
struct IncludeCase {
    const char *layer; // core (Qt Core), quotes (Qt Widgets) or report (Print Support, libcups)
    const char *include;
    const char *named; // the header the refusal names; nullptr when the include is fine
};

void PrintTo(const IncludeCase &c, std::ostream *os) { *os << c.include << " in " << c.layer; }

class IncludeCheckTest : public ::testing::TestWithParam<IncludeCase> {
protected:
    Outcome compile(const QString &layer, QByteArray include)
    {
        const QString qt = QStringLiteral(VELMORA_QT_HEADERS);
        const QString root = dir.filePath(QStringLiteral("build/layers/") + layer);
        QDir().mkpath(root);
        for (const QString &folder : {layer, QStringLiteral("records")}) {
            put(dir.filePath(QStringLiteral("src/%1/.keep").arg(folder)), "");
            QFile::link(dir.filePath(QStringLiteral("src/") + folder), root + QLatin1Char('/') + folder);
        }
        // A link of the root that leads into Qt's folder by another way.
        QFile::link(qt, root + QStringLiteral("/qt"));
        // Not alike: gcc takes two alike files under "#pragma once" for one.
        put(dir.filePath(QStringLiteral("src/records/Text.h")), "#pragma once\n// records\n");
        put(dir.filePath(QStringLiteral("src/app/Globals.h")), "#pragma once\n// app\n");
        // In the build folder: what moc writes for the layer, and headers
        // written there by hand, loose and in the layer's own root.
        put(dir.filePath(QStringLiteral("build/velmora_%1_autogen/include/Mocced.h").arg(layer)),
            "#pragma once\n// moc\n");
        put(dir.filePath(QStringLiteral("build/Planted.h")), "#pragma once\n// by hand\n");
        put(root + QStringLiteral("/Rooted.h"), "#pragma once\n// by hand, in the root\n");
        include.replace("@multiarch@", qt.mid(QStringLiteral("/usr/include/").size()).toUtf8());
        include.replace("@build@", dir.filePath(QStringLiteral("build")).toUtf8());
        // Beside the case, what every layer may write.
        put(dir.filePath(QStringLiteral("src/%1/Case.cpp").arg(layer)),
            "#include \"records/Text.h\"\n#include <QString>\n#include <vector>\n#include <sys/stat.h>\n" + include
                + "\n");

        const bool report = layer == QStringLiteral("report");
        QString modules = QStringLiteral("QtCore");
        if (layer != QStringLiteral("core"))
            modules += QStringLiteral(";QtGui;QtWidgets");
        if (report)
            modules += QStringLiteral(";QtPrintSupport");
        const QString settings = dir.filePath(QStringLiteral("build/layers/%1.includes.cmake").arg(layer));
        put(settings, QStringLiteral("set(LAYER %1)\nset(SOURCE_DIR \"%2\")\nset(BINARY_DIR \"%3\")\n"
                                     "set(GENERATED \"%3/velmora_%1_autogen;%3/layers/%1.headers\")\n"
                                     "set(FOLDERS %1;records)\nset(QT_HEADERS \"%4\")\nset(QT_MODULES %5)\n"
                                     "set(CUPS_HEADERS \"" VELMORA_CUPS_HEADERS "\")\nset(CUPS %6)\n")
                          .arg(layer, dir.path(), dir.filePath(QStringLiteral("build")), qt, modules,
                               report ? QStringLiteral("ON") : QStringLiteral("OFF"))
                          .toUtf8());
        Outcome o = run(QStringLiteral("sh"),
                        {kSource + QStringLiteral("/cmake/CompileChecked.sh"),
                         QStringLiteral(VELMORA_CMAKE_COMMAND),
                         kSource + QStringLiteral("/cmake/CheckIncludes.cmake"),
                         settings,
                         QStringLiteral(VELMORA_CXX_COMPILER),
                         QStringLiteral("-std=c++20"),
                         QStringLiteral("-I") + root,
                         QStringLiteral("-isystem"),
                         qt + QStringLiteral("/QtCore"),
                         QStringLiteral("-isystem"),
                         qt,
                         QStringLiteral("-E"),
                         QStringLiteral("-MD"),
                         QStringLiteral("-MT"),
                         QStringLiteral("Case.o"),
                         QStringLiteral("-MF"),
                         QStringLiteral("Case.o.d"),
                         QStringLiteral("-o"),
                         QStringLiteral("Case.o"),
                         dir.filePath(QStringLiteral("src/%1/Case.cpp").arg(layer))},
                        QProcessEnvironment::systemEnvironment(), dir.filePath(QStringLiteral("build")));
        o.err += o.out;
        return o;
    }
    bool objectLeft() const { return QFileInfo::exists(dir.filePath(QStringLiteral("build/Case.o"))); }

    QTemporaryDir dir;
};

TEST_P(IncludeCheckTest, ALayerOpensOnlyTheFoldersItSeesAndTheModulesItLinks)
{
    if (QByteArray(GetParam().include).contains("@multiarch@")
        && !QStringLiteral(VELMORA_QT_HEADERS).startsWith(QStringLiteral("/usr/include/")))
        GTEST_SKIP() << "Qt's headers are not in a folder below /usr/include";
    const Outcome o = compile(QString::fromLatin1(GetParam().layer), GetParam().include);
    if (GetParam().named) {
        EXPECT_NE(o.code, 0);
        EXPECT_FALSE(objectLeft()) << "a refused object would be linked by the next build";
        EXPECT_TRUE(
            o.err.contains(QStringLiteral("src/%1/Case.cpp includes ").arg(QString::fromLatin1(GetParam().layer)))
            && o.err.contains(QString::fromLatin1(GetParam().named)))
            << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("Text.h")) || o.err.contains(QStringLiteral("QtCore/")))
            << o.err.toStdString();
    } else {
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_TRUE(objectLeft());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeCheckTest,
    ::testing::Values(
        IncludeCase{"core", "#include <@multiarch@/QtGui/QColor>", "QtGui/QColor"},
        IncludeCase{"core", "#include /* x */ <QtGui/QColor>", "QtGui/QColor"},
        IncludeCase{"core", "#define VELMORA_COLOR <QtGui/QColor>\n#include VELMORA_COLOR", "QtGui/QColor"},
        IncludeCase{"core", "#include \"qt/QtGui/QColor\"", "QtGui/QColor"},
        IncludeCase{"core", "#include <QtWidgets/QWidget>", "QtWidgets/QWidget"},
        IncludeCase{"core", "#include \"core/../app/Globals.h\"", "app/Globals.h"},
        IncludeCase{"core", "#include \"../app/Globals.h\"", "app/Globals.h"},
        IncludeCase{"quotes", "#include /**/ <cups/cups.h>", "cups/cups.h"},
        IncludeCase{"quotes", "#include <QtPrintSupport/QPrinter>", "QtPrintSupport/QPrinter"},
        IncludeCase{"core", "#include \"@build@/Planted.h\"", "Planted.h"},
        IncludeCase{"quotes", "#include \"Rooted.h\"", "Rooted.h"},
        IncludeCase{"core", "#include \"@build@/velmora_core_autogen/include/Mocced.h\"", nullptr},
        IncludeCase{"core", "#include <QtCore/QDate>", nullptr},
        IncludeCase{"quotes", "#include <QtWidgets/QWidget>", nullptr},
        IncludeCase{"report", "#include /**/ <cups/cups.h>\n#include <QtPrintSupport/QPrinter>", nullptr}));

TEST_F(IncludeCheckTest, AFailedCompileEndsWithTheCompilersOwnWords)
{
    const Outcome o = compile(QStringLiteral("core"), "#include \"records/Missing.h\"");
    EXPECT_NE(o.code, 0);
    EXPECT_TRUE(o.err.contains(QStringLiteral("records/Missing.h"))) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(QStringLiteral("CMake"))) << o.err.toStdString();
}

} // namespace
