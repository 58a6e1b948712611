/*
 * Starts a private Xvfb display for a test and offers queries against it. The constructor builds
 * the server's options, can pin the server to one CPU in the child, starts it with its errors
 * logged to Xvfb.log, and reads the display number the server prints once it listens. running is
 * set only after that number arrives. windows, viewable and client run X programs against that
 * display by setting DISPLAY for the child alone, and connectionsOf counts one pid's connection
 * lines in the log.
 */
#include "support/PrivateX.h"

#include "support/Processes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sched.h>

PrivateX::PrivateX(Options options)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_why = QStringLiteral("Xvfb not installed (scripts/setup.sh --tests installs it)");
        return;
    }
    // -displayfd 1 makes Xvfb pick a free display itself and write its number to standard output.
    // -nolisten tcp limits it to local connections.
    QStringList arguments = {QStringLiteral("-displayfd"), QStringLiteral("1"),       QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"),        QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1024x768x24")};
    // Without -noreset, the server resets whenever its last client disconnects.
    if (!options.resets)
        arguments << QStringLiteral("-noreset");
    if (options.audit)
        arguments << QStringLiteral("-audit") << QStringLiteral("4");
    // This hook runs in the child. A negative cpu leaves the affinity alone; otherwise Xvfb is
    // bound to that single CPU.
    endsWithTheTest(m_server, [cpu = options.cpu] {
        if (cpu < 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ::sched_setaffinity(0, sizeof one, &one);
    });
    m_server.setStandardErrorFile(m_dir.filePath(QStringLiteral("Xvfb.log")));
    m_server.start(xvfb, arguments);
    // The display number, once the server listens on it.
    QByteArray number;
    // The number may arrive in pieces, so reading goes on until a whole line is there. Each wait
    // may last up to 20 s, and a server that exits or stays silent ends the loop without a
    // newline.
    while (!number.contains('\n') && m_server.waitForReadyRead(20000))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n')) {
        QFile log(m_dir.filePath(QStringLiteral("Xvfb.log")));
        log.open(QIODevice::ReadOnly);
        m_why = QStringLiteral("Xvfb did not start: ") + QString::fromUtf8(log.readAll().right(2000));
        return;
    }
    // For example, an output of "99\n" gives ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    m_running = true;
}

PrivateX::~PrivateX() { stopProcess(m_server); }

int PrivateX::connectionsOf(qint64 pid) const
{
    QFile log(m_dir.filePath(QStringLiteral("Xvfb.log")));
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    // The pattern puts a space after the pid, so pid 12 does not match a line about pid 123.
    const QRegularExpression connected(QStringLiteral("client \\d+ connected from .*pid=%1 ").arg(pid));
    // -1 above means the log could not be opened, which is different from 0, no connections.
    return int(QString::fromUtf8(log.readAll()).count(connected));
}

namespace {

// What xwininfo says about the display, asked with `arguments`.
QString xwininfo(const QString &display, const QStringList &arguments)
{
    QProcess ask;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    ask.setProcessEnvironment(env);
    ask.start(QStringLiteral("xwininfo"), arguments);
    // A hung xwininfo is killed and reaped, and an empty string comes back, so viewable then
    // returns false.
    if (!ask.waitForFinished(10000)) {
        ask.kill();
        ask.waitForFinished();
        return {};
    }
    return QString::fromUtf8(ask.readAllStandardOutput());
}

} // namespace

QString PrivateX::windows() const { return xwininfo(m_display, {QStringLiteral("-root"), QStringLiteral("-tree")}); }

bool PrivateX::viewable(const QString &name) const
{
    // True only when xwininfo finds the named window and reports it viewable. An unknown name or a
    // timeout gives false.
    return xwininfo(m_display, {QStringLiteral("-name"), name}).contains(QLatin1String("Map State: IsViewable"));
}

bool PrivateX::client(const QString &program, const QStringList &arguments) const
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    run.setProcessEnvironment(env);
    // Output is discarded, so only the exit status reports the result.
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(program, arguments);
    if (!run.waitForFinished(10000)) {
        run.kill();
        run.waitForFinished();
        return false;
    }
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}
