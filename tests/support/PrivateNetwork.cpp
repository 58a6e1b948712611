/*
 * Gives each test a network namespace of its own by running the current GoogleTest test again in a
 * child of this executable, then reading the child's verdict from its output. It also supplies the
 * pieces a test uses once inside. runCurrentTestInside marks the child with an environment
 * variable that inside() checks, so the header's macro runs the test body only in the child. The
 * child leaves the shared network just before exec. Inside, bringUpLoopback and addAddress set up
 * lo through ioctl calls on a short-lived datagram socket, startServer launches helpers that log
 * to a file, and waitUntil polls until they are ready.
 */
#include "support/PrivateNetwork.h"

#include "support/Processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PrivateNetwork {

namespace {

// inside() tests only whether this variable is present, not its value; the parent sets it to 1 in
// the child's environment.
constexpr const char *kInsideVariable = "VELMORA_PRIVATE_NETWORK";

// Call this right after the failing call, because any later call may overwrite errno.
QString lastError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A socket to ask the kernel about interfaces with.
class ControlSocket {
public:
    // A datagram socket needs no connection and serves only as a handle for the interface ioctls.
    // SOCK_CLOEXEC keeps it out of the servers the test starts. On failure m_fd is negative, and
    // callers check fd() before using it.
    ControlSocket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~ControlSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ControlSocket(const ControlSocket &) = delete;
    ControlSocket &operator=(const ControlSocket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The request is zeroed and the name copied with at most IFNAMSIZ - 1 bytes, so it stays
// NUL-terminated. A longer name is cut short, not rejected.
ifreq request(const char *name)
{
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, name, IFNAMSIZ - 1);
    return ifr;
}

// The reason GoogleTest printed for a skip: the lines after "Skipped".
QString skipReason(const QString &output)
{
    // ": Skipped\n" is 10 characters long, so at + 10 is the first character of the reason. The
    // reason runs up to the next line that starts with "[" or to the end of the output. For
    // example, "x.cpp:5: Skipped\nno avahi\n[  SKIPPED ]" gives "no avahi".
    const qsizetype at = output.indexOf(QStringLiteral(": Skipped\n"));
    if (at < 0)
        return QStringLiteral("(skipped in the private network)");
    const qsizetype end = output.indexOf(QStringLiteral("\n["), at);
    return output.mid(at + 10, end < 0 ? -1 : end - at - 10).trimmed();
}

} // namespace

bool inside() { return qEnvironmentVariableIsSet(kInsideVariable); }

ChildOutcome runCurrentTestInside()
{
    // GoogleTest gives a current test only while a test body runs, so this must be called from
    // inside one, as the macro does.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInsideVariable), QStringLiteral("1"));
    // The parent records skips, judges them under CI and writes the report.
    for (const char *variable : {"VELMORA_SKIPS_FILE", "CI", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(variable));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // This hook runs in the child between fork and exec. There it leaves the parent's network
    // through unshare. On failure it uses only write and _exit, plain system calls. The parent
    // then sees a nonzero exit and reports the message as a failure.
    endsWithTheTest(child, [] {
        if (::unshare(CLONE_NEWNET) != 0) {
            static const char message[] = "\nno network namespace of the test's own: unshare(CLONE_NEWNET) failed "
                                          "(it needs root or CAP_SYS_ADMIN)\n";
            [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, message, sizeof message - 1);
            ::_exit(125);
        }
    });
    // The filter selects exactly this test. A DISABLED_ test also needs the flag below, or
    // GoogleTest would leave it out and the child would run nothing.
    QStringList arguments{QStringLiteral("--gtest_filter=") + name};
    if (name.contains(QStringLiteral("DISABLED_")))
        arguments << QStringLiteral("--gtest_also_run_disabled_tests");
    // This is the same executable with the same test. In the child inside() is true, so the macro
    // falls through into the test body.
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildOutcome outcome;
    // The test inside has limits of its own; this one only ends a child that hangs.
    if (!child.waitForFinished(10 * 60 * 1000)) {
        // Killing and then waiting reaps the child, so whatever it printed can still go into the
        // report.
        child.kill();
        child.waitForFinished();
        outcome.output = QStringLiteral("the test in the private network did not end in 10 minutes:\n")
                         + QString::fromLocal8Bit(child.readAll());
        return outcome;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Passing and skipping both require a normal exit with code 0. A crash or a nonzero code
    // counts as a failure whatever the output says.
    const bool ended = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // The skip line is matched together with the full test name.
    if (ended && output.contains(QStringLiteral("[  SKIPPED ] ") + name)) {
        outcome.kind = ChildOutcome::Skipped;
        outcome.output = skipReason(output);
    } else if (ended && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
        outcome.kind = ChildOutcome::Passed;
        // What the test said (measures, notes) stays in the parent's output.
        std::fputs(qPrintable(output), stdout);
    } else {
        // -1 stands for a crash, where exitCode has no meaning.
        outcome.output = QStringLiteral("the test in the private network failed (exit %1):\n")
                             .arg(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1)
                         + output;
    }
    return outcome;
}

bool bringUpLoopback(QString *why)
{
    const ControlSocket control;
    ifreq ifr = request("lo");
    if (control.fd() < 0 || ::ioctl(control.fd(), SIOCGIFFLAGS, &ifr) != 0) {
        *why = lastError("cannot read the flags of lo");
        return false;
    }
    // SIOCSIFFLAGS replaces the whole flag set, so the current flags are read first and the new
    // ones ORed in.
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP | IFF_RUNNING | IFF_MULTICAST);
    if (::ioctl(control.fd(), SIOCSIFFLAGS, &ifr) != 0) {
        *why = lastError("cannot bring lo up");
        return false;
    }
    return true;
}

bool addAddress(const char *label, const char *address, QString *why)
{
    const ControlSocket control;
    ifreq ifr = request(label);
    // ifr_addr is a generic sockaddr inside the request and is filled as an IPv4 one, which is why
    // the family is set first. With a label such as "lo:1", SIOCSIFADDR adds an alias address and
    // leaves lo's own addresses untouched.
    auto *in = reinterpret_cast<sockaddr_in *>(&ifr.ifr_addr);
    in->sin_family = AF_INET;
    // inet_pton returns 1 only for valid IPv4 text, so bad input is rejected before any kernel
    // call.
    if (::inet_pton(AF_INET, address, &in->sin_addr) != 1) {
        *why = QStringLiteral("not an IPv4 address: ") + QString::fromLatin1(address);
        return false;
    }
    if (control.fd() < 0 || ::ioctl(control.fd(), SIOCSIFADDR, &ifr) != 0) {
        *why = lastError("cannot add the address to lo");
        return false;
    }
    return true;
}

QString findProgram(const QString &name)
{
    // A user's PATH often lacks the sbin folders where daemons such as cupsd are installed, so
    // those folders are searched second.
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : onPath;
}

bool startServer(QProcess &process, const QString &program, const QStringList &arguments, const QString &log,
                 QString *why, std::function<void()> inChild)
{
    // The hook is set before start so that it is in place at fork. Output and errors are merged
    // into the one log file.
    endsWithTheTest(process, std::move(inChild));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(log);
    process.start(program, arguments);
    // This waits only for a successful exec. Whether the server is ready to serve is left to
    // waitUntil.
    if (!process.waitForStarted(10000)) {
        *why = program + QStringLiteral(" did not start: ") + process.errorString();
        return false;
    }
    return true;
}

// ready is asked at least once, even with limitMs 0, whose deadline has already expired. With 200
// ms it is asked about five times, 50 ms apart.
bool waitUntil(const std::function<bool()> &ready, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        // This blocks the calling thread between asks, and no events are processed in the
        // meantime.
        QThread::msleep(50);
    }
    return true;
}

} // namespace PrivateNetwork
