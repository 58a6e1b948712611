// The print system on workers. Every question and every job goes over a
// connection of its own to the print server of the settings, read anew on
// the worker's thread; libcups's own connection of the thread is never used.
// Every request goes one way (exchange()): written by the program in pieces,
// its whole answer read into memory and parsed there. libcups's own readers
// of IPP wait once per tick and take an answer that comes in pieces a little
// apart for none; here only silence (nothing moved either way for the
// silence limit) or a closed connection ends a wait. Every answer is
// checked, and a lost answer to a whole document is asked about instead of
// being taken for a failure.

#include "report/PrintSystem.h"

#include <QFile>
#include <QUuid>

#include <cups/cups.h>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace report {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

std::mutex g_limitsLock;
PrintLimits g_limits;

// libcups hands control back to the program whenever a wait on the socket
// passes this long with nothing to read or no room to write: how soon a
// silence, an "Annulla" or an abandoned job is seen.
constexpr milliseconds kTick{50};
// The document goes in pieces of this size, each handed to the socket before
// the next: the progress moves often, and a piece that went is a sign of
// life where the kernel shows none (a local socket counts what was sent as
// sent until the server has read all of it).
constexpr qsizetype kPiece = 8 * 1024;

// The options the program applies to the pages itself: the print system
// must not apply them a second time, whatever a saved instance holds.
bool appliedByTheProgram(const QByteArray &name)
{
    static const char *const applied[] = {
        "page-ranges", "page-set", "outputorder", "copies", "collate", "multiple-document-handling", "page-delivery"};
    return std::any_of(std::begin(applied), std::end(applied),
                       [&](const char *option) { return name.compare(option, Qt::CaseInsensitive) == 0; });
}

bool ok(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

QString statusText(ipp_status_t status)
{
    return QStringLiteral("%1 (0x%2)")
        .arg(QString::fromUtf8(ippErrorString(status)))
        .arg(int(status), 4, 16, QLatin1Char('0'));
}

// The kernel's TCP_INFO as far as the bytes received (Linux 4.2 and
// later); glibc's tcp_info stops before them.
struct TcpCounters {
    tcp_info base;
    quint64 pacingRate;
    quint64 maxPacingRate;
    quint64 bytesAcked;
    quint64 bytesReceived;
};
static_assert(offsetof(TcpCounters, bytesReceived) == 128, "the kernel's layout of tcp_info");

// What the kernel and libcups show of a connection's traffic. A change
// between two looks means that something moved either way: the server took
// bytes (TCP: acknowledged them; a local socket: read them) or sent some,
// also bytes libcups read and used up within one of its calls, as the lines
// of an answer's head.
struct Traffic {
    int unread = 0;       // bytes from the server that libcups has not read yet
    int unsent = 0;       // bytes for the server it has not taken yet (TCP: not acknowledged)
    quint64 received = 0; // TCP: every byte the server ever sent
    time_t activity = 0;  // a local socket, which counts nothing: libcups's last read or write, in seconds
    bool operator==(const Traffic &) const = default;
};

Traffic trafficOf(http_t *http)
{
    Traffic traffic;
    const int fd = httpGetFd(http);
    if (fd < 0)
        return traffic;
    ioctl(fd, SIOCINQ, &traffic.unread);
    ioctl(fd, SIOCOUTQ, &traffic.unsent);
    TcpCounters info{};
    socklen_t size = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && size >= sizeof info)
        traffic.received = info.bytesReceived;
    else
        traffic.activity = httpGetActivity(http);
    return traffic;
}

// Judges the print server on one connection: silent once nothing moved
// either way for the silence limit. libcups calls it whenever a tick passes
// with nothing to read or no room to write, also in the middle of a write
// that is slow but moving, so the ticks alone say nothing: it looks at the
// traffic instead, and answers whether to wait on. The program's own reads
// and writes count too (moved()). `stop` ends a wait at the next tick (the
// user's "Annulla", an abandoned job, a question nobody waits for).
class Watch {
public:
    Watch(milliseconds silence, LifeSign &life, std::function<bool()> stop)
        : m_silence(silence), m_life(life), m_stop(std::move(stop))
    {}
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    void attach(http_t *http)
    {
        m_http = http;
        httpSetTimeout(http, std::chrono::duration<double>(kTick).count(), &Watch::onTick, this);
    }
    // Bytes of the program's own went or came.
    void moved() { m_life.seen(); }
    bool silent() const { return m_silent; }
    bool stopped() const { return m_stopped; }
    // While a request is written, an answer of the server (a refusal before
    // the end) ends the write at the next tick: the server may no longer read.
    void writing(bool on) { m_writing = on; }
    // Whether that is why a write ended; if so, the writing is over and
    // the answer may be waited for.
    bool takeEarlyAnswer()
    {
        if (!m_early)
            return false;
        m_early = m_writing = false;
        return true;
    }
    // Whether the one who asked stopped, looked at now rather than at the next tick.
    bool stopNow()
    {
        if (!m_stopped && m_stop && m_stop())
            m_stopped = true;
        return m_stopped;
    }
    // Everything written has been taken by the server: nothing waits in the
    // kernel. Judged when the silence was, if it was. libcups's own buffer
    // is empty then: every flush empties it, whether or not it went.
    bool drained()
    {
        const Traffic traffic = m_silent ? m_last : trafficOf(m_http);
        return traffic.unsent == 0;
    }

private:
    static int onTick(http_t *, void *watch) { return static_cast<Watch *>(watch)->waitOn() ? 1 : 0; }

    bool waitOn()
    {
        if (m_silent || m_stopped || m_early)
            return false; // every next wait of the same step gives up at once
        if (m_stop && m_stop()) {
            m_stopped = true;
            return false;
        }
        // A wait that ended between two ticks shows too: libcups read or
        // wrote, and its counters or the kernel's moved.
        const Traffic traffic = trafficOf(m_http);
        if (traffic != m_last)
            m_life.seen();
        m_last = traffic;
        if (m_writing && traffic.unread > 0) {
            m_early = true;
            return false;
        }
        if (Clock::now() - m_life.at() >= m_silence) {
            m_silent = true;
            return false;
        }
        return true;
    }

    milliseconds m_silence;
    LifeSign &m_life;
    std::function<bool()> m_stop;
    http_t *m_http = nullptr;
    Traffic m_last;
    bool m_silent = false;
    bool m_stopped = false;
    bool m_writing = false;
    bool m_early = false;
};

// The time a request is written, for its watch.
class Writing {
public:
    explicit Writing(Watch &watch) : m_watch(watch) { m_watch.writing(true); }
    ~Writing() { m_watch.writing(false); }
    Writing(const Writing &) = delete;
    Writing &operator=(const Writing &) = delete;

private:
    Watch &m_watch;
};

// Never a question on the terminal: a password the print server asks for
// is not given from a worker.
const char *noPassword(const char *, http_t *, const char *, const char *, void *) { return nullptr; }

// A connection of the program's own to the print server of the settings,
// under a watch. A write to a connection the server closed fails with EPIPE
// and ends nothing: libcups ignores SIGPIPE for the whole program once it
// first connects.
class Connection {
public:
    // Nothing when nothing listens there, or not within the silence limit.
    // The time it takes to connect is bounded on its own: silence is
    // counted from the request's first piece, written as soon as the server
    // took the connection.
    static std::unique_ptr<Connection> open(milliseconds silence, LifeSign &life, std::function<bool()> stop)
    {
        cupsSetPasswordCB2(&noPassword, nullptr);
        http_t *http = connectTo(silence);
        if (!http)
            return nullptr;
        return std::unique_ptr<Connection>(new Connection(http, silence, life, std::move(stop)));
    }
    ~Connection() { httpClose(m_http); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    Watch &watch() { return m_watch; }

    // After an HTTP refusal libcups would connect again on its own, with
    // its own limits, at the next request: the program does it first, with
    // its own, keeping what the server was told of the user.
    void refused() { m_refused = true; }
    bool renew()
    {
        if (!std::exchange(m_refused, false))
            return true;
        const char *auth = httpGetAuthString(m_http);
        const QByteArray said = auth ? QByteArray(auth) : QByteArray();
        http_t *fresh = connectTo(m_silence);
        if (!fresh)
            return false;
        const qsizetype space = said.indexOf(' ');
        if (space > 0)
            httpSetAuthString(fresh, said.left(space).constData(), said.mid(space + 1).constData());
        httpClose(m_http);
        m_http = fresh;
        m_watch.attach(fresh);
        return true;
    }

private:
    // The time it takes to connect is bounded on its own; the first piece of
    // the request, written at once, is the sign of life that follows it.
    static http_t *connectTo(milliseconds silence)
    {
        return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(silence.count()),
                            nullptr);
    }

    Connection(http_t *http, milliseconds silence, LifeSign &life, std::function<bool()> stop)
        : m_http(http), m_silence(silence), m_watch(silence, life, std::move(stop))
    {
        m_watch.attach(http);
    }

    http_t *m_http;
    milliseconds m_silence;
    Watch m_watch;
    bool m_refused = false;
};

struct DeleteIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, DeleteIpp>;

// How an exchange ended when no whole answer came.
enum class Broke {
    No,      // a whole answer came (HTTP 200 with an IPP message, or an HTTP refusal)
    Silent,  // nothing moved either way for the silence limit
    Closed,  // the connection broke, or the answer broke off
    Stopped, // the one who asked stopped it
};

struct Answer {
    Ipp response; // the whole IPP answer, or nothing: a refusal at the HTTP level
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    Broke broke = Broke::No;
    bool whole = false; // the whole request, its document included, was written
    QString text;
};

ssize_t writeToBuffer(void *buffer, ipp_uchar_t *data, size_t size)
{
    static_cast<QByteArray *>(buffer)->append(reinterpret_cast<const char *>(data), qsizetype(size));
    return ssize_t(size);
}

struct Cursor {
    const QByteArray &bytes;
    qsizetype at = 0;
};

ssize_t readFromBuffer(void *cursor, ipp_uchar_t *data, size_t size)
{
    auto *c = static_cast<Cursor *>(cursor);
    const qsizetype given = std::min(qsizetype(size), c->bytes.size() - c->at);
    std::memcpy(data, c->bytes.constData() + c->at, size_t(given));
    c->at += given;
    return ssize_t(given);
}

// The IPP message in `bytes`, when it is whole.
Ipp parsed(const QByteArray &bytes)
{
    Ipp message(ippNew());
    Cursor cursor{bytes};
    ipp_state_t state;
    while ((state = ippReadIO(&cursor, readFromBuffer, 1, nullptr, message.get())) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR)
            return nullptr;
    }
    return message;
}

// Why nothing more came or went on the connection.
Broke brokeOn(Connection &connection)
{
    if (connection.watch().stopped())
        return Broke::Stopped;
    return connection.watch().silent() ? Broke::Silent : Broke::Closed;
}

// The one way to ask the print server: sends `request` (which it frees), then
// `document` if any, in pieces, as one HTTP request over `connection`, and
// reads the whole answer into memory. An answer of the server before the end
// of the document is a refusal at the HTTP level, heard at once. `sent`, when
// given, counts the bytes of the document handed over.
Answer exchange(Connection &connection, ipp_t *request, const char *resource, const QByteArray &document = {},
                std::atomic<qint64> *sent = nullptr)
{
    QByteArray message;
    {
        const Ipp owned(request);
        ippWriteIO(&message, writeToBuffer, 1, nullptr, owned.get());
    }
    Watch &watch = connection.watch();
    Answer answer;
    const auto broken = [&](const QString &what) {
        answer.broke = brokeOn(connection);
        answer.text = what;
        return std::move(answer);
    };
    // A second try only after the server asked who we are: every way
    // through the first ends or tries again, every way through the second ends.
    for (int attempt = 0;; ++attempt) {
        if (!connection.renew())
            return broken(QStringLiteral("the print server cannot be reached again"));
        http_t *http = connection.http();
        httpClearFields(http);
        if (const char *who = httpGetAuthString(http))
            httpSetField(http, HTTP_FIELD_AUTHORIZATION, who); // what an earlier answer asked for
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(http, size_t(message.size() + document.size()));
        if (httpPost(http, resource) != 0)
            return broken(QStringLiteral("the request could not be sent"));
        http_status_t status = HTTP_STATUS_CONTINUE;
        bool early = false;
        for (const Writing writing(watch);
             const QByteArray *part : std::initializer_list<const QByteArray *>{&message, &document}) {
            for (qsizetype at = 0; at < part->size() && !early; at += kPiece) {
                const qsizetype piece = std::min(kPiece, part->size() - at);
                if (part == &document && watch.stopNow())
                    return broken(QStringLiteral("stopped before the request was whole"));
                if (httpWrite2(http, part->constData() + at, size_t(piece)) < 0 || httpFlushWrite(http) < 0) {
                    if (!watch.takeEarlyAnswer())
                        return broken(QStringLiteral("the request could not be sent whole"));
                    status = httpUpdate(http);
                    early = true;
                    break;
                }
                watch.moved();
                if (part == &document && sent)
                    *sent += piece;
                // The server answers before the end: a refusal (as libcups's
                // own writers see it); the rest is not sent.
                if (part == &document && at + piece < part->size() && httpWait(http, 0)) {
                    watch.writing(false);
                    status = httpUpdate(http);
                    early = status != HTTP_STATUS_CONTINUE;
                }
            }
        }
        answer.whole = !early;
        if (!early) {
            do {
                status = httpUpdate(http);
            } while (status == HTTP_STATUS_CONTINUE && httpGetState(http) == HTTP_STATE_POST_SEND);
        }
        if (status == HTTP_STATUS_ERROR)
            return broken(answer.whole ? QStringLiteral("no answer came") : QStringLiteral("the request broke off"));
        watch.moved();
        if (status != HTTP_STATUS_OK)
            connection.refused();
        if (status == HTTP_STATUS_UNAUTHORIZED && attempt == 0 && cupsDoAuthentication(http, "POST", resource) == 0)
            continue;
        if (status != HTTP_STATUS_OK) {
            answer.text = QStringLiteral("HTTP %1").arg(int(status));
            return answer;
        }
        // The whole answer, however many pieces it comes in and however far
        // apart; a read that gives nothing ends it (the end of the message,
        // a closed connection, or the watch's silence or stop).
        QByteArray body;
        char buffer[16384];
        ssize_t got;
        while ((got = httpRead2(http, buffer, sizeof buffer)) > 0) {
            body.append(buffer, qsizetype(got));
            watch.moved();
        }
        answer.response = parsed(body);
        if (!answer.response)
            return broken(QStringLiteral("the answer broke off after %1 bytes").arg(body.size()));
        answer.status = ippGetStatusCode(answer.response.get());
        ipp_attribute_t *said = ippFindAttribute(answer.response.get(), "status-message", IPP_TAG_TEXT);
        answer.text = statusText(answer.status) + QStringLiteral(": ")
                      + QString::fromUtf8(said ? ippGetString(said, 0, nullptr) : "");
        return answer;
    }
}

QByteArray printerUri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    return uri;
}

QByteArray jobUri(int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    return uri;
}

// A request of `operation` on `uri` ("printer-uri" or "job-uri"), as the user of the program.
ipp_t *newRequest(ipp_op_t operation, const char *target, const QByteArray &uri)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, target, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

void want(ipp_t *request, std::initializer_list<const char *> attributes)
{
    const std::vector<const char *> names(attributes);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
}

// What a question's answer says of the print server: a whole answer, of any
// status, is an answer.
PrintSystemAnswer heard(const Answer &answer)
{
    switch (answer.broke) {
    case Broke::No:
        return PrintSystemAnswer::Answered;
    case Broke::Silent:
        return PrintSystemAnswer::Silent;
    case Broke::Closed:
    case Broke::Stopped:
        break;
    }
    return PrintSystemAnswer::Unreachable;
}

// A question's connection: it ends at the next tick once its asker stops.
std::unique_ptr<Connection> questionTo(LifeSign &life)
{
    return Connection::open(printLimits().silence, life, [&life] { return life.stopAsked(); });
}

// --- The user's saved printer settings (lpoptions) ---

// A file of saved settings, read without waiting on what is not a regular
// file (a fifo), and at most a megabyte.
QByteArray savedSettingsFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char chunk[4096];
        ssize_t got;
        while (text.size() < (1 << 20) && (got = ::read(fd, chunk, sizeof chunk)) > 0)
            text.append(chunk, qsizetype(got));
    }
    ::close(fd);
    return text;
}

// The queues with the saved settings merged in, as libcups's own list does:
// the system's file, then the user's; an instance starts from its queue's
// options as they stand; "Default" names the user's default, the user's
// file winning. Lines about a queue the server does not have are skipped.
struct Saved {
    std::vector<PrintQueue> queues;
    QByteArray defaultName; // "name" or "name/instance", from the files
};

PrintQueue *findQueue(std::vector<PrintQueue> &queues, const QByteArray &name, const QByteArray &instance)
{
    const auto found = std::find_if(queues.begin(), queues.end(), [&](const PrintQueue &q) {
        return q.name.compare(name, Qt::CaseInsensitive) == 0 && q.instance.compare(instance, Qt::CaseInsensitive) == 0;
    });
    return found == queues.end() ? nullptr : &*found;
}

// `text` up to the first `separator`, and what follows it when there is one.
std::pair<QByteArray, std::optional<QByteArray>> splitAt(const QByteArray &text, char separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {text, std::nullopt};
    return {text.left(at), text.mid(at + 1)};
}

// Options as libcups parses and encodes them, freed with their list.
struct CupsOptions {
    int count = 0;
    cups_option_t *list = nullptr;
    CupsOptions() = default;
    CupsOptions(const CupsOptions &) = delete;
    CupsOptions &operator=(const CupsOptions &) = delete;
    ~CupsOptions() { cupsFreeOptions(count, list); }
};

void setOption(std::vector<JobOption> &options, const char *name, const char *value)
{
    const auto same = std::find_if(options.begin(), options.end(), [&](const JobOption &o) { return o.name == name; });
    if (same != options.end())
        same->value = value;
    else
        options.push_back({name, value});
}

void mergeSavedSettings(Saved &saved, const QByteArray &text)
{
    for (const QByteArray &raw : text.split('\n')) {
        const auto [word, rest] = splitAt(raw.trimmed(), ' ');
        const QByteArray keyword = word.toLower();
        if (!rest || (keyword != "dest" && keyword != "default"))
            continue;
        const auto [target, options] = splitAt(rest->trimmed(), ' ');
        const auto [name, instance] = splitAt(target, '/');
        PrintQueue *base = findQueue(saved.queues, name, {});
        if (!base || (instance && instance->isEmpty()))
            continue;
        PrintQueue *queue = findQueue(saved.queues, name, instance.value_or(QByteArray()));
        if (!queue) {
            PrintQueue added = *base;
            added.instance = *instance;
            // After the queue and its other instances.
            auto after = std::find_if(saved.queues.rbegin(), saved.queues.rend(),
                                      [&](const PrintQueue &q) { return q.name == base->name; });
            queue = &*saved.queues.insert(after.base(), std::move(added));
        }
        CupsOptions parsed;
        parsed.count = cupsParseOptions(options.value_or(QByteArray()).constData(), 0, &parsed.list);
        for (int i = 0; i < parsed.count; ++i)
            setOption(queue->options, parsed.list[i].name, parsed.list[i].value);
        if (keyword == "default")
            saved.defaultName = queue->instance.isEmpty() ? queue->name : queue->name + '/' + queue->instance;
    }
}

// The default: named by LPDEST, else PRINTER (but "lp", the old name of
// any printer), else by the saved settings, else the server's own; the
// first of them that is among the queues.
void markDefault(std::vector<PrintQueue> &queues, const std::vector<QByteArray> &candidates)
{
    for (const QByteArray &candidate : candidates) {
        const auto [name, instance] = splitAt(candidate, '/');
        if (PrintQueue *queue = findQueue(queues, name, instance.value_or(QByteArray()))) {
            queue->isDefault = true;
            return;
        }
    }
}

QByteArray savedSettingsRoot()
{
    const QByteArray root = qgetenv("CUPS_SERVERROOT");
    return root.isEmpty() ? QByteArrayLiteral("/etc/cups") : root;
}

} // namespace

PrintLimits printLimits()
{
    const std::lock_guard hold(g_limitsLock);
    return g_limits;
}

void setPrintLimits(const PrintLimits &limits)
{
    const std::lock_guard hold(g_limitsLock);
    g_limits = limits;
}

std::chrono::milliseconds windowPatience()
{
    const std::chrono::milliseconds silence = printLimits().silence;
    return silence + silence / 2;
}

QString PrintQueue::label() const
{
    return instance.isEmpty() ? QString::fromUtf8(name) : QString::fromUtf8(name + '/' + instance);
}

QueueList listQueues()
{
    LifeSign life;
    return listQueues(life);
}

QueueList listQueues(LifeSign &life)
{
    QueueList list;
    const auto connection = questionTo(life);
    if (!connection) {
        list.answer = PrintSystemAnswer::Unreachable;
        return list;
    }
    // The server's default, then its queues, over the one connection.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    want(request, {"printer-name"});
    const Answer serverDefault = exchange(*connection, request, "/");
    if ((list.answer = heard(serverDefault)) != PrintSystemAnswer::Answered)
        return list;
    request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    want(request, {"printer-name"});
    const Answer printers = exchange(*connection, request, "/");
    if ((list.answer = heard(printers)) != PrintSystemAnswer::Answered)
        return list;
    Saved saved;
    for (ipp_attribute_t *a = ippFindAttribute(printers.response.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(printers.response.get(), "printer-name", IPP_TAG_NAME)) {
        PrintQueue queue;
        queue.name = ippGetString(a, 0, nullptr);
        saved.queues.push_back(std::move(queue));
    }
    mergeSavedSettings(saved, savedSettingsFile(savedSettingsRoot() + "/lpoptions"));
    const QByteArray systemDefault = std::exchange(saved.defaultName, {});
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        mergeSavedSettings(saved, savedSettingsFile(home + "/.cups/lpoptions"));
    const QByteArray printer = qgetenv("PRINTER");
    ipp_attribute_t *server = ippFindAttribute(serverDefault.response.get(), "printer-name", IPP_TAG_NAME);
    markDefault(saved.queues, {qgetenv("LPDEST"), printer == "lp" ? QByteArray() : printer, saved.defaultName,
                               systemDefault, server ? QByteArray(ippGetString(server, 0, nullptr)) : QByteArray()});
    list.queues = std::move(saved.queues);
    std::stable_partition(list.queues.begin(), list.queues.end(), [](const PrintQueue &q) { return q.isDefault; });
    return list;
}

QueueDetails queueDetails(const PrintQueue &queue)
{
    LifeSign life;
    return queueDetails(queue, life);
}

QueueDetails queueDetails(const PrintQueue &queue, LifeSign &life)
{
    QueueDetails details;
    const auto connection = questionTo(life);
    if (!connection) {
        details.answer = PrintSystemAnswer::Unreachable;
        return details;
    }
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(queue.name));
    want(request, {"color-supported", "print-color-mode-supported", "sides-supported", "sides-default",
                   "print-color-mode-default"});
    const Answer answer = exchange(*connection, request, "/");
    if ((details.answer = heard(answer)) != PrintSystemAnswer::Answered)
        return details;
    if (!answer.response || !ok(answer.status))
        return details; // no such queue, or not to be asked about
    details.known = true;
    ipp_t *response = answer.response.get();
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides-supported", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(sides); ++i)
            details.twoSided = details.twoSided || std::strncmp(ippGetString(sides, i, nullptr), "two-sided", 9) == 0;
    }
    if (ipp_attribute_t *modes = ippFindAttribute(response, "print-color-mode-supported", IPP_TAG_KEYWORD)) {
        details.colour = ippContainsString(modes, "color") != 0;
    } else if (ipp_attribute_t *colour = ippFindAttribute(response, "color-supported", IPP_TAG_BOOLEAN)) {
        details.colour = ippGetBoolean(colour, 0) != 0;
    }
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides-default", IPP_TAG_KEYWORD)) {
        const QByteArray side = ippGetString(sides, 0, nullptr);
        if (side == "one-sided")
            details.sidesDefault = Sides::One;
        else if (side == "two-sided-long-edge")
            details.sidesDefault = Sides::LongEdge;
        else if (side == "two-sided-short-edge")
            details.sidesDefault = Sides::ShortEdge;
    }
    if (ipp_attribute_t *mode = ippFindAttribute(response, "print-color-mode-default", IPP_TAG_KEYWORD)) {
        const QByteArray ink = ippGetString(mode, 0, nullptr);
        details.greyDefault = ink.endsWith("monochrome") || ink.endsWith("bi-level");
    }
    return details;
}

// --- A job ---

struct PrintJob::State {
    PrintQueue queue;
    QByteArray title;
    QByteArray pdf;
    std::vector<JobOption> options;

    LifeSign life;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> abandoned{false};
    std::atomic<qint64> sent{0};
    mutable std::mutex whyLock;
    QString why;

    // The worker's own.
    PrintLimits limits;
    // Who the job is: given by the program, so that a job whose answer was
    // lost is found again without its number.
    QByteArray uuid;
    int job = 0;

    bool stopAsked() const { return cancelled || abandoned; }
    JobOutcome ended(JobOutcome outcome, const QString &what)
    {
        const std::lock_guard hold(whyLock);
        why = what;
        return outcome;
    }

    JobOutcome run();
    JobOutcome answered(const Answer &answer);
    JobOutcome stoppedWhole();
    JobOutcome answerLost(const QString &what);
    bool cancelJob(QString *what);
    struct Found {
        bool asked = false;                   // the print server answered the question
        int id = 0;                           // 0: no job of ours
        ipp_jstate_t state = ipp_jstate_t(0); // of the job found
        bool incoming = false;                // its document is still on its way
    };
    Found find();
    ipp_t *printRequest() const;
};

ipp_t *PrintJob::State::printRequest() const
{
    ipp_t *request = newRequest(IPP_OP_PRINT_JOB, "printer-uri", printerUri(queue.name));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    // The destination's own options (an instance's saved settings), then the
    // window's, which win where both name the same option.
    CupsOptions chosen;
    for (const std::vector<JobOption> *from : {&queue.options, &options}) {
        for (const JobOption &option : *from) {
            if (!appliedByTheProgram(option.name))
                chosen.count =
                    cupsAddOption(option.name.constData(), option.value.constData(), chosen.count, &chosen.list);
        }
    }
    cupsEncodeOptions2(request, chosen.count, chosen.list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, chosen.count, chosen.list, IPP_TAG_JOB);
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.constData());
    return request;
}

// The job and its document go in one request (Print-Job): a request broken
// before its end leaves no job on the print server, and no answer about a
// job made earlier can be lost.
JobOutcome PrintJob::State::run()
{
    limits = printLimits();
    if (stopAsked())
        return ended(cancelled ? JobOutcome::Cancelled : JobOutcome::Failed, QStringLiteral("stopped before it began"));
    uuid = "urn:uuid:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    auto connection = Connection::open(limits.silence, life, [this] { return stopAsked(); });
    if (!connection)
        return ended(JobOutcome::Failed,
                     QStringLiteral("the print server %1 cannot be reached: %2")
                         .arg(QString::fromUtf8(cupsServer()), QString::fromUtf8(cupsLastErrorString())));
    const Answer answer = exchange(*connection, printRequest(), ("/printers/" + queue.name).constData(), pdf, &sent);
    if (answer.broke == Broke::No)
        return answered(answer);
    const bool whole = answer.whole && connection->watch().drained();
    connection.reset();
    if (!whole) { // the print server has no job of it
        if (cancelled)
            return ended(JobOutcome::Cancelled, QStringLiteral("cancelled by the user before the document was whole"));
        return ended(JobOutcome::Failed, answer.text);
    }
    if (answer.broke == Broke::Stopped)
        return stoppedWhole();
    return answerLost(answer.broke == Broke::Silent ? QStringLiteral("no answer came to the whole document")
                                                    : QStringLiteral("the connection broke after the whole document"));
}

JobOutcome PrintJob::State::answered(const Answer &answer)
{
    if (!answer.response) // refused before the job was looked at
        return ended(JobOutcome::Failed, QStringLiteral("the print server refused the job: ") + answer.text);
    ipp_attribute_t *id = ippFindAttribute(answer.response.get(), "job-id", IPP_TAG_INTEGER);
    job = id ? ippGetInteger(id, 0) : 0;
    if (!ok(answer.status)) {
        // A job it made all the same is not left behind.
        QString cancelling;
        cancelJob(&cancelling);
        return ended(JobOutcome::Failed, QStringLiteral("the job was refused: ") + answer.text + cancelling);
    }
    if (job <= 0)
        return answerLost(QStringLiteral("the answer named no job"));
    return ended(JobOutcome::Printed, {});
}

// "Annulla" or an abandon after the whole document went.
JobOutcome PrintJob::State::stoppedWhole()
{
    if (!cancelled) // the window no longer waits: the job is left as it is
        return ended(JobOutcome::Unconfirmed, QStringLiteral("abandoned after the whole document went"));
    Found found = find();
    QString cancelling;
    if (found.id > 0) {
        job = found.id;
        if (found.state != IPP_JSTATE_COMPLETED && found.state != IPP_JSTATE_CANCELED
            && found.state != IPP_JSTATE_ABORTED && cancelJob(&cancelling))
            return ended(JobOutcome::Cancelled, QStringLiteral("cancelled by the user after the whole document"));
        found = find(); // not cancelled: it may have printed meanwhile
        switch (found.state) {
        case IPP_JSTATE_COMPLETED:
            return ended(JobOutcome::Printed, QStringLiteral("printed before it could be cancelled") + cancelling);
        case IPP_JSTATE_CANCELED:
            return ended(JobOutcome::Cancelled, QStringLiteral("cancelled") + cancelling);
        case IPP_JSTATE_ABORTED:
            return ended(JobOutcome::Failed, QStringLiteral("aborted by the print system") + cancelling);
        default:
            break;
        }
    }
    return ended(JobOutcome::Unconfirmed, QStringLiteral("the cancelling was not confirmed") + cancelling);
}

// The whole document went, and its answer did not come. The job may be
// printing already: it is not cancelled, and its state is asked instead.
// Printed: the print system completed it, or holds it queued or printing
// with its whole document. Failed: it was cancelled or aborted. Held (it
// waits for someone to release it), still "job-incoming", not found, or no
// answer: Unconfirmed, and the user is told to look at the printer before
// printing again.
JobOutcome PrintJob::State::answerLost(const QString &what)
{
    if (abandoned)
        return ended(JobOutcome::Unconfirmed, what + QStringLiteral("; abandoned"));
    // A job not found yet may still be on its way into the print server:
    // asked again for a while.
    Found found = find();
    for (const Clock::time_point until = Clock::now() + limits.silence;
         found.asked && found.id == 0 && !abandoned && Clock::now() < until; found = find())
        std::this_thread::sleep_for(kTick * 2);
    switch (found.state) {
    case IPP_JSTATE_COMPLETED:
        return ended(JobOutcome::Printed, what + QStringLiteral("; the job completed"));
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
        if (!found.incoming)
            return ended(JobOutcome::Printed, what + QStringLiteral("; the job holds its whole document"));
        break;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return ended(JobOutcome::Failed, what + QStringLiteral("; the job was cancelled or aborted"));
    case IPP_JSTATE_HELD:
        return ended(JobOutcome::Unconfirmed, what + QStringLiteral("; the job is held"));
    }
    return ended(JobOutcome::Unconfirmed, what + QStringLiteral("; the job's state is not known"));
}

// Cancels the job over a new connection, within the silence limit. True when
// the print system confirmed it, or there was no job; `what` gets why not.
bool PrintJob::State::cancelJob(QString *what)
{
    if (job <= 0)
        return true;
    const auto connection = Connection::open(limits.silence, life, [this] { return bool(abandoned); });
    if (!connection) {
        *what = QStringLiteral("; job %1 left to the print server, which cannot be reached").arg(job);
        return false;
    }
    const Answer answer = exchange(*connection, newRequest(IPP_OP_CANCEL_JOB, "job-uri", jobUri(job)), "/jobs/");
    if (answer.response && ok(answer.status))
        return true;
    *what = QStringLiteral("; job %1 not cancelled: %2").arg(job).arg(answer.text);
    return false;
}

// The user's jobs on the queue, and among them the one of this job's own
// identity: only it is ours for sure.
PrintJob::State::Found PrintJob::State::find()
{
    Found found;
    const auto connection = Connection::open(limits.silence, life, [this] { return bool(abandoned); });
    if (!connection)
        return found;
    ipp_t *request = newRequest(IPP_OP_GET_JOBS, "printer-uri", printerUri(queue.name));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    want(request, {"job-id", "job-uuid", "job-state", "job-state-reasons"});
    const Answer answer = exchange(*connection, request, "/");
    if (!answer.response || !ok(answer.status))
        return found;
    found.asked = true;
    // One group of attributes a job, read whole; anything else between them
    // (the operation's attributes, a nameless separator) is passed over.
    ipp_t *response = answer.response.get();
    for (ipp_attribute_t *a = ippFirstAttribute(response); a;) {
        Found one{.asked = true};
        bool ours = false;
        for (; a && ippGetName(a) && ippGetGroupTag(a) == IPP_TAG_JOB; a = ippNextAttribute(response)) {
            const char *name = ippGetName(a);
            if (std::strcmp(name, "job-id") == 0)
                one.id = ippGetInteger(a, 0);
            else if (std::strcmp(name, "job-uuid") == 0)
                ours = uuid == ippGetString(a, 0, nullptr);
            else if (std::strcmp(name, "job-state") == 0)
                one.state = ipp_jstate_t(ippGetInteger(a, 0));
            else if (std::strcmp(name, "job-state-reasons") == 0)
                one.incoming = ippContainsString(a, "job-incoming") != 0;
        }
        if (ours)
            return one;
        if (a)
            a = ippNextAttribute(response);
    }
    return found;
}

PrintJob::PrintJob(PrintQueue queue, QByteArray title, QByteArray pdf, std::vector<JobOption> options)
    : m_state(std::make_unique<State>())
{
    m_state->queue = std::move(queue);
    m_state->title = std::move(title);
    m_state->pdf = std::move(pdf);
    m_state->options = std::move(options);
}

PrintJob::~PrintJob() = default;

JobOutcome PrintJob::run() { return m_state->run(); }

void PrintJob::cancel() { m_state->cancelled = true; }

void PrintJob::abandon() { m_state->abandoned = true; }

qint64 PrintJob::sent() const { return m_state->sent; }

qint64 PrintJob::total() const { return m_state->pdf.size(); }

std::chrono::steady_clock::time_point PrintJob::lastSignOfLife() const { return m_state->life.lastSeen(); }

QString PrintJob::why() const
{
    const std::lock_guard hold(m_state->whyLock);
    return m_state->why;
}

} // namespace report
