#include "support/PrivateDnsSd.h"

#include "support/PrivateNetwork.h"
#include "support/Processes.h"

#include <QDir>
#include <QFile>

#include <cups/cups.h>

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether any mount of this process's namespace passes mounts on to peers
// ("shared:" in its optional fields). Called in a child just forked, on the
// small stack Qt gives it: only system calls and a small buffer.
bool anyMountShared()
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char buffer[256];
    size_t kept = 0;
    bool shared = false;
    ssize_t got;
    while (!shared && (got = ::read(fd, buffer + kept, sizeof buffer - 1 - kept)) > 0) {
        const size_t size = kept + size_t(got);
        buffer[size] = '\0';
        shared = std::strstr(buffer, "shared:") != nullptr;
        // The last few bytes again at the front, so a word cut between two reads is still seen.
        kept = std::min<size_t>(size, 7);
        std::memmove(buffer, buffer + size - kept, kept);
    }
    ::close(fd);
    return shared;
}

using PrivateNetwork::findProgram;

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

bool fileContains(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

// The printer listens here; the namespace is the test's own, so a fixed port meets no one.
constexpr int kPrinterPort = 8631;

} // namespace

PrivateDnsSd::PrivateDnsSd(Responder responder)
{
    m_hadBus = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    m_previousBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    m_running = start(responder);
}

PrivateDnsSd::~PrivateDnsSd()
{
    stopProcess(m_printer);
    m_cups.reset();
    stopProcess(m_avahi);
    stopProcess(m_bus);
    if (m_hadBus)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_previousBus);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

bool PrivateDnsSd::start(Responder responder)
{
    if (!PrivateNetwork::inside()) {
        m_why = QStringLiteral("PrivateDnsSd runs only inside a private network (VELMORA_IN_PRIVATE_NETWORK)");
        return false;
    }
    const bool withPrinter = responder == Responder::WithPrinter;
    for (const char *program : {"dbus-daemon", "avahi-daemon", "ippeveprinter"}) {
        if (findProgram(QString::fromLatin1(program)).isEmpty() && (withPrinter || program[0] == 'd')) {
            m_why = QString::fromLatin1(program)
                    + QStringLiteral(" is not installed (Debian packages dbus-daemon, avahi-daemon, cups-ipp-utils)");
            return false;
        }
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder for the network's servers");
        return false;
    }
    // The scheduler's backends run as lp and reach the bus's socket in here.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther);
    if (!PrivateNetwork::bringUpLoopback(&m_why) || !startBus())
        return false;
    if (withPrinter && (!startResponder() || !startPrinter()))
        return false;
    // The scheduler asks the responder on the bus it inherits.
    m_cups.emplace();
    if (!m_cups->running()) {
        m_why = QStringLiteral("the private scheduler did not start: ") + m_cups->why();
        return false;
    }
    if (!withPrinter)
        return true;
    // Ready once the system's own client finds the printer through the scheduler's libcups.
    QString listed;
    if (!PrivateNetwork::waitUntil(
            [&] {
                return m_cups->run(QStringLiteral("lpstat"), {QStringLiteral("-e")}, &listed)
                       && listed.split(QLatin1Char('\n')).contains(QString::fromLatin1(kPrinter));
            },
            20000)) {
        m_why = QStringLiteral("lpstat -e does not list %1; it says:\n%2\navahi-daemon's log:\n%3")
                    .arg(QString::fromLatin1(kPrinter), listed, logTail(QStringLiteral("avahi.log")));
        return false;
    }
    return true;
}

bool PrivateDnsSd::startBus()
{
    const QString d = m_dir.path();
    // A bus of the test's alone: anyone on it may own and call anything.
    const QString conf =
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>system</type>\n"
                       "  <listen>unix:path=%1/bus</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow user=\"*\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "    <allow send_type=\"method_call\"/>\n"
                       "    <allow send_destination=\"*\"/>\n"
                       "    <allow receive_type=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
            .arg(d);
    if (!writeText(d + QStringLiteral("/bus.conf"), conf)) {
        m_why = QStringLiteral("cannot write the bus's configuration in ") + d;
        return false;
    }
    const QString log = d + QStringLiteral("/bus.log");
    if (!PrivateNetwork::startServer(m_bus, findProgram(QStringLiteral("dbus-daemon")),
                                     {QStringLiteral("--config-file=") + d + QStringLiteral("/bus.conf"),
                                      QStringLiteral("--nofork"), QStringLiteral("--print-address")},
                                     log, &m_why))
        return false;
    // It prints its address once it listens.
    if (!PrivateNetwork::waitUntil(
            [&] { return fileContains(log, "unix:path=") || m_bus.state() == QProcess::NotRunning; }, 10000)
        || m_bus.state() == QProcess::NotRunning) {
        m_why = QStringLiteral("dbus-daemon did not come up:\n") + logTail(QStringLiteral("bus.log"));
        return false;
    }
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") + d + QStringLiteral("/bus")));
    return true;
}

bool PrivateDnsSd::startResponder()
{
    const QString d = m_dir.path();
    const QString conf = QStringLiteral("[server]\n"
                                        "use-ipv4=yes\n"
                                        "use-ipv6=no\n"
                                        "allow-interfaces=lo\n"
                                        "enable-dbus=yes\n"
                                        "[wide-area]\n"
                                        "enable-wide-area=no\n"
                                        "[publish]\n"
                                        "publish-hinfo=no\n"
                                        "publish-workstation=no\n");
    if (!writeText(d + QStringLiteral("/avahi-daemon.conf"), conf)
        || !QDir(d).mkpath(QStringLiteral("run/avahi-daemon"))) {
        m_why = QStringLiteral("cannot write avahi-daemon's configuration in ") + d;
        return false;
    }
    // avahi-daemon keeps its pid file and socket in /run/avahi-daemon, fixed
    // at build time: in a mount namespace of its own, /run is the test's folder.
    const QByteArray run = QFile::encodeName(d + QStringLiteral("/run"));
    // In a chroot whose root is no mount point (a fresh system made by
    // debootstrap) "/" cannot be made private; there the bind is still the
    // namespace's alone when no mount is shared, since only a shared mount
    // passes mounts on to its peers.
    const auto ownRun = [run] {
        if (::unshare(CLONE_NEWNS) != 0)
            ::_exit(124);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 && anyMountShared())
            ::_exit(124);
        if (::mount(run.constData(), "/run", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(124);
    };
    const QString log = d + QStringLiteral("/avahi.log");
    if (!PrivateNetwork::startServer(m_avahi, findProgram(QStringLiteral("avahi-daemon")),
                                     {QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"),
                                      QStringLiteral("-f"), d + QStringLiteral("/avahi-daemon.conf")},
                                     log, &m_why, ownRun))
        return false;
    if (!PrivateNetwork::waitUntil(
            [&] { return fileContains(log, "Server startup complete") || m_avahi.state() == QProcess::NotRunning; },
            10000)
        || m_avahi.state() == QProcess::NotRunning) {
        m_why = QStringLiteral("avahi-daemon did not come up (exit %1):\n%2")
                    .arg(m_avahi.exitCode())
                    .arg(logTail(QStringLiteral("avahi.log")));
        return false;
    }
    return true;
}

bool PrivateDnsSd::startPrinter()
{
    const QString d = m_dir.path();
    QDir(d).mkpath(QStringLiteral("jobs"));
    QDir(d).mkpath(QStringLiteral("printer-keys"));
    // -K keeps its self-signed certificate here, not in the system's /etc/cups/ssl.
    return PrivateNetwork::startServer(m_printer, findProgram(QStringLiteral("ippeveprinter")),
                                       {QStringLiteral("-f"), QStringLiteral("application/pdf"), QStringLiteral("-k"),
                                        QStringLiteral("-d"), d + QStringLiteral("/jobs"), QStringLiteral("-K"),
                                        d + QStringLiteral("/printer-keys"), QStringLiteral("-p"),
                                        QString::number(kPrinterPort), QString::fromLatin1(kPrinter)},
                                       d + QStringLiteral("/printer.log"), &m_why);
}

QStringList PrivateDnsSd::printedFiles() const
{
    QDir jobs(m_dir.path() + QStringLiteral("/jobs"));
    QStringList files;
    // Named "<job id>-<document>": oldest first by the id.
    QStringList names = jobs.entryList(QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.section('-', 0, 0).toInt() < b.section('-', 0, 0).toInt();
    });
    for (const QString &name : names)
        files << jobs.filePath(name);
    return files;
}

bool PrivateDnsSd::waitForPrinted(int count, int limitMs) const
{
    return PrivateNetwork::waitUntil([&] { return printedFiles().size() >= count; }, limitMs);
}

QStringList PrivateDnsSd::destinationsSeenHere()
{
    QStringList names;
    const auto add = [](void *user, unsigned flags, cups_dest_t *dest) -> int {
        if (!(flags & CUPS_DEST_FLAGS_REMOVED))
            static_cast<QStringList *>(user)->append(QString::fromUtf8(dest->name));
        return 1;
    };
    cupsEnumDests(CUPS_DEST_FLAGS_NONE, 5000, nullptr, 0, 0, add, &names);
    names.removeDuplicates();
    return names;
}

QList<qint64> PrivateDnsSd::pids() const
{
    QList<qint64> ids;
    for (const QProcess *process : {&m_bus, &m_avahi, &m_printer})
        if (process->processId() > 0)
            ids << process->processId();
    if (m_cups && m_cups->pid() > 0)
        ids << m_cups->pid();
    return ids;
}

QString PrivateDnsSd::logTail(const QString &name) const
{
    QFile log(m_dir.path() + QLatin1Char('/') + name);
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    return QString::fromLocal8Bit(log.readAll().right(2000));
}
