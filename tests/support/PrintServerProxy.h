#pragma once
// A print server that falls silent when the test says so: a relay on a local
// socket of its own in front of the private scheduler (PrivateCups), passing
// bytes both ways until told to stop. A silent connection stays open and is
// never answered again, as with a print server whose machine hangs or whose
// network drops packets. It relays on a thread of its own, so the program's
// waits on the window's thread are what the test measures.
//
//     PrintServerProxy proxy(cups.socket());
//     PrivateCups::useServer(proxy.socket().toLocal8Bit());
//     proxy.silence();                 // from now on nothing is answered
//     proxy.silenceAfterBytes(4000);   // the connection that sends 4000 more bytes falls silent

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

class PrintServerProxy {
public:
    // Relays to the scheduler listening on `server`; with an empty `server`
    // it answers nothing from the start (a print server that never answers).
    explicit PrintServerProxy(const QString &server = {});
    ~PrintServerProxy();
    PrintServerProxy(const PrintServerProxy &) = delete;
    PrintServerProxy &operator=(const PrintServerProxy &) = delete;

    bool listening() const { return m_listener >= 0; }
    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }

    // Every connection, open or to come, is taken and never answered again.
    void silence() { m_silent = true; }
    // The connection that sends `bytes` more to the print server from now on
    // falls silent there, with the rest of what it sends held back; the
    // other connections, open or to come, are still relayed.
    void silenceAfterBytes(qint64 bytes) { m_budget = bytes; }
    // Everything falls silent as the `number`th connection since the start
    // comes in: the print server answered the first ones, then hung.
    void silenceFromConnection(int number) { m_silentFrom = number; }
    // Everything relayed again, on new connections.
    void speak()
    {
        m_silent = false;
        m_budget = -1;
        m_silentFrom = 0;
    }
    // The connections taken so far.
    int connections() const { return m_connections; }

private:
    void relay();

    QTemporaryDir m_dir;
    QByteArray m_server;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    std::atomic<bool> m_silent{false};
    std::atomic<qint64> m_budget{-1};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_silentFrom{0};
    std::thread m_thread;
};
