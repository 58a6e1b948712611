#pragma once
// A print system of the test's own: a CUPS scheduler (Debian's cups) started
// with its configuration, spool, state and logs in a temporary folder,
// listening on a local socket there and nowhere else, with one queue "Prova"
// (the default destination) printing into a file of that folder. Each job's
// document stays in the spool as the exact bytes the program sent. While it
// runs, CUPS_SERVER points the program and the CUPS commands at it; it is
// stopped by its process id.
//
//     PrivateCups cups;
//     if (!cups.running()) GTEST_SKIP() << cups.why();
//     ... print ...
//     cups.jobFiles()    // the documents received, oldest first

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateCups {
public:
    static constexpr const char *kQueue = "Prova";

    PrivateCups();  // starts the scheduler and adds the queue
    ~PrivateCups(); // stops the scheduler, restores CUPS_SERVER

    bool running() const { return m_running; }
    // Why the scheduler is not running: what failed, with the end of its log.
    const QString &why() const { return m_why; }

    // Runs a CUPS command (lpadmin, cupsreject, lpstat...) against this
    // scheduler; true when it ends with 0. `output` gets stdout and stderr.
    bool run(const QString &command, const QStringList &arguments, QString *output = nullptr) const;
    // The queue "Prova" as new: enabled, accepting jobs, the default destination.
    bool resetQueue() const;
    // The documents of every job received so far, oldest first.
    QStringList jobFiles() const;
    // The program asks this scheduler from now on, or the one at `socket`.
    static void useServer(const QByteArray &socket);

    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }

private:
    bool start();
    QString logTail() const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_running = false;
    QString m_why;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};
