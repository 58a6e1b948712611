// The run command's look at the screen before it builds: only sockets are
// looked at, and no connection is opened. A display that may answer goes on to
// the build, what cannot be judged so is left to the program, and a display
// whose sockets are not there is said in the program's own line before
// anything is built. Every display number a case names is the test's own,
// whatever else runs on the machine. A program folder that cannot be written
// is said before the build too.

#include "support/Files.h"
#include "support/OwnedDisplay.h"
#include "support/Processes.h"
#include "support/ScreenEnvironment.h"
#include "ui/Screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral(VELMORA_SOURCE_DIR);

// A compositor's socket in a folder of the test's own, listening and never answering.
class CompositorSocket {
public:
    explicit CompositorSocket(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0
            && (::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
                || ::listen(m_fd, 4) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CompositorSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CompositorSocket(const CompositorSocket &) = delete;
    CompositorSocket &operator=(const CompositorSocket &) = delete;
    bool listening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

TEST(RunCommandScreen, NoScreenIsSaidBeforeAnythingElse)
{
    // With no PATH the script could not even build.
    QTemporaryDir runtime;
    QProcessEnvironment bare = screenEnvironment(runtime.path(), {});
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
    const ProcessOutcome script =
        runProcess(QStringLiteral("/bin/bash"), {kSource + QStringLiteral("/scripts/run.sh")}, bare);
    EXPECT_EQ(script.code, 1);
    EXPECT_EQ(script.err.toStdString(), std::string(ui::kNoDesktop) + "\n");
    EXPECT_EQ(script.out.toStdString(), "");
}

// The run command's copy, with the install step's, stands in a tree of its
// own whose build step only says it ran; the program folder is the tree's
// unless a case names another.
class RunCommandScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(tree.filePath(QStringLiteral("scripts")));
        for (const QString &name : {QStringLiteral("run.sh"), QStringLiteral("install.sh")})
            ASSERT_TRUE(QFile::copy(kSource + QStringLiteral("/scripts/") + name,
                                    tree.filePath(QStringLiteral("scripts/") + name)));
        put(tree.filePath(QStringLiteral("scripts/setup.sh")), "#!/bin/sh\necho building\nexit 3\n");
        QFile::setPermissions(tree.filePath(QStringLiteral("scripts/setup.sh")), QFile::ReadOwner | QFile::ExeOwner);
    }
    ProcessOutcome runCommand(const QStringList &settings)
    {
        return runProcess(QStringLiteral("/bin/bash"), {tree.filePath(QStringLiteral("scripts/run.sh"))},
                          screenEnvironment(runtime.path(), QStringList{QStringLiteral("VELMORA_PROGRAM_FOLDER=")
                                                                        + tree.filePath(QStringLiteral("Velmora"))}
                                                                + settings));
    }
    QTemporaryDir tree, runtime;
};

using RunCommandFolderTest = RunCommandScreenTest;

TEST_F(RunCommandFolderTest, AProgramFolderThatCannotBeWrittenIsSaidBeforeAnythingIsBuilt)
{
    put(tree.filePath(QStringLiteral("file")), "a file, not a folder");
    QFile::link(tree.filePath(QStringLiteral("nowhere")), tree.filePath(QStringLiteral("dangling")));
    const struct {
        QString folder;
        bool goesOn;
    } cases[] = {
        {tree.filePath(QStringLiteral("file")), false},
        {tree.filePath(QStringLiteral("file/Velmora")), false},
        {tree.filePath(QStringLiteral("file/a/b/Velmora")), false},
        {tree.filePath(QStringLiteral("dangling")), false},
        {tree.filePath(QStringLiteral("new/Velmora")), true},
        {tree.path(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const ProcessOutcome o = runCommand(
            {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("VELMORA_PROGRAM_FOLDER=") + c.folder});
        if (c.goesOn) {
            EXPECT_EQ(o.code, 3) << o.err.toStdString();
            EXPECT_EQ(o.out.toStdString(), "building\n");
        } else {
            EXPECT_EQ(o.code, 1);
            EXPECT_EQ(o.err.toStdString(), "Impossibile installare in " + c.folder.toStdString()
                                               + ": la cartella non si può creare o non è scrivibile.\n");
            EXPECT_EQ(o.out.toStdString(), "");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(tree.filePath(QStringLiteral("new")))) << "the check makes nothing";
}

TEST_F(RunCommandScreenTest, DisplaysThatMayAnswerGoOnAndMissingSocketsAreSaid)
{
    // Local X displays reached each by one name alone: the socket file, the
    // abstract socket (a container that does not see the host's
    // /tmp/.X11-unix), the TCP port of this machine (":N" falls back to it);
    // and one reached by none, its socket file's place held by a plain file
    // and its abstract name bound without listening.
    const OwnedDisplay file({.file = true}), abstract({.abstract = true}), tcp({.tcp = true}), absent({});
    for (const OwnedDisplay *display : {&file, &abstract, &tcp, &absent})
        ASSERT_TRUE(display->owned()) << display->why().toStdString();
    const auto x = [](const char *form, const OwnedDisplay &display) {
        return QStringLiteral("DISPLAY=") + QString::fromLatin1(form).arg(display.number());
    };
    // A Wayland compositor's socket, and a plain file where one would be.
    const CompositorSocket compositor(runtime.filePath(QStringLiteral("velmora-test")));
    ASSERT_TRUE(compositor.listening());
    put(runtime.filePath(QStringLiteral("velmora-file")), "");

    const struct {
        QStringList settings;
        bool goesOn;
    } cases[] = {
        {{x(":%1", file)}, true},
        {{x("unix:%1.0", file)}, true},
        {{x(":%1", abstract)}, true},
        {{x("unix:%1.0", abstract)}, true},
        {{x(":%1.0", tcp)}, true},
        {{x(":%1.12", tcp)}, true},
        // Over the network, or a form not known here: the program's to judge.
        {{x("127.0.0.1:%1", tcp)}, true},
        {{x("127.0.0.1:%1.0", absent)}, true},
        {{QStringLiteral("DISPLAY=velmora-no-such-host.invalid:10.0")}, true},
        {{QStringLiteral("DISPLAY=:x")}, true},
        {{QStringLiteral("WAYLAND_DISPLAY=velmora-test")}, true},
        {{QStringLiteral("WAYLAND_DISPLAY=") + runtime.filePath(QStringLiteral("velmora-test"))}, true},
        {{QStringLiteral("WAYLAND_DISPLAY=velmora-none"), QStringLiteral("WAYLAND_SOCKET=3")}, true},
        {{x(":%1", absent), QStringLiteral("WAYLAND_DISPLAY=velmora-test")}, true},
        // A Qt platform chosen by hand is the program's to check, with or without a display.
        {{QStringLiteral("QT_QPA_PLATFORM=xcb"), x(":%1", absent)}, true},
        {{QStringLiteral("QT_QPA_PLATFORM=xcb")}, true},
        {{QStringLiteral("QT_QPA_PLATFORM=offscreen")}, true},
        {{x("unix:%1", tcp)}, false},
        {{x(":%1", absent)}, false},
        {{x(":%1.0", absent)}, false},
        {{x(":%1.12", absent)}, false},
        {{x("unix:%1", absent)}, false},
        {{x("unix:%1.0", absent)}, false},
        {{QStringLiteral("WAYLAND_DISPLAY=velmora-none")}, false},
        {{QStringLiteral("WAYLAND_DISPLAY=velmora-file")}, false},
        {{QStringLiteral("WAYLAND_DISPLAY=") + runtime.filePath(QStringLiteral("velmora-file"))}, false},
        {{x(":%1", absent), QStringLiteral("WAYLAND_DISPLAY=velmora-none")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        const ProcessOutcome o = runCommand(c.settings);
        if (c.goesOn) {
            EXPECT_EQ(o.code, 3) << o.err.toStdString();
            EXPECT_EQ(o.out.toStdString(), "building\n");
        } else {
            EXPECT_EQ(o.code, 1);
            EXPECT_EQ(o.err.toStdString(), ui::screenSilent(c.settings).toStdString() + "\n");
            EXPECT_EQ(o.out.toStdString(), "");
        }
    }
}

} // namespace
