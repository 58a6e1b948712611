#pragma once
// A print server that requires encryption, inside the test's own network
// namespace (VELMORA_IN_PRIVATE_NETWORK first): a private CUPS scheduler
// with "Encryption Required" on every resource and a self-signed certificate
// it makes itself in the test's folder, listening on 192.0.2.1:631, an
// address given to `lo` inside the namespace alone (the scheduler never asks
// a loopback client for encryption). A plain request gets 426 Upgrade
// Required; libcups's clients then switch to TLS on the same connection, and
// take the self-signed certificate as it is. The queue "Prova" is raw and
// keeps each job's document in the spool, as PrivateCups's does; the test
// sets it up through a local socket, which the scheduler does not encrypt.
// While it runs, CUPS_SERVER points this process at 192.0.2.1:631.
//
//     VELMORA_IN_PRIVATE_NETWORK();
//     PrivateTlsCups server;
//     if (!server.running()) FAIL() << server.why();

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateTlsCups {
public:
    static constexpr const char *kAddress = "192.0.2.1";
    static constexpr int kPort = 631;
    static constexpr const char *kQueue = "Prova";

    PrivateTlsCups();
    ~PrivateTlsCups(); // stops the scheduler, restores CUPS_SERVER
    PrivateTlsCups(const PrivateTlsCups &) = delete;
    PrivateTlsCups &operator=(const PrivateTlsCups &) = delete;

    bool running() const { return m_running; }
    const QString &why() const { return m_why; }

    // "192.0.2.1:631", as CUPS_SERVER names it.
    static QString server();
    // Runs a CUPS command (lp, lpstat...) as a client over the network, with
    // CUPS_SERVER at server(); true when it ends with 0.
    bool run(const QString &command, const QStringList &arguments, QString *output = nullptr) const;
    // The documents of every job received so far, oldest first.
    QStringList jobFiles() const;
    // The first line of the scheduler's answer to a plain "GET /": "HTTP/1.1 426 Upgrade Required".
    static QByteArray plainAnswer();

    QString folder() const { return m_dir.path(); }
    qint64 pid() const { return m_cupsd.processId(); }

private:
    bool start();
    bool runLocally(const QString &command, const QStringList &arguments, QString *output = nullptr) const;
    bool runWith(const QString &serverName, const QString &command, const QStringList &arguments,
                 QString *output) const;
    QString logTail() const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_running = false;
    QString m_why;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};
