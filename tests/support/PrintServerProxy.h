#pragma once
// A print server that is slow, falls silent or loses an answer when the test
// says so: a relay on a local socket of its own in front of the private
// scheduler (PrivateCups), passing bytes both ways. A silent connection stays
// open and is never answered again, as with a print server whose machine
// hangs or whose network drops packets. It relays on a thread of its own, so
// the program's waits are what the test measures.
//
//     PrintServerProxy proxy(cups.socket());
//     PrivateCups::useServer(proxy.serverName());
//     proxy.silence();                 // from now on nothing is answered
//     proxy.silenceAfterBytes(4000);   // the connection that sends 4000 more bytes falls silent
//     proxy.setRate(30000);            // 30 KB/s each way, steadily
//     proxy.holdAnswers(400ms);        // each piece of an answer passed on 0.4 s late
//     proxy.loseFinalAnswer();         // the answer to the next whole document never comes
//     proxy.rewriteStatus(0x0006, 0x040a); // the next Send-Document is answered "format not supported"
//     proxy.holdApart(500ms);          // the head and the body of each answer 0.5 s apart
//     proxy.cutAnswer(0x4002, 100);    // the list breaks off after 100 bytes of its body
//     proxy.resetAt(-1);               // the connection breaks once the next document went whole
//     proxy.refuseDocument(413, 20000); // HTTP 413 after 20000 bytes of the next document
//     proxy.askWhoFirst();             // the next request is answered 401
//     proxy.askWhoFirst("PeerCred", true); // ...and its connection closed after the 401
//     proxy.silenceAnswerAfter(0);     // the next answer falls silent right after its head
//     proxy.hideAttribute("job-id", 0x0002); // only in the answer to the next Print-Job
//     proxy.rewriteJobState(7, "job-canceled-by-user"); // the next list of jobs says so of each job
//     proxy.refuseOperation(0x0008);   // the next Cancel-Job is refused by the print server itself
//     proxy.hideAttribute("sides-supported"); // answers as from a server that does not have it
//     proxy.resetAt(-1, 500ms);        // ...and the end of the document reaches the scheduler 0.5 s later
//     proxy.mostConnectionsAtOnce();   // how many of the program's connections were open together
//     proxy.lastRequest(0x000a);       // the last Get-Jobs as the program sent it
//     proxy.dripAnswers(300ms, PrintServerProxy::Drip::Lines); // each line of a head, 32 bytes of a body, 0.3 s apart
//     proxy.takeConnectionsLate(300ms); // over TCP: the next connection taken at the program's second try (~1 s)

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

class PrintServerProxy {
public:
    // How the program reaches the relay: a local socket, as a print server
    // on the same machine, or TCP on the loopback address, as one across a network.
    enum class Link { Local, Tcp };
    // How an answer comes in small pieces: each line of its head apart and
    // its body 32 bytes at a time, or its head whole and its body so.
    enum class Drip { Lines, Body };

    // Relays to the scheduler listening on `server`; with an empty `server`
    // it answers nothing from the start (a print server that never answers).
    explicit PrintServerProxy(const QString &server = {}, Link link = Link::Local);
    ~PrintServerProxy();
    PrintServerProxy(const PrintServerProxy &) = delete;
    PrintServerProxy &operator=(const PrintServerProxy &) = delete;

    bool listening() const { return m_listener >= 0; }
    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    // The print server for the program's settings (CUPS_SERVER): the local
    // socket, or "127.0.0.1:port" over TCP.
    QByteArray serverName() const;

    // Every connection, open or to come, is taken and never answered again.
    void silence() { m_silent = true; }
    // The connection that sends `bytes` more to the print server from now on
    // falls silent there, with the rest of what it sends held back; the
    // other connections, open or to come, are still relayed.
    void silenceAfterBytes(qint64 bytes) { m_budget = bytes; }
    // Everything falls silent as the `number`th connection since the start
    // comes in: the print server answered the first ones, then hung.
    void silenceFromConnection(int number) { m_silentFrom = number; }
    // Everything relayed again, on new connections, at full speed.
    void speak()
    {
        m_silent = false;
        m_budget = -1;
        m_silentFrom = 0;
        m_rate = 0;
        m_hold = 0;
        m_loseArmed = false;
        m_rewriteOperation = 0;
        m_gap = 0;
        m_cutOperation = 0;
        m_resetAt = kNever;
        m_resetLate = 0;
        m_refuseAfter = kNever;
        m_continueAfter = kNever;
        m_askWho = false;
        m_askEveryone = false;
        m_jobState = 0;
        m_hidden = "";
        m_hiddenIn = 0;
        m_answerSilentAfter = -1;
        m_drip = 0;
        m_refuseOperation = 0;
    }
    // The connections taken so far.
    int connections() const { return m_connections; }
    // The most connections of the program's that were open at the same time:
    // one it closed is counted closed from the moment it did.
    int mostConnectionsAtOnce() const { return m_mostAtOnce; }
    // The body of the last request of IPP `operation` as the program sent
    // it: its IPP message, and the start of its document if any (64 KB at most).
    QByteArray lastRequest(int operation) const
    {
        const std::lock_guard hold(m_requestsLock);
        const auto found = m_requests.find(operation);
        return found == m_requests.end() ? QByteArray() : found->second;
    }

    // Each way, at most this many bytes a second, passed on steadily in
    // small pieces as a slow link does; 0: as fast as the sockets go.
    void setRate(qint64 bytesPerSecond) { m_rate = bytesPerSecond; }
    // Each piece of what the print server sends is passed on this much later.
    void holdAnswers(std::chrono::milliseconds hold) { m_hold = hold.count(); }
    // On the next connection whose request body of chunks (a document) ends,
    // what the print server sends after it is dropped, the connection staying open.
    void loseFinalAnswer() { m_loseArmed = true; }
    // Answers lost so.
    int answersLost() const { return m_answersLost; }
    // The answer to the next request of IPP `operation` carries the IPP
    // status `status` instead of its own; Print-Job and Send-Document stand
    // for each other (the answer to the next document).
    void rewriteStatus(int operation, int status)
    {
        m_rewriteStatus = status;
        m_rewriteOperation = operation;
    }

    // Each piece of an answer, its head apart from its body, is passed on
    // this long after the one before: an answer in pieces a little apart.
    void holdApart(std::chrono::milliseconds gap) { m_gap = gap.count(); }
    // The next answer to IPP `operation` breaks off after `bodyBytes` of its
    // body: the connection closes there.
    void cutAnswer(int operation, qint64 bodyBytes)
    {
        m_cutAfter = bodyBytes;
        m_cutOperation = operation;
    }
    // The next request carrying a document (Print-Job, Send-Document) breaks
    // its connection after `bodyBytes` of its body, the rest never reaching
    // the print server; with -1 once the whole request reached it, so that
    // its answer is lost. With `late`, the request's last bytes reach the
    // print server that much after the connection broke: a server that is
    // slow to take in what it was sent.
    void resetAt(qint64 bodyBytes, std::chrono::milliseconds late = {})
    {
        m_resetLate = late.count();
        m_resetAt = bodyBytes;
    }
    // After `bodyBytes` of the next request carrying a document, the program
    // is answered HTTP `status` and nothing more reaches the print server;
    // the connection stays open, and what the program still sends is not
    // read, or with `stillReading` read and dropped. The answer's status
    // line comes 0.15 s before the rest of it.
    void refuseDocument(int status, qint64 bodyBytes, bool stillReading = false)
    {
        m_refuseStatus = status;
        m_refuseReading = stillReading;
        m_refuseAfter = bodyBytes;
    }
    // "100 Continue" reaches the program once `bodyBytes` of the next
    // document went (-1: once the whole request went, before the answer),
    // and the request is relayed on: an interim answer, which an HTTP/1.1
    // server may send unasked.
    void continueAmid(qint64 bodyBytes) { m_continueAfter = bodyBytes; }
    // Requests are answered "401 Unauthorized" (the print server asks who
    // the user is, by the local socket's credentials) and not passed on,
    // until one says who the user is.
    // `scheme` is how the user is to say it (a literal): "PeerCred", the
    // local socket's credentials, or "Basic", a password.
    // With `close`, the 401 says "Connection: close" and the connection is
    // closed once it went, as a server that ends each refusal does.
    void askWhoFirst(const char *scheme = "PeerCred", bool close = false)
    {
        m_askScheme = scheme;
        m_askClose = close;
        m_askWho = true;
    }
    // Every request is answered 401, whoever the user says they are: a
    // print server that does not let this user in.
    void refuseEveryone()
    {
        m_askEveryone = true;
        askWhoFirst();
    }
    // The next answer to Get-Jobs or Get-Job-Attributes says of every job the
    // state `state` (an IPP job-state) with the one reason `reason` (a literal).
    void rewriteJobState(int state, const char *reason)
    {
        m_jobReason = reason;
        m_jobState = state;
    }

    // The next request of IPP `operation` reaches the print server as an
    // operation it does not have, which it refuses; the rest as sent.
    void refuseOperation(int operation) { m_refuseOperation = operation; }

    // Answers name the attribute `name` (a literal) otherwise, its last
    // letter changed, as a print server's that does not have it would.
    // With `operation`, only in the next answer to IPP `operation`.
    void hideAttribute(const char *name, int operation = 0)
    {
        m_hiddenIn = operation;
        m_hidden = name;
    }

    // The next answer falls silent after `bodyBytes` of its body (0: right
    // after its head): the rest is never passed on, the connection staying open.
    void silenceAnswerAfter(qint64 bodyBytes) { m_answerSilentAfter = bodyBytes; }

    // Every answer passed on in small pieces `gap` apart, as `how` says: a
    // server whose answers trickle in, each piece well within the silence.
    void dripAnswers(std::chrono::milliseconds gap, Drip how)
    {
        m_dripGap = gap.count();
        m_drip = how == Drip::Lines ? kDripLines : kDripBody;
    }
    // Over TCP, a server slow to take a connection: its queue of connections
    // waiting to be taken is kept full, so that the kernel drops the next
    // connection's first SYN; after `room` there is room again, and the
    // connection is taken at the client's retransmission (about 1 s after
    // its first try on Linux). False where that could not be set up.
    bool takeConnectionsLate(std::chrono::milliseconds room);
    // How long after takeConnectionsLate() the next connection was taken
    // (-1: none yet).
    qint64 lateConnectionTakenAfter() const { return m_lateTakenAfter; }

private:
    static constexpr qint64 kNever = -2;
    static constexpr int kDripLines = 1;
    static constexpr int kDripBody = 2;
    void relay();

    QTemporaryDir m_dir;
    QByteArray m_server;
    int m_listener = -1;
    int m_port = 0; // over TCP
    int m_stop[2] = {-1, -1};
    std::atomic<bool> m_silent{false};
    std::atomic<qint64> m_budget{-1};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_silentFrom{0};
    std::atomic<qint64> m_rate{0};
    std::atomic<qint64> m_hold{0};
    std::atomic<bool> m_loseArmed{false};
    std::atomic<int> m_answersLost{0};
    std::atomic<int> m_rewriteOperation{0};
    std::atomic<int> m_rewriteStatus{0};
    std::atomic<qint64> m_gap{0};
    std::atomic<int> m_cutOperation{0};
    std::atomic<qint64> m_cutAfter{0};
    std::atomic<qint64> m_resetAt{kNever};
    std::atomic<qint64> m_resetLate{0};
    std::atomic<int> m_mostAtOnce{0};
    mutable std::mutex m_requestsLock;
    std::map<int, QByteArray> m_requests;
    std::atomic<int> m_refuseStatus{0};
    std::atomic<qint64> m_refuseAfter{kNever};
    std::atomic<qint64> m_continueAfter{kNever};
    std::atomic<bool> m_refuseReading{false};
    std::atomic<bool> m_askWho{false};
    std::atomic<bool> m_askEveryone{false};
    std::atomic<const char *> m_askScheme{"PeerCred"};
    std::atomic<int> m_jobState{0};
    std::atomic<const char *> m_jobReason{""};
    std::atomic<const char *> m_hidden{""};
    std::atomic<int> m_hiddenIn{0};
    std::atomic<bool> m_askClose{false};
    std::atomic<qint64> m_answerSilentAfter{-1};
    std::atomic<int> m_refuseOperation{0};
    std::atomic<int> m_drip{0};
    std::atomic<qint64> m_dripGap{0};
    std::atomic<qint64> m_lateRoom{-1}; // armed: how long until there is room
    std::atomic<int> m_lateSetUp{0};    // 1: the queue is full, 2: it could not be filled
    std::atomic<qint64> m_lateTakenAfter{-1};
    std::thread m_thread;
};
