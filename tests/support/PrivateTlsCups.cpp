/*
 * Runs a private CUPS scheduler that demands encryption inside the test's network namespace, and
 * lets the test talk to it and inspect it. The constructor saves CUPS_SERVER, then start does the
 * setup: it checks the namespace and the programs, puts kAddress on lo, writes both configuration
 * files into the temporary folder, launches cupsd, waits for it and adds the queue. Only when
 * start succeeds is CUPS_SERVER pointed at server(). The destructor stops cupsd and restores the
 * old value. Setup commands go through the scheduler's local socket, while run goes over the
 * network address, where encryption is required.
 */
#include "support/PrivateTlsCups.h"

#include "support/PrivateCups.h"
#include "support/PrivateNetwork.h"
#include "support/Processes.h"

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Writes the text as UTF-8, replacing any earlier content, and counts a short write as a failure.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateTlsCups::PrivateTlsCups()
{
    // Both whether the variable existed and its value are kept, so the destructor passes the old
    // value back only when there was one.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    m_running = start();
    // On failure CUPS_SERVER is left as it was, and why() says what went wrong.
    if (m_running)
        PrivateCups::useServer(server().toLatin1());
}

PrivateTlsCups::~PrivateTlsCups()
{
    // cupsd is stopped before CUPS_SERVER is restored. This also runs when start failed, in which
    // case no scheduler was ever started.
    stopProcess(m_cupsd);
    PrivateCups::useServer(m_hadServer ? m_previousServer : QByteArray());
}

// Joins kAddress and kPort as host:port, the form CUPS_SERVER takes.
QString PrivateTlsCups::server() { return QString::fromLatin1(kAddress) + QLatin1Char(':') + QString::number(kPort); }

bool PrivateTlsCups::start()
{
    // Outside the namespace, bringUpLoopback and addAddress would act on the machine's own lo, so
    // start stops before reaching them.
    if (!PrivateNetwork::inside()) {
        m_why = QStringLiteral("PrivateTlsCups runs only inside a private network (VELMORA_IN_PRIVATE_NETWORK)");
        return false;
    }
    const QString cupsd = PrivateNetwork::findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || PrivateNetwork::findProgram(QStringLiteral("lpadmin")).isEmpty()) {
        m_why = QStringLiteral("cupsd and lpadmin (Debian packages cups, cups-client) are not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder for the scheduler");
        return false;
    }
    // Both must succeed before cupsd starts, because its Listen line binds to kAddress. Each
    // helper fills m_why itself.
    if (!PrivateNetwork::bringUpLoopback(&m_why) || !PrivateNetwork::addAddress("lo:1", kAddress, &m_why))
        return false;
    const QString d = m_dir.path();
    // The scheduler's helpers run as lp and must reach into the folder.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                 | QFileDevice::ExeOther);
    // Every folder the configuration names must exist before cupsd reads it. spool receives the
    // job files that jobFiles lists, and ssl receives the certificate.
    for (const char *sub : {"spool", "spool/tmp", "state", "cache", "log", "ssl"})
        QDir(d).mkpath(QString::fromLatin1(sub));
    // The first Listen is the folder's socket, used for setup; the second is kAddress:kPort, used
    // by the clients under test. Encryption Required on / covers every resource, and
    // PreserveJobFiles keeps each document in spool, which jobFiles depends on. The first arg call
    // fills %1 and %2, and the second fills the lowest remaining one, %3, with kPort.
    const QString conf = QStringLiteral("Listen %1/cups.sock\n"
                                        "Listen %2:%3\n"
                                        "LogLevel debug\n"
                                        "Browsing No\n"
                                        "WebInterface No\n"
                                        "PreserveJobFiles Yes\n"
                                        "PreserveJobHistory Yes\n"
                                        "<Location />\n  Encryption Required\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(d, QString::fromLatin1(kAddress))
                             .arg(kPort);
    // The certificate is made on the first encrypted connection, in ssl/.
    const QString files = QStringLiteral("User lp\n"
                                         "Group lp\n"
                                         "FileDevice Yes\n"
                                         "CreateSelfSignedCerts yes\n"
                                         "ServerKeychain %1/ssl\n"
                                         "ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool/tmp\n"
                                         "StateDir %1/state\n"
                                         "CacheDir %1/cache\n"
                                         "Printcap %1/printcap\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n")
                              .arg(d);
    // These two files are passed to cupsd with -c and -s below, in place of the system's own
    // configuration.
    if (!writeText(d + QStringLiteral("/cupsd.conf"), conf)
        || !writeText(d + QStringLiteral("/cups-files.conf"), files)) {
        m_why = QStringLiteral("cannot write the scheduler's configuration in ") + d;
        return false;
    }
    // -f keeps cupsd in the foreground so that the QProcess follows it. Its messages go to
    // log/error_log, so the process output is discarded.
    if (!PrivateNetwork::startServer(m_cupsd, cupsd,
                                     {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                                      QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")},
                                     QProcess::nullDevice(), &m_why))
        return false;
    // answer is shared by the readiness check and the lpadmin calls, so an error message shows the
    // output of the last command run.
    QString answer;
    if (!PrivateNetwork::waitUntil(
            [&] {
                // The wait also ends when cupsd has exited, so a crash does not cost the full 20
                // s. The state check after the loop tells that case apart from readiness.
                return m_cupsd.state() == QProcess::NotRunning
                       || (runLocally(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer)
                           && answer.contains(QStringLiteral("scheduler is running")));
            },
            20000)
        || m_cupsd.state() == QProcess::NotRunning) {
        m_why = QStringLiteral("cupsd did not come up. Its log:\n") + logTail();
        return false;
    }
    const QString queue = QString::fromLatin1(kQueue);
    if (!runLocally(QStringLiteral("lpadmin"),
                    {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("file://") + d + QStringLiteral("/out"), QStringLiteral("-m"),
                     QStringLiteral("raw")},
                    &answer)
        || !runLocally(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}, &answer)) {
        m_why = QStringLiteral("lpadmin could not add the queue Prova: ") + answer;
        return false;
    }
    return true;
}

// run and runLocally differ only in where CUPS_SERVER points: run uses the network address, where
// encryption is required, and runLocally uses the socket path, where it is not.
bool PrivateTlsCups::run(const QString &command, const QStringList &arguments, QString *output) const
{
    return runWith(server(), command, arguments, output);
}

bool PrivateTlsCups::runLocally(const QString &command, const QStringList &arguments, QString *output) const
{
    return runWith(m_dir.path() + QStringLiteral("/cups.sock"), command, arguments, output);
}

bool PrivateTlsCups::runWith(const QString &serverName, const QString &command, const QStringList &arguments,
                             QString *output) const
{
    // CUPS_SERVER is set for the child alone, so this process's environment is untouched.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), serverName);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // findProgram also searches sbin, where lpadmin may be installed. An empty path makes start
    // fail, and the call then returns false.
    process.start(PrivateNetwork::findProgram(command), arguments);
    // Anything other than a normal exit with code 0 within 30 s is a failure. The output is read
    // in every case, so the caller sees what the command printed.
    const bool done =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return done;
}

QStringList PrivateTlsCups::jobFiles() const
{
    // The scheduler names job documents d, then the zero-padded job number, a dash and the file
    // number, as in d00001-001. Sorting by name therefore gives the order in which jobs arrived.
    QDir spool(m_dir.path() + QStringLiteral("/spool"));
    QStringList files;
    for (const QString &name : spool.entryList({QStringLiteral("d*-*")}, QDir::Files, QDir::Name))
        files << spool.filePath(name);
    return files;
}

QByteArray PrivateTlsCups::plainAnswer()
{
    // This is a plain TCP socket rather than libcups, so the request goes out unencrypted and the
    // scheduler's first answer line comes back as it is.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "(no socket)";
    // A silent server fails the question, not the test run.
    const timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    ::inet_pton(AF_INET, kAddress, &address.sin_addr);
    QByteArray answer;
    // A failed connect is reported as text rather than an empty answer. A short send leaves the
    // answer empty.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        const QByteArray question = "GET / HTTP/1.1\r\nHost: " + server().toLatin1() + "\r\nConnection: close\r\n\r\n";
        if (::send(fd, question.constData(), static_cast<size_t>(question.size()), MSG_NOSIGNAL) == question.size()) {
            char piece[512];
            ssize_t got = 0;
            // Reading stops at the first CRLF, which ends the status line, or when the peer closes
            // or the receive limit runs out.
            while (!answer.contains("\r\n") && (got = ::recv(fd, piece, sizeof piece, 0)) > 0)
                answer.append(piece, got);
        }
    } else {
        answer = "(no connection)";
    }
    ::close(fd);
    // For example, "HTTP/1.1 426 Upgrade Required\r\nDate: ..." gives the text before the first
    // CRLF. An answer without a CRLF, such as the two failure notes, comes back whole.
    const qsizetype end = answer.indexOf("\r\n");
    return end < 0 ? answer : answer.left(end);
}

QString PrivateTlsCups::logTail() const
{
    // Only the last 2000 bytes are read, because at LogLevel debug the log grows long.
    QFile log(m_dir.path() + QStringLiteral("/log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    return QString::fromLocal8Bit(log.readAll().right(2000));
}
