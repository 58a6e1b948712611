#pragma once
// A print system of the test's own: a CUPS scheduler (Debian's cups) started
// with its configuration, spool, state and logs in a temporary folder,
// listening on a local socket there and nowhere else, with one raw queue
// "Prova" (the default destination). Each job's document stays in the spool
// as the exact bytes the program sent. On request it also has a queue
// "ProvaPdf" that converts as a real printer's does (cups-filters' pdftopdf
// applies the job's options to the pages) and prints into a PDF file. While
// it runs, CUPS_SERVER points the program and the CUPS commands at it; it is
// stopped by its process id, and dies with the thread that started it.
//
//     PrivateCups cups;
//     if (!cups.running()) GTEST_SKIP() << cups.why();
//     ... print ...
//     cups.jobFiles()    // the documents received, oldest first

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

class PrivateCups {
public:
    static constexpr const char *kQueue = "Prova";
    static constexpr const char *kConvertingQueue = "ProvaPdf";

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
    // The document of job `job` as received, or nothing.
    QByteArray document(int job) const;
    // Adds the queue "ProvaPdf"; false (`why` says why) when cups-filters'
    // generic PDF printer is not installed.
    bool addConvertingQueue(QString *why) const;
    // What "ProvaPdf" printed last: each job replaces the file.
    QString printedFile() const { return m_dir.path() + QStringLiteral("/stampato.pdf"); }
    // Waits until every job has been printed or given up; false after 30 s.
    bool waitForJobs() const;
    // No queue left at all.
    bool removeQueues() const;
    // The program asks this scheduler from now on, or the one at `socket`.
    static void useServer(const QByteArray &socket);

    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    // The scheduler's process.
    qint64 pid() const { return m_cupsd.processId(); }
    // The scheduler stops where it is (SIGSTOP), as on a machine that pauses
    // it, until resume(); what is sent to it meanwhile waits in its sockets.
    bool pause() const;
    bool resume() const;

    // The jobs of the scheduler, in every state, oldest first, asked of it
    // directly (not through CUPS_SERVER).
    std::vector<int> jobs() const;
    // Attribute `name` of job `job` as the scheduler gives it ("" when the
    // job has none): "job-state" is "completed", "canceled"..., "job-priority" a number.
    QByteArray jobAttribute(int job, const char *name) const;
    // The end of the scheduler's own log, for a test that failed.
    QString logTail() const;

private:
    bool start();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_running = false;
    QString m_why;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};
