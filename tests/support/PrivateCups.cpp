#include "support/PrivateCups.h"

#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <csignal>

namespace {

// The CUPS programs live in sbin, which an ordinary user's PATH may lack.
QString findProgram(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : onPath;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCups::PrivateCups()
{
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    m_running = start();
    if (m_running)
        useServer(socket().toLocal8Bit());
}

PrivateCups::~PrivateCups()
{
    resume(); // a paused scheduler would not hear its end
    stopProcess(m_cupsd);
    if (m_hadServer)
        useServer(m_previousServer);
    else
        useServer({});
}

bool PrivateCups::pause() const { return m_cupsd.processId() > 0 && ::kill(pid_t(m_cupsd.processId()), SIGSTOP) == 0; }

bool PrivateCups::resume() const { return m_cupsd.processId() > 0 && ::kill(pid_t(m_cupsd.processId()), SIGCONT) == 0; }

void PrivateCups::useServer(const QByteArray &socket)
{
    if (socket.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", socket);
    // libcups keeps the server it first found; make it look again.
    cupsSetServer(nullptr);
}

bool PrivateCups::start()
{
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || findProgram(QStringLiteral("lpadmin")).isEmpty()) {
        m_why = QStringLiteral("cupsd and lpadmin (Debian packages cups, cups-client) are not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder for the scheduler");
        return false;
    }
    const QString d = m_dir.path();
    // The scheduler's helpers run as lp and must reach into the folder.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                 | QFileDevice::ExeOther);
    for (const char *sub : {"spool", "spool/tmp", "state", "cache", "log"})
        QDir(d).mkpath(QString::fromLatin1(sub));
    const QString conf =
        QStringLiteral("Listen %1/cups.sock\n"
                       "LogLevel info\n"
                       "Browsing No\n"
                       "WebInterface No\n"
                       "PreserveJobFiles Yes\n"
                       "PreserveJobHistory Yes\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(d);
    const QString files = QStringLiteral("User lp\n"
                                         "Group lp\n"
                                         "FileDevice Yes\n"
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
    if (!writeText(d + QStringLiteral("/cupsd.conf"), conf)
        || !writeText(d + QStringLiteral("/cups-files.conf"), files)) {
        m_why = QStringLiteral("cannot write the scheduler's configuration in ") + d;
        return false;
    }

    endsWithTheTest(m_cupsd);
    m_cupsd.setStandardOutputFile(QProcess::nullDevice());
    m_cupsd.setStandardErrorFile(QProcess::nullDevice());
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        m_why = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    // Ready once it answers on its socket.
    const QDeadlineTimer deadline(20000);
    QString answer;
    while (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer)
           || !answer.contains(QStringLiteral("scheduler is running"))) {
        if (m_cupsd.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_why = QStringLiteral("cupsd did not come up. Its log:\n") + logTail();
            return false;
        }
        QThread::msleep(100);
    }
    if (!resetQueue()) {
        m_why = QStringLiteral("lpadmin could not add the queue Prova. The scheduler's log:\n") + logTail();
        return false;
    }
    return true;
}

bool PrivateCups::run(const QString &command, const QStringList &arguments, QString *output) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(findProgram(command), arguments);
    const bool done =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return done;
}

bool PrivateCups::resetQueue() const
{
    const QString queue = QString::fromLatin1(kQueue);
    // A raw queue keeps the document as sent; a file: device needs FileDevice Yes.
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                           QStringLiteral("file://") + m_dir.path() + QStringLiteral("/out"),
                                           QStringLiteral("-m"), QStringLiteral("raw")})
           && run(QStringLiteral("cupsaccept"), {queue}) && run(QStringLiteral("cupsenable"), {queue})
           && run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue});
}

bool PrivateCups::addConvertingQueue(QString *why) const
{
    const QString ppd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
    if (!QFile::exists(ppd)) {
        *why = ppd + QStringLiteral(" (Debian package cups-filters) is not installed");
        return false;
    }
    QString output;
    if (run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), QString::fromLatin1(kConvertingQueue), QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file://") + printedFile(), QStringLiteral("-P"), ppd},
            &output))
        return true;
    *why = QStringLiteral("lpadmin could not add the queue ProvaPdf: ") + output;
    return false;
}

bool PrivateCups::waitForJobs() const
{
    const QDeadlineTimer deadline(30000);
    QString pending;
    while (!run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &pending) || !pending.trimmed().isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool PrivateCups::removeQueues() const
{
    for (const char *queue : {kQueue, kConvertingQueue})
        run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QString::fromLatin1(queue)});
    // lpstat fails when it has no destination to list.
    QString left;
    run(QStringLiteral("lpstat"), {QStringLiteral("-e")}, &left);
    return !left.contains(QLatin1String(kQueue)); // the name of both queues begins so
}

QStringList PrivateCups::jobFiles() const
{
    QDir spool(m_dir.path() + QStringLiteral("/spool"));
    QStringList files;
    for (const QString &name : spool.entryList({QStringLiteral("d*-*")}, QDir::Files, QDir::Name))
        files << spool.filePath(name);
    return files;
}

namespace {

struct IppAnswer {
    ipp_t *ipp = nullptr;
    ~IppAnswer() { ippDelete(ipp); }
};

// An answer of the scheduler to `request` (which it frees), over a connection
// to its socket; nullptr when it does not answer.
ipp_t *askScheduler(const QString &socket, ipp_t *request)
{
    http_t *http =
        httpConnect2(socket.toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) {
        ippDelete(request);
        return nullptr;
    }
    httpSetTimeout(http, 10, nullptr, nullptr);
    ipp_t *answer = cupsDoRequest(http, request, "/");
    httpClose(http);
    return answer;
}

} // namespace

std::vector<int> PrivateCups::jobs() const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    const IppAnswer answer{askScheduler(socket(), request)};
    std::vector<int> ids;
    for (ipp_attribute_t *a = ippFindAttribute(answer.ipp, "job-id", IPP_TAG_INTEGER); a;
         a = ippFindNextAttribute(answer.ipp, "job-id", IPP_TAG_INTEGER))
        ids.push_back(ippGetInteger(a, 0));
    std::sort(ids.begin(), ids.end());
    return ids;
}

QByteArray PrivateCups::jobAttribute(int job, const char *name) const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 QByteArray("ipp://localhost/jobs/" + QByteArray::number(job)).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    // The job's private attributes (its name) only to its owner.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const IppAnswer answer{askScheduler(socket(), request)};
    ipp_attribute_t *attribute = ippFindAttribute(answer.ipp, name, IPP_TAG_ZERO);
    if (!attribute)
        return {};
    char text[1024];
    ippAttributeString(attribute, text, sizeof text);
    return text;
}

QByteArray PrivateCups::document(int job) const
{
    QFile file(m_dir.path() + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString PrivateCups::logTail() const
{
    QFile log(m_dir.path() + QStringLiteral("/log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    return QString::fromLocal8Bit(log.readAll().right(2000));
}
