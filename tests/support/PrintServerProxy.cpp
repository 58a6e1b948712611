#include "support/PrintServerProxy.h"

#include "support/IppMessage.h"

#include <QFile>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace {

// An interim answer, which an HTTP/1.1 server may send unasked.
const QByteArray kContinue = QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n");

using Clock = std::chrono::steady_clock;

sockaddr_un addressOf(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return address;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        // A peer that closed fails the write, without a signal that would end the tests.
        const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Follows an HTTP stream one way, as libcups and the scheduler write it: each
// message's head, its body (by length or in chunks) and its end. `body` sees
// each byte of a body with its offset in the body, and may change it.
class HttpFlow {
public:
    struct Events {
        std::function<void(const QByteArray &head)> head;
        std::function<void(qint64 at, char &byte)> body;
        std::function<void(bool chunked)> end;
    };

    void feed(char *data, qsizetype size, const Events &events)
    {
        for (qsizetype i = 0; i < size; ++i)
            step(data[i], events);
    }
    bool inHead() const { return m_part == Part::Head; }

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer };

    void step(char &byte, const Events &events)
    {
        switch (m_part) {
        case Part::Head:
            m_line += byte;
            if (m_line.endsWith("\r\n\r\n"))
                headEnded(events);
            return;
        case Part::Body:
            events.body(m_at++, byte);
            if (--m_left == 0)
                ended(false, events);
            return;
        case Part::ChunkSize:
            m_line += byte;
            if (byte == '\n') {
                const qsizetype extension = m_line.indexOf(';');
                m_left = (extension < 0 ? m_line : m_line.left(extension)).trimmed().toLongLong(nullptr, 16);
                m_line.clear();
                m_part = m_left > 0 ? Part::ChunkData : Part::Trailer;
            }
            return;
        case Part::ChunkData:
            events.body(m_at++, byte);
            if (--m_left == 0) {
                m_part = Part::ChunkDataEnd;
                m_left = 2; // CR LF
            }
            return;
        case Part::ChunkDataEnd:
            if (--m_left == 0)
                m_part = Part::ChunkSize;
            return;
        case Part::Trailer:
            m_line += byte;
            if (m_line == "\r\n" || m_line.endsWith("\r\n\r\n"))
                ended(true, events);
            return;
        }
    }

    void headEnded(const Events &events)
    {
        const QByteArray head = m_line.toLower();
        m_line.clear();
        m_at = 0;
        events.head(head);
        const bool interim = head.startsWith("http/1.1 1") || head.startsWith("http/1.0 1");
        const qsizetype length = head.indexOf("\r\ncontent-length:");
        if (head.contains("\r\ntransfer-encoding: chunked")) {
            m_part = Part::ChunkSize;
        } else if (!interim && length >= 0) {
            m_left = head.mid(length + 17, head.indexOf('\r', length + 2) - length - 17).trimmed().toLongLong();
            if (m_left > 0)
                m_part = Part::Body;
            else
                ended(false, events);
        } else if (!interim) {
            ended(false, events);
        }
    }

    void ended(bool chunked, const Events &events)
    {
        m_part = Part::Head;
        m_line.clear();
        events.end(chunked);
    }

    Part m_part = Part::Head;
    QByteArray m_line;
    qint64 m_left = 0;
    qint64 m_at = 0;
};

// What a rate lets through: it fills steadily and holds at most a short
// moment's worth, so that a pause is not made up by a burst.
struct Allowance {
    double bytes = 0;
    Clock::time_point last = Clock::now();

    // Whether a step's worth (2 ms, a byte at least) may go.
    bool ready(qint64 rate)
    {
        refill(rate);
        return rate <= 0 || bytes >= std::max(double(rate) / 500, 1.0);
    }
    qint64 take(qint64 rate, qint64 wanted)
    {
        refill(rate);
        if (rate <= 0)
            return wanted;
        const qint64 given = std::min(wanted, qint64(bytes));
        bytes -= double(given);
        return given;
    }

private:
    void refill(qint64 rate)
    {
        const Clock::time_point now = Clock::now();
        if (rate > 0)
            bytes = std::min(bytes + double(rate) * std::chrono::duration<double>(now - last).count(),
                             std::max(double(rate) / 50, 1.0));
        last = now;
    }
};

// A piece of an answer waiting for its moment.
struct Held {
    Clock::time_point due;
    QByteArray bytes;
};

// Print-Job and Send-Document: the requests that carry a document.
bool carriesDocument(int operation) { return operation == 0x0002 || operation == 0x0006; }

// A connection of the program, and its own to the scheduler.
struct Pair {
    int client = -1;
    int server = -1;
    bool silent = false;
    bool serverClosed = false;
    bool dropAnswers = false; // the answer to the whole document is lost
    HttpFlow requests;
    HttpFlow answers;
    QByteArray operation;       // of the request being read
    QByteArray request;         // its first bytes
    std::deque<int> operations; // of the requests not answered yet
    bool rewriting = false;     // the answer being read gets another status
    Allowance up;
    Allowance down;
    std::deque<Held> toClient;
    Clock::time_point lastDue{};
    qint64 requestBody = 0;    // bytes of the body of the request being read
    bool refused = false;      // what the program sends is not passed on
    bool stillReading = false; // ...but read, and dropped
    bool resetAfterRequest = false;
    bool closeWhenFlushed = false;
    QByteArray answerHead; // the raw head of the answer being read
    bool headEnded = false;
    qint64 cutAfter = -1; // of the answer's body
    bool cutNow = false;
    bool collecting = false; // the answer is held whole, to be rewritten
    bool collected = false;
    QByteArray collectedHead;
    QByteArray collectedBody;
    int jobState = 0;
    const char *jobReason = "";
    QByteArray recent;       // the last bytes of the answers, to hide an attribute's name
    bool hiding = false;     // the answer being read has the attribute hidden
    qint64 silentAfter = -1; // of the answer's body: it falls silent there
    bool silentNow = false;

    bool documentRequest() const { return !operations.empty() && carriesDocument(operations.back()); }
};

// The connection broken at once: a reset over TCP.
void breakOff(int fd)
{
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
}

// An answer whose every job has `state` and the one reason `reason`, with
// its head's length made right.
QByteArray withJobState(const QByteArray &head, const QByteArray &body, int state, const char *reason)
{
    Ipp message = ippMessageOf(body);
    if (!message) // no body at all
        message.reset(ippNew());
    ipp_t *ipp = message.get();
    for (ipp_attribute_t *a = ippFirstAttribute(ipp); a; a = ippNextAttribute(ipp)) {
        const char *name = ippGetName(a);
        if (name && strcmp(name, "job-state") == 0) {
            ippSetInteger(ipp, &a, 0, state);
        } else if (name && strcmp(name, "job-state-reasons") == 0) {
            if (ippGetCount(a) > 1)
                ippDeleteValues(ipp, &a, 1, ippGetCount(a) - 1);
            ippSetString(ipp, &a, 0, reason);
        }
    }
    ippSetState(ipp, IPP_STATE_IDLE);
    const QByteArray rewritten = report::ippBytesOf(ipp);
    QByteArray newHead;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray lower = line.trimmed().toLower();
        if (lower.isEmpty() || lower.startsWith("content-length:") || lower.startsWith("transfer-encoding:"))
            continue;
        newHead += line.trimmed() + "\r\n";
    }
    return newHead + "Content-Length: " + QByteArray::number(rewritten.size()) + "\r\n\r\n" + rewritten;
}

} // namespace

PrintServerProxy::PrintServerProxy(const QString &server, Link link) : m_server(server.toLocal8Bit())
{
    if (!m_dir.isValid() || ::pipe(m_stop) != 0)
        return;
    m_silent = m_server.isEmpty();
    int listener = -1;
    bool bound = false;
    if (link == Link::Local) {
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = addressOf(socket().toLocal8Bit());
        bound = listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    } else {
        // A port of its own, chosen by the system. A small receiving buffer,
        // as at the end of a slow link: the program's bytes are acknowledged
        // as the relay passes them on, not all at once by the loopback's kernel.
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int window = 4096;
        ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bound = listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                && ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) == 0;
        m_port = ntohs(address.sin_port);
    }
    if (!bound || ::listen(listener, 64) != 0) {
        if (listener >= 0)
            ::close(listener);
        return;
    }
    m_listener = listener;
    m_thread = std::thread([this] { relay(); });
}

QByteArray PrintServerProxy::serverName() const
{
    return m_port ? QByteArrayLiteral("127.0.0.1:") + QByteArray::number(m_port) : QFile::encodeName(socket());
}

PrintServerProxy::~PrintServerProxy()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!::write(m_stop[1], &stop, 1);
        m_thread.join();
    }
    if (m_listener >= 0)
        ::close(m_listener);
    for (const int fd : m_stop)
        if (fd >= 0)
            ::close(fd);
}

void PrintServerProxy::relay()
{
    std::vector<std::unique_ptr<Pair>> pairs;
    std::vector<int> orphans; // the print server's side of connections broken off on the program's side
    struct Late {
        Clock::time_point due;
        int server;
        QByteArray bytes;
    };
    std::vector<Late> late; // the ends of requests the print server takes in late
    // Passes on what the print server sent, in its pieces, changed as the test says.
    const auto relayAnswer = [&](Pair &pair, char *buffer, qsizetype size) {
        const HttpFlow::Events events{
            [&](const QByteArray &head) {
                pair.headEnded = true;
                if (head.startsWith("http/1.1 1"))
                    return; // a go-ahead, no answer yet
                const int operation = pair.operations.empty() ? 0 : pair.operations.front();
                if (!pair.operations.empty())
                    pair.operations.pop_front();
                // Print-Job and Send-Document alike: the answer to a document.
                pair.rewriting = operation != 0
                                 && (operation == m_rewriteOperation
                                     || (carriesDocument(operation) && carriesDocument(m_rewriteOperation)));
                if (pair.rewriting)
                    m_rewriteOperation = 0;
                int cut = operation;
                if (operation != 0 && m_cutOperation.compare_exchange_strong(cut, 0))
                    pair.cutAfter = m_cutAfter;
                const int hiddenIn = m_hiddenIn;
                pair.hiding = hiddenIn == 0 || hiddenIn == operation;
                if (hiddenIn != 0 && hiddenIn == operation)
                    m_hiddenIn = -1; // once
                pair.silentAfter = m_answerSilentAfter.exchange(-1);
                if (pair.silentAfter == 0)
                    pair.silentNow = true;
                if ((operation == 0x0009 || operation == 0x000a) && (pair.jobState = m_jobState.exchange(0)) != 0) {
                    pair.jobReason = m_jobReason;
                    pair.collecting = true;
                }
            },
            [&](qint64 at, char &byte) {
                if (pair.rewriting && (at == 2 || at == 3))
                    byte = char(at == 2 ? (m_rewriteStatus >> 8) & 0xff : m_rewriteStatus & 0xff);
                if (pair.silentAfter > 0 && at >= pair.silentAfter)
                    pair.silentNow = true;
                if (const QByteArray hidden = m_hidden.load(); pair.hiding && !hidden.isEmpty()) {
                    pair.recent = (pair.recent + byte).right(hidden.size());
                    if (pair.recent == hidden)
                        byte = '_';
                }
                if (pair.cutAfter >= 0 && at >= pair.cutAfter)
                    pair.cutNow = true;
                if (pair.collecting && !pair.collectedHead.isEmpty())
                    pair.collectedBody += byte;
            },
            [&](bool) { pair.collected = pair.collecting; }};
        const int drip = m_drip;
        const qint64 gap = drip ? m_dripGap.load() : m_gap.load();
        QByteArray piece;
        bool pieceInHead = false;
        const auto pass = [&] {
            if (piece.isEmpty())
                return;
            Clock::time_point due = Clock::now() + std::chrono::milliseconds(m_hold);
            if (gap > 0)
                due = std::max(Clock::now(), pair.lastDue) + std::chrono::milliseconds(gap);
            pair.lastDue = due;
            pair.toClient.push_back({due, piece});
            piece.clear();
        };
        for (qsizetype i = 0; i < size && !pair.cutNow; ++i) {
            const bool inHead = pair.answers.inHead();
            pair.answers.feed(buffer + i, 1, events);
            if (pair.silentNow) {
                // What went before stays; nothing more of this connection's answers.
                if (pair.silentAfter == 0)
                    piece += buffer[i];
                pair.dropAnswers = true;
                break;
            }
            if (pair.cutNow) {
                pair.closeWhenFlushed = true;
                break;
            }
            if (inHead)
                pair.answerHead += buffer[i];
            if (pair.headEnded) {
                pair.headEnded = false;
                const QByteArray head = std::exchange(pair.answerHead, {});
                if (pair.collecting && pair.collectedHead.isEmpty()) {
                    if (piece.endsWith(head.left(head.size() - 1)))
                        piece.chop(head.size() - 1);
                    pair.collectedHead = head;
                    if (pair.collected) { // no body at all
                        piece += withJobState(pair.collectedHead, {}, pair.jobState, pair.jobReason);
                        pair.collecting = pair.collected = false;
                        pair.collectedHead.clear();
                    }
                    continue;
                }
                piece += buffer[i];
                pass(); // the head apart from the body
                continue;
            }
            if (pair.collecting && !pair.collectedHead.isEmpty()) {
                if (pair.collected) {
                    piece += withJobState(pair.collectedHead, pair.collectedBody, pair.jobState, pair.jobReason);
                    pair.collecting = pair.collected = false;
                    pair.collectedHead.clear();
                    pair.collectedBody.clear();
                }
                continue;
            }
            // A drip keeps the head's bytes and the body's in pieces of their own.
            if (drip && inHead != pieceInHead)
                pass();
            pieceInHead = inHead;
            piece += buffer[i];
            if (drip && (inHead ? drip == kDripLines && buffer[i] == '\n' : piece.size() >= 32))
                pass();
        }
        pass();
    };
    const auto closePair = [](Pair &pair) {
        ::close(pair.client);
        if (pair.server >= 0)
            ::close(pair.server);
        pair.client = pair.server = -1;
    };
    // A connection of the relay's own that fills the queue of connections
    // to take, until there is room again.
    int filler = -1;
    Clock::time_point roomAt{};
    Clock::time_point lateSince{};
    bool lateTaking = false;
    char buffer[65536];
    for (;;) {
        if (const qint64 room = m_lateRoom.exchange(-1); room >= 0) {
            // With no backlog Linux lets one connection wait: the filler.
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(quint16(m_port));
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (filler >= 0
                && (::listen(m_listener, 0) != 0
                    || ::connect(filler, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)) {
                ::close(filler);
                filler = -1;
                ::listen(m_listener, 64);
            }
            lateSince = Clock::now();
            roomAt = lateSince + std::chrono::milliseconds(room);
            lateTaking = filler >= 0;
            m_lateSetUp = lateTaking ? 1 : 2;
        }
        if (filler >= 0 && Clock::now() >= roomAt) {
            const int taken = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC); // the filler's
            if (taken >= 0)
                ::close(taken);
            ::close(filler);
            filler = -1;
            ::listen(m_listener, 64);
        }
        const qint64 rate = m_rate;
        const bool paced = rate > 0 || m_hold > 0;
        // While the filler waits, nothing is taken.
        std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}, {m_listener, short(filler < 0 ? POLLIN : 0), 0}};
        std::vector<Pair *> owners{nullptr, nullptr};
        for (const auto &pair : pairs) {
            if (m_silent)
                pair->silent = true;
            if (pair->silent)
                continue;
            // Under a rate the program's bytes wait in its socket until the link has room.
            // A connection refused is read no more.
            watched.push_back(
                {pair->client, short((!pair->refused || pair->stillReading) && pair->up.ready(rate) ? POLLIN : 0), 0});
            owners.push_back(pair.get());
            if (!pair->serverClosed && pair->server >= 0) {
                watched.push_back({pair->server, POLLIN, 0});
                owners.push_back(pair.get());
            }
        }
        // Short turns, so that silence takes hold at once also on a quiet
        // connection, and a rate is kept in small steps.
        if (::poll(watched.data(), nfds_t(watched.size()), paced ? 2 : 20) < 0)
            continue;
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                if (std::exchange(lateTaking, false))
                    m_lateTakenAfter =
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lateSince).count();
                if (++m_connections == m_silentFrom)
                    m_silent = true;
                // A connection the program closed is counted closed at once.
                for (const auto &open : pairs) {
                    char byte;
                    if (open->client >= 0 && ::recv(open->client, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                        closePair(*open);
                }
                const int open =
                    int(std::count_if(pairs.begin(), pairs.end(), [](const auto &p) { return p->client >= 0; }));
                m_mostAtOnce = std::max(int(m_mostAtOnce), open + 1);
                auto pair = std::make_unique<Pair>();
                pair->client = client;
                pair->silent = m_silent;
                if (!pair->silent) {
                    pair->server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    const sockaddr_un address = addressOf(m_server);
                    if (pair->server < 0
                        || ::connect(pair->server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                        closePair(*pair);
                }
                if (pair->client >= 0)
                    pairs.push_back(std::move(pair));
            }
        }
        for (size_t w = 2; w < watched.size(); ++w) {
            Pair &pair = *owners[w];
            if (pair.client < 0 || pair.silent || !(watched[w].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const bool fromClient = watched[w].fd == pair.client;
            qint64 wanted = sizeof buffer;
            if (fromClient) {
                // What comes after the budget stays in the program's socket, unread.
                if (const qint64 budget = m_budget; budget >= 0)
                    wanted = std::min(wanted, std::max<qint64>(budget, 1));
                if ((wanted = pair.up.take(rate, wanted)) == 0)
                    continue; // the link is busy: the bytes wait in the program's socket
            }
            const ssize_t got = ::read(watched[w].fd, buffer, size_t(wanted));
            if (got <= 0) {
                if (fromClient)
                    closePair(pair);
                else
                    pair.serverClosed = true; // what it said before still goes
                continue;
            }
            if (!fromClient) {
                if (pair.dropAnswers)
                    continue;
                relayAnswer(pair, buffer, got);
                if (pair.cutNow && pair.server >= 0) {
                    orphans.push_back(pair.server);
                    pair.server = -1;
                }
                continue;
            }
            if (pair.refused)
                continue; // dropped
            // Until a request says who the user is.
            if (m_askWho && !m_askEveryone && QByteArray(buffer, got).toLower().contains("\r\nauthorization: ")) {
                m_askWho = false;
            } else if (m_askWho) {
                pair.refused = true;
                const bool close = m_askClose;
                pair.toClient.push_back(
                    {Clock::now(), "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: " + QByteArray(m_askScheme.load())
                                       + (close ? "\r\nConnection: close" : "") + "\r\nContent-Length: 0\r\n\r\n"});
                pair.closeWhenFlushed = close;
                continue;
            }
            ssize_t passed = got;
            const qint64 budget = m_budget;
            if (budget >= 0 && got >= budget) {
                passed = ssize_t(budget);
                m_budget = -1;
                pair.silent = true;
            } else if (budget >= 0) {
                m_budget = budget - got;
            }
            pair.requests.feed(buffer, passed,
                               {[&](const QByteArray &) {
                                    pair.operation.clear();
                                    pair.request.clear();
                                    pair.requestBody = 0;
                                },
                                [&](qint64 at, char &byte) {
                                    pair.requestBody = at + 1;
                                    if (at < 65536)
                                        pair.request += byte;
                                    if (at < 4) {
                                        pair.operation += byte;
                                        if (at == 3) {
                                            const int operation =
                                                (uchar(pair.operation[2]) << 8) | uchar(pair.operation[3]);
                                            pair.operations.push_back(operation);
                                            int refused = operation;
                                            if (m_refuseOperation.compare_exchange_strong(refused, 0))
                                                byte = 0; // an operation no print server has
                                        }
                                    }
                                },
                                [&](bool) {
                                    if (!pair.operations.empty()) {
                                        const std::lock_guard hold(m_requestsLock);
                                        m_requests[pair.operations.back()] = pair.request;
                                    }
                                    if (!pair.documentRequest())
                                        return;
                                    if (m_loseArmed.exchange(false)) {
                                        pair.dropAnswers = true;
                                        ++m_answersLost;
                                    }
                                    qint64 whole = -1;
                                    if (m_resetAt.compare_exchange_strong(whole, kNever))
                                        pair.resetAfterRequest = true;
                                    whole = -1;
                                    if (m_continueAfter.compare_exchange_strong(whole, kNever))
                                        pair.toClient.push_back({Clock::now(), kContinue});
                                }});
            if (pair.documentRequest()) {
                const qint64 resetAt = m_resetAt;
                if (resetAt >= 0 && pair.requestBody >= resetAt) {
                    m_resetAt = kNever;
                    breakOff(pair.client);
                    pair.client = -1;
                    closePair(pair);
                    continue;
                }
                const qint64 continueAfter = m_continueAfter;
                if (continueAfter >= 0 && pair.requestBody >= continueAfter) {
                    m_continueAfter = kNever;
                    pair.toClient.push_back({Clock::now(), kContinue});
                }
                const qint64 refuseAfter = m_refuseAfter;
                if (refuseAfter >= 0 && pair.requestBody >= refuseAfter) {
                    m_refuseAfter = kNever;
                    pair.refused = true;
                    pair.stillReading = m_refuseReading;
                    ::close(pair.server);
                    pair.server = -1;
                    // Its status line first, the rest a moment later, as a server
                    // that writes its answer line by line.
                    pair.toClient.push_back(
                        {Clock::now(), "HTTP/1.1 " + QByteArray::number(int(m_refuseStatus)) + " Refused\r\n"});
                    pair.toClient.push_back({Clock::now() + std::chrono::milliseconds(150),
                                             "Content-Length: 0\r\nConnection: close\r\n\r\n"});
                    continue;
                }
            }
            if (pair.resetAfterRequest && m_resetLate > 0) {
                // The print server takes in the end of it late, and answers into the void.
                late.push_back(
                    {Clock::now() + std::chrono::milliseconds(m_resetLate), pair.server, QByteArray(buffer, passed)});
                breakOff(pair.client);
                pair.client = pair.server = -1;
                continue;
            }
            if (!writeAll(pair.server, buffer, passed)) {
                closePair(pair);
                continue;
            }
            if (pair.resetAfterRequest) {
                // The print server has it all and answers into the void.
                breakOff(pair.client);
                orphans.push_back(pair.server);
                pair.client = pair.server = -1;
            }
        }
        for (auto it = late.begin(); it != late.end();) {
            if (it->due > Clock::now()) {
                ++it;
                continue;
            }
            writeAll(it->server, it->bytes.constData(), it->bytes.size());
            orphans.push_back(it->server);
            it = late.erase(it);
        }
        // The answers whose moment came, at the rate.
        for (const auto &pair : pairs) {
            while (pair->client >= 0 && !pair->silent && !pair->toClient.empty()
                   && pair->toClient.front().due <= Clock::now()) {
                Held &held = pair->toClient.front();
                const qint64 given = pair->down.take(rate, held.bytes.size());
                if (given == 0)
                    break;
                if (!writeAll(pair->client, held.bytes.constData(), given)) {
                    closePair(*pair);
                    break;
                }
                held.bytes.remove(0, given);
                if (held.bytes.isEmpty())
                    pair->toClient.pop_front();
            }
            if (pair->client >= 0 && (pair->serverClosed || pair->closeWhenFlushed) && pair->toClient.empty())
                closePair(*pair);
        }
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const auto &p) { return p->client < 0; }),
                    pairs.end());
    }
    for (const auto &pair : pairs)
        closePair(*pair);
    for (const Late &l : late)
        ::close(l.server);
    for (const int fd : orphans)
        ::close(fd);
    if (filler >= 0)
        ::close(filler);
}

bool PrintServerProxy::takeConnectionsLate(std::chrono::milliseconds room)
{
    if (!m_port || !m_thread.joinable())
        return false;
    m_lateTakenAfter = -1;
    m_lateSetUp = 0;
    m_lateRoom = room.count();
    // Set up by the relay, which must not take the filler itself.
    for (int turn = 0; turn < 2000 && m_lateSetUp == 0; ++turn)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_lateSetUp == 1;
}
