// The print system on workers. Every question and every job goes over a
// connection of its own to the print server of the settings, read anew on
// the worker's thread; libcups's own connection of the thread is never used.
// A print server is judged silent only when nothing moved either way for the
// silence limit, so a slow server that keeps taking the document is never
// cut; every answer is checked, and a lost answer to a whole document is
// asked about instead of being taken for a failure.

#include "report/PrintSystem.h"

#include <cups/cups.h>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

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

// What libcups adds to a destination from the printer's description: no
// option of the destination, and never sent with a job.
bool describesThePrinter(const char *name)
{
    static const char *const description[] = {"auth-info-required",
                                              "device-uri",
                                              "printer-commands",
                                              "printer-info",
                                              "printer-is-accepting-jobs",
                                              "printer-is-shared",
                                              "printer-is-temporary",
                                              "printer-location",
                                              "printer-make-and-model",
                                              "printer-mandatory-job-attributes",
                                              "printer-state",
                                              "printer-state-change-time",
                                              "printer-state-message",
                                              "printer-state-reasons",
                                              "printer-type",
                                              "printer-uri-supported"};
    return std::strncmp(name, "marker-", 7) == 0
           || std::any_of(std::begin(description), std::end(description),
                          [&](const char *attribute) { return std::strcmp(name, attribute) == 0; });
}

bool ok(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

QString statusText(ipp_status_t status)
{
    return QStringLiteral("%1 (0x%2)")
        .arg(QString::fromUtf8(ippErrorString(status)))
        .arg(int(status), 4, 16, QLatin1Char('0'));
}

// The kernel's TCP_INFO as far as the bytes acknowledged and received
// (Linux 4.2 and later); glibc's tcp_info stops before them.
struct TcpCounters {
    tcp_info base;
    quint64 pacingRate;
    quint64 maxPacingRate;
    quint64 bytesAcked;
    quint64 bytesReceived;
};
static_assert(offsetof(TcpCounters, pacingRate) == 104, "the kernel's layout of tcp_info");

// What the kernel and libcups show of a connection's traffic. A change
// between two looks means that something moved either way: the server took
// bytes (TCP: acknowledged them; a local socket: read a whole piece), sent
// some, or libcups read or wrote between two ticks.
struct Traffic {
    int fd = -1;
    int unread = 0;       // bytes from the server that libcups has not read yet
    int unsent = 0;       // bytes for the server it has not taken yet (TCP: not acknowledged)
    quint64 acked = 0;    // TCP: every byte the server ever acknowledged...
    quint64 received = 0; // ...and every byte it sent
    size_t buffered = 0;  // libcups's own buffers: what it read ahead,
    size_t pending = 0;   // what waits to be written,
    size_t remaining = 0; // and what is left of the message or chunk under way
    int state = 0;
    time_t activity = 0; // libcups's last read or write, in seconds
    bool operator==(const Traffic &) const = default;
};

Traffic trafficOf(http_t *http)
{
    Traffic traffic;
    traffic.fd = httpGetFd(http);
    if (traffic.fd >= 0) {
        ioctl(traffic.fd, SIOCINQ, &traffic.unread);
        ioctl(traffic.fd, SIOCOUTQ, &traffic.unsent);
        TcpCounters info{};
        socklen_t size = sizeof info;
        if (getsockopt(traffic.fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && size >= sizeof info) {
            traffic.acked = info.bytesAcked;
            traffic.received = info.bytesReceived;
        }
    }
    traffic.buffered = httpGetReady(http);
    traffic.pending = httpGetPending(http);
    traffic.remaining = httpGetRemaining(http);
    traffic.state = int(httpGetState(http));
    traffic.activity = httpGetActivity(http);
    return traffic;
}

// Judges the print server on one connection: silent once nothing moved
// either way for the silence limit. libcups calls it whenever a tick passes
// with nothing to read or no room to write, also in the middle of a write
// that is slow but moving, so the ticks alone say nothing: it looks at the
// traffic instead, and answers whether to wait on. `stop`, when given, ends
// a wait at the next tick (the user's "Annulla", an abandoned job).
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
        m_last = trafficOf(http);
        httpSetTimeout(http, std::chrono::duration<double>(kTick).count(), &Watch::onTick, this);
    }
    void stopWhen(std::function<bool()> stop) { m_stop = std::move(stop); }
    // A step of the program's own went through: a piece of the document
    // handed over, an answer read.
    void moved() { m_life.seen(); }
    bool silent() const { return m_silent; }
    bool stopped() const { return m_stopped; }
    // Everything written has been taken by the server: nothing waits in
    // libcups or in the kernel. Judged when the silence was, if it was.
    bool drained()
    {
        const Traffic traffic = m_silent ? m_last : trafficOf(m_http);
        return traffic.unsent == 0 && traffic.pending == 0;
    }

private:
    static int onTick(http_t *, void *watch) { return static_cast<Watch *>(watch)->waitOn() ? 1 : 0; }

    bool waitOn()
    {
        if (m_silent || m_stopped)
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
};

// A connection of the program's own to the print server of the settings,
// under a watch.
class Connection {
public:
    // Nothing when nothing listens there, or not within the silence limit.
    static std::unique_ptr<Connection> open(milliseconds silence, LifeSign &life, std::function<bool()> stop = {})
    {
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    int(silence.count()), nullptr);
        if (!http)
            return nullptr;
        life.seen(); // the server took the connection
        return std::unique_ptr<Connection>(new Connection(http, silence, life, std::move(stop)));
    }
    ~Connection() { httpClose(m_http); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *http() const { return m_http; }
    Watch &watch() { return m_watch; }
    // No answer came because the server fell silent or the connection broke,
    // rather than because the server answered with an error of HTTP.
    bool lost() const { return m_watch.silent() || m_watch.stopped() || httpError(m_http) != 0; }

private:
    Connection(http_t *http, milliseconds silence, LifeSign &life, std::function<bool()> stop)
        : m_http(http), m_watch(silence, life, std::move(stop))
    {
        m_watch.attach(http);
    }

    http_t *m_http;
    Watch m_watch;
};

struct DeleteIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, DeleteIpp>;

struct Answer {
    Ipp response;
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    QString text;
};

// Sends `request` (which it frees) and reads the answer over `connection`,
// as cupsDoRequest does, but without waiting a second for the server's
// go-ahead before a request of a few bytes (a silent server would cost that
// second on every question) and without connecting again on its own with
// libcups's limits.
Answer ask(Connection &connection, ipp_t *request, const char *resource)
{
    const Ipp sent(request);
    http_t *http = connection.http();
    Answer answer;
    const auto fail = [&](ipp_status_t status, const QString &text) {
        answer.status = status;
        answer.text = statusText(status) + QStringLiteral(": ") + text;
        return std::move(answer);
    };
    // A second try only after the server asked who we are.
    for (int attempt = 0; attempt < 2; ++attempt) {
        httpClearFields(http);
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(http, ippLength(request));
        if (httpPost(http, resource) != 0)
            return fail(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QStringLiteral("the request could not be sent"));
        ippSetState(request, IPP_STATE_IDLE);
        ipp_state_t state;
        while ((state = ippWrite(http, request)) != IPP_STATE_DATA) {
            if (state == IPP_STATE_ERROR)
                return fail(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QStringLiteral("the request could not be sent"));
        }
        http_status_t status;
        do {
            status = httpUpdate(http);
        } while (status == HTTP_STATUS_CONTINUE && httpGetState(http) == HTTP_STATE_POST_SEND);
        if (status == HTTP_STATUS_UNAUTHORIZED && attempt == 0) {
            httpFlush(http);
            if (cupsDoAuthentication(http, "POST", resource) == 0)
                continue;
        }
        if (status != HTTP_STATUS_OK) {
            httpFlush(http);
            return fail(status == HTTP_STATUS_ERROR ? IPP_STATUS_ERROR_SERVICE_UNAVAILABLE : IPP_STATUS_ERROR_INTERNAL,
                        QStringLiteral("HTTP %1").arg(int(status)));
        }
        answer.response.reset(ippNew());
        while ((state = ippRead(http, answer.response.get())) != IPP_STATE_DATA) {
            if (state == IPP_STATE_ERROR) {
                answer.response.reset();
                return fail(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QStringLiteral("the answer broke off"));
            }
        }
        connection.watch().moved();
        answer.status = ippGetStatusCode(answer.response.get());
        ipp_attribute_t *message = ippFindAttribute(answer.response.get(), "status-message", IPP_TAG_TEXT);
        answer.text = statusText(answer.status) + QStringLiteral(": ")
                      + QString::fromUtf8(message ? ippGetString(message, 0, nullptr) : "");
        return answer;
    }
    return fail(IPP_STATUS_ERROR_NOT_AUTHENTICATED, QStringLiteral("not authenticated"));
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

class Destinations {
public:
    explicit Destinations(http_t *http) : m_count(cupsGetDests2(http, &m_list)) {}
    ~Destinations() { cupsFreeDests(m_count, m_list); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;
    std::span<const cups_dest_t> all() const { return {m_list, size_t(std::max(m_count, 0))}; }

private:
    cups_dest_t *m_list = nullptr;
    int m_count;
};

// How a question over `connection` went when it did not go well: the print
// server fell silent, or the connection was lost without an answer.
std::optional<PrintSystemAnswer> unanswered(Connection &connection, bool answered)
{
    if (connection.watch().silent())
        return PrintSystemAnswer::Silent;
    if (!answered && connection.lost())
        return PrintSystemAnswer::Unreachable;
    return std::nullopt;
}

PrintQueue queueOf(const cups_dest_t &destination)
{
    PrintQueue queue;
    queue.name = destination.name;
    queue.instance = destination.instance;
    queue.isDefault = destination.is_default != 0;
    for (int i = 0; i < destination.num_options; ++i) {
        const cups_option_t &option = destination.options[i];
        if (!describesThePrinter(option.name))
            queue.options.push_back({option.name, option.value});
    }
    return queue;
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

void LifeSign::countThisThread()
{
    clockid_t clock;
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0)
        m_threadClock.store(int(clock));
}

LifeSign::Clock::time_point LifeSign::lastSeen()
{
    timespec used{};
    const int clock = m_threadClock.load();
    if (clock != -1 && clock_gettime(clockid_t(clock), &used) == 0) {
        const long long work = (long long)used.tv_sec * 1000000000LL + used.tv_nsec;
        if (m_threadWork.exchange(work) != work)
            m_workedAt = Clock::now();
    }
    return std::max(at(), m_workedAt);
}

QueueList listQueues()
{
    LifeSign life;
    return listQueues(life);
}

QueueList listQueues(LifeSign &life)
{
    const PrintLimits limits = printLimits();
    life.seen();
    life.countThisThread();
    QueueList list;
    const auto connection = Connection::open(limits.silence, life);
    if (!connection) {
        list.answer = PrintSystemAnswer::Unreachable;
        return list;
    }
    // First a question of its own, which tells a silent server within the
    // limit; libcups's list would ask two, each after its second's wait for
    // a go-ahead, and connect again between them.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    const Answer probe = ask(*connection, request, "/");
    if (const auto failed = unanswered(*connection, probe.response != nullptr)) {
        list.answer = *failed;
        return list;
    }
    // The queues with the user's saved settings (lpoptions) and instances,
    // all asked over this connection.
    const Destinations destinations(connection->http());
    if (const auto failed = unanswered(*connection, !destinations.all().empty())) {
        list.answer = *failed;
        return list;
    }
    list.answer = PrintSystemAnswer::Answered;
    for (const cups_dest_t &destination : destinations.all())
        list.queues.push_back(queueOf(destination));
    // Where the user's settings name no default (or one that is gone), libcups
    // marks none: the server's own is the default then.
    ipp_attribute_t *serverDefault = ippFindAttribute(probe.response.get(), "printer-name", IPP_TAG_NAME);
    if (serverDefault
        && std::none_of(list.queues.begin(), list.queues.end(), [](const PrintQueue &q) { return q.isDefault; })) {
        for (PrintQueue &queue : list.queues)
            queue.isDefault = queue.instance.isEmpty() && queue.name == ippGetString(serverDefault, 0, nullptr);
    }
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
    const PrintLimits limits = printLimits();
    life.seen();
    life.countThisThread();
    QueueDetails details;
    const auto connection = Connection::open(limits.silence, life);
    if (!connection) {
        details.answer = PrintSystemAnswer::Unreachable;
        return details;
    }
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(queue.name));
    static const char *const wanted[] = {"color-supported", "print-color-mode-supported", "sides-supported"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    const Answer answer = ask(*connection, request, "/");
    if (const auto failed = unanswered(*connection, answer.response != nullptr)) {
        details.answer = *failed;
        return details;
    }
    details.answer = PrintSystemAnswer::Answered;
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
    int job = 0;

    bool stopAsked() const { return cancelled || abandoned; }
    void tell(const QString &what)
    {
        const std::lock_guard hold(whyLock);
        why = what;
    }
    JobOutcome ended(JobOutcome outcome, const QString &what)
    {
        tell(what);
        return outcome;
    }

    JobOutcome run();
    bool create(Connection &connection);
    JobOutcome sendDocument(std::unique_ptr<Connection> connection);
    JobOutcome notWhole(std::unique_ptr<Connection> connection, const QString &what);
    JobOutcome stoppedWhole(std::unique_ptr<Connection> connection);
    JobOutcome answerLost(std::unique_ptr<Connection> connection, const QString &what);
    bool cancelJob(QString *what);
    struct JobState {
        ipp_jstate_t state = ipp_jstate_t(0); // 0: not learned
        bool incoming = false;                // the document is still on its way
    };
    JobState askState();
    ipp_t *createRequest() const;
};

ipp_t *PrintJob::State::createRequest() const
{
    ipp_t *request = newRequest(IPP_OP_CREATE_JOB, "printer-uri", printerUri(queue.name));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    // The destination's own options (an instance's saved settings), then the
    // window's, which win where both name the same option.
    int count = 0;
    cups_option_t *list = nullptr;
    for (const std::vector<JobOption> *from : {&queue.options, &options}) {
        for (const JobOption &option : *from) {
            if (!appliedByTheProgram(option.name) && !describesThePrinter(option.name.constData()))
                count = cupsAddOption(option.name.constData(), option.value.constData(), count, &list);
        }
    }
    cupsEncodeOptions2(request, count, list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, list, IPP_TAG_JOB);
    cupsFreeOptions(count, list);
    return request;
}

JobOutcome PrintJob::State::run()
{
    limits = printLimits();
    life.seen();
    if (stopAsked())
        return ended(cancelled ? JobOutcome::Cancelled : JobOutcome::Failed, QStringLiteral("stopped before it began"));
    auto connection = Connection::open(limits.silence, life);
    if (!connection)
        return ended(JobOutcome::Failed,
                     QStringLiteral("the print server %1 cannot be reached: %2")
                         .arg(QString::fromUtf8(cupsServer()), QString::fromUtf8(cupsLastErrorString())));
    // Creating the job is not broken off by "Annulla": a job made is then
    // known, and cancelled.
    if (!create(*connection))
        return cancelled ? JobOutcome::Cancelled : JobOutcome::Failed; // no job known to cancel
    if (stopAsked())
        return notWhole(std::move(connection), QStringLiteral("stopped before the document"));
    return sendDocument(std::move(connection));
}

bool PrintJob::State::create(Connection &connection)
{
    const Answer answer = ask(connection, createRequest(), ("/printers/" + queue.name).constData());
    if (connection.watch().silent()) {
        tell(QStringLiteral("the print server fell silent when the job was created"));
        return false;
    }
    if (!answer.response || !ok(answer.status)) {
        tell(QStringLiteral("the job was refused: ") + answer.text);
        return false;
    }
    ipp_attribute_t *id = ippFindAttribute(answer.response.get(), "job-id", IPP_TAG_INTEGER);
    job = id ? ippGetInteger(id, 0) : 0;
    if (job <= 0) {
        tell(QStringLiteral("the print server made no job: ") + answer.text);
        return false;
    }
    return true;
}

JobOutcome PrintJob::State::sendDocument(std::unique_ptr<Connection> connection)
{
    http_t *http = connection->http();
    Watch &watch = connection->watch();
    watch.stopWhen([this] { return stopAsked(); });
    const QByteArray resource = "/printers/" + queue.name;
    if (cupsStartDocument(http, queue.name.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return notWhole(std::move(connection),
                        QStringLiteral("the document was not taken: ") + QString::fromUtf8(cupsLastErrorString()));
    for (qsizetype at = 0; at < pdf.size(); at += kPiece) {
        const qsizetype piece = std::min(kPiece, pdf.size() - at);
        if (httpWrite2(http, pdf.constData() + at, size_t(piece)) < 0 || httpFlushWrite(http) < 0)
            return notWhole(std::move(connection), watch.silent() ? QStringLiteral("the print server fell silent "
                                                                                   "in the middle of the document")
                                                                  : QStringLiteral("the document could not be sent"));
        sent += piece;
        watch.moved();
        if (stopAsked())
            return notWhole(std::move(connection), QStringLiteral("stopped in the middle of the document"));
        // An answer before the end of the document is a refusal at the HTTP
        // level (as libcups's own cupsWriteRequestData sees it).
        if (httpWait(http, 0)) {
            const http_status_t early = httpUpdate(http);
            if (early >= HTTP_STATUS_MULTIPLE_CHOICES || early == HTTP_STATUS_ERROR)
                return notWhole(std::move(connection),
                                QStringLiteral("the print server refused the document: HTTP %1").arg(int(early)));
        }
    }
    // The end of the document, and the print server's answer to all of it.
    const Ipp response(cupsGetResponse(http, resource.constData()));
    if (response) {
        watch.moved();
        const ipp_status_t status = ippGetStatusCode(response.get());
        if (ok(status))
            return ended(JobOutcome::Printed, {});
        QString what;
        cancelJob(&what);
        return ended(JobOutcome::Failed, QStringLiteral("the document was refused: ") + statusText(status) + what);
    }
    if (watch.stopped())
        return watch.drained() ? stoppedWhole(std::move(connection))
                               : notWhole(std::move(connection), QStringLiteral("stopped at the end of the document"));
    if (!connection->lost()) {
        QString what;
        cancelJob(&what);
        return ended(JobOutcome::Failed,
                     QStringLiteral("the document was refused: ") + QString::fromUtf8(cupsLastErrorString()) + what);
    }
    if (!watch.drained())
        return notWhole(std::move(connection),
                        QStringLiteral("the print server stopped taking the end of the document"));
    return answerLost(std::move(connection), watch.silent() ? QStringLiteral("no answer came to the whole document")
                                                            : QStringLiteral("the connection broke after the whole "
                                                                             "document"));
}

// The job did not get its whole document: it must not wait on the print
// server for one that never comes, nor print a part.
JobOutcome PrintJob::State::notWhole(std::unique_ptr<Connection> connection, const QString &what)
{
    connection.reset(); // in the middle of a request: the cancelling goes over a new one
    QString cancelling;
    const bool confirmed = cancelJob(&cancelling);
    if (cancelled)
        return ended(confirmed ? JobOutcome::Cancelled : JobOutcome::Unconfirmed,
                     QStringLiteral("cancelled by the user: ") + what + cancelling);
    return ended(JobOutcome::Failed, what + cancelling);
}

// "Annulla" or an abandon after the whole document went.
JobOutcome PrintJob::State::stoppedWhole(std::unique_ptr<Connection> connection)
{
    connection.reset();
    if (!cancelled) // the window no longer waits: the job is left as it is
        return ended(JobOutcome::Unconfirmed, QStringLiteral("abandoned after the whole document went"));
    QString cancelling;
    if (cancelJob(&cancelling))
        return ended(JobOutcome::Cancelled, QStringLiteral("cancelled by the user after the whole document"));
    // Not cancelled: it may have printed already.
    switch (askState().state) {
    case IPP_JSTATE_COMPLETED:
        return ended(JobOutcome::Printed, QStringLiteral("printed before it could be cancelled") + cancelling);
    case IPP_JSTATE_CANCELED:
        return ended(JobOutcome::Cancelled, QStringLiteral("cancelled by the user"));
    case IPP_JSTATE_ABORTED:
        return ended(JobOutcome::Failed, QStringLiteral("aborted by the print system") + cancelling);
    default:
        return ended(JobOutcome::Unconfirmed, QStringLiteral("the cancelling was not confirmed") + cancelling);
    }
}

// The whole document went, and its answer did not come. The job may be
// printing already: it is not cancelled, and its state is asked instead.
// Printed: the print system completed it, or holds it queued or printing
// with its whole document (not still "job-incoming"). Failed: it was
// cancelled or aborted. Anything else, or no answer: Unconfirmed, and the
// user is told to look at the printer before printing again.
JobOutcome PrintJob::State::answerLost(std::unique_ptr<Connection> connection, const QString &what)
{
    connection.reset();
    if (abandoned)
        return ended(JobOutcome::Unconfirmed, what + QStringLiteral("; abandoned"));
    const JobState known = askState();
    switch (known.state) {
    case IPP_JSTATE_COMPLETED:
        return ended(JobOutcome::Printed, what + QStringLiteral("; the job completed"));
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
        if (!known.incoming)
            return ended(JobOutcome::Printed, what + QStringLiteral("; the job holds its whole document"));
        break;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return ended(JobOutcome::Failed, what + QStringLiteral("; the job was cancelled or aborted"));
    }
    return ended(JobOutcome::Unconfirmed, what + QStringLiteral("; the job's state is not known"));
}

// Cancels the job over a new connection, within the silence limit. True when
// the print system confirmed it, or there was no job; `what` gets why not.
bool PrintJob::State::cancelJob(QString *what)
{
    if (job <= 0)
        return true;
    const auto connection = Connection::open(limits.silence, life);
    if (!connection) {
        *what = QStringLiteral("; job %1 left to the print server, which cannot be reached").arg(job);
        return false;
    }
    const Answer answer = ask(*connection, newRequest(IPP_OP_CANCEL_JOB, "job-uri", jobUri(job)), "/jobs/");
    if (answer.response && ok(answer.status))
        return true;
    *what = QStringLiteral("; job %1 not cancelled: %2").arg(job).arg(answer.text);
    return false;
}

PrintJob::State::JobState PrintJob::State::askState()
{
    JobState known;
    const auto connection = Connection::open(limits.silence, life, [this] { return bool(abandoned); });
    if (!connection)
        return known;
    ipp_t *request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", jobUri(job));
    static const char *const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    const Answer answer = ask(*connection, request, "/jobs/");
    if (!answer.response || !ok(answer.status))
        return known;
    if (ipp_attribute_t *state = ippFindAttribute(answer.response.get(), "job-state", IPP_TAG_ENUM))
        known.state = ipp_jstate_t(ippGetInteger(state, 0));
    if (ipp_attribute_t *reasons = ippFindAttribute(answer.response.get(), "job-state-reasons", IPP_TAG_KEYWORD))
        known.incoming = ippContainsString(reasons, "job-incoming") != 0;
    return known;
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

JobOutcome PrintJob::run()
{
    m_state->life.countThisThread();
    return m_state->run();
}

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
