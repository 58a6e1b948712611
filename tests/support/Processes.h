#pragma once
// Runs a program to its end (a minute at most) and keeps what it said; stops
// a server a test started.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <csignal>
#include <functional>
#include <sys/prctl.h>

struct ProcessOutcome {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out, err;
};

inline ProcessOutcome runProcess(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                                 const QString &workingDirectory = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDirectory);
    p.start(program, arguments);
    ProcessOutcome o;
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

// A server the test starts with `process` (an X server, a bus) ends with the
// test's process, also when that is killed or crashes before its own end
// stops it: nothing the test started is left on the machine. `also` is run
// in the child as well, before the server starts.
inline void endsWithTheTest(QProcess &process, std::function<void()> also = {})
{
    process.setChildProcessModifier([also = std::move(also)] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (also)
            also();
    });
}

// Stops a server the test started (a print scheduler, an X server, a
// compositor) by its process id: asked first, then killed.
inline void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
