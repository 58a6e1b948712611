// A stand-in for the print system's side until its own version comes: the
// same calls, on short limits of its own, with less care for a lost answer.

#include "report/PrintSystem.h"

#include <QElapsedTimer>

#include <cups/cups.h>

#include <algorithm>
#include <mutex>
#include <sys/socket.h>

namespace report {

namespace {

std::mutex g_limitsLock;
PrintLimits g_limits;

constexpr double kTickSeconds = 0.05;
constexpr qsizetype kPiece = 16 * 1024;

struct CloseConnection {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

Connection connectToScheduler()
{
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   int(printLimits().silence.count()), nullptr));
}

// Gives up after a silence; ticks close together are one wait.
class Patience {
public:
    explicit Patience(std::function<void()> moved = {}, const std::atomic<bool> *stop = nullptr)
        : m_moved(std::move(moved)), m_stop(stop)
    {
        m_clock.start();
    }
    void watch(http_t *http) { httpSetTimeout(http, kTickSeconds, &Patience::tick, this); }
    bool gaveUp() const { return m_gaveUp || (m_stop && *m_stop); }
    void restart() { m_waitStart = m_lastTick = m_clock.elapsed(); }

private:
    static int tick(http_t *, void *self) { return static_cast<Patience *>(self)->tick() ? 1 : 0; }
    bool tick()
    {
        const qint64 now = m_clock.elapsed();
        if (now - m_lastTick > qint64(3000 * kTickSeconds))
            m_waitStart = now - qint64(1000 * kTickSeconds);
        m_lastTick = now;
        if (now - m_waitStart >= printLimits().silence.count() || (m_stop && *m_stop))
            m_gaveUp = true;
        return !m_gaveUp;
    }
    QElapsedTimer m_clock;
    qint64 m_lastTick = -1000000;
    qint64 m_waitStart = 0;
    std::function<void()> m_moved;
    const std::atomic<bool> *m_stop;
    bool m_gaveUp = false;
};

PrintSystemAnswer unanswered(const Patience &patience)
{
    return patience.gaveUp() ? PrintSystemAnswer::Silent : PrintSystemAnswer::Answered;
}

std::vector<JobOption> optionsOf(const cups_dest_t &dest)
{
    std::vector<JobOption> options;
    for (int i = 0; i < dest.num_options; ++i) {
        const QByteArray name = dest.options[i].name;
        // What the print system says of the queue is no option of a job.
        if (!name.startsWith("printer-") && !name.startsWith("marker-") && name != "device-uri")
            options.push_back({name, dest.options[i].value});
    }
    return options;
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

QString PrintQueue::label() const
{
    return instance.isEmpty() ? QString::fromUtf8(name) : QString::fromUtf8(name + '/' + instance);
}

QueueList listQueues()
{
    QueueList list;
    const Connection http = connectToScheduler();
    if (!http) {
        list.answer = PrintSystemAnswer::Unreachable;
        return list;
    }
    Patience patience;
    patience.watch(http.get());
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    for (int i = 0; i < count; ++i) {
        PrintQueue queue{dests[i].name, dests[i].instance ? QByteArray(dests[i].instance) : QByteArray(),
                         dests[i].is_default != 0, optionsOf(dests[i])};
        if (queue.isDefault)
            list.queues.insert(list.queues.begin(), std::move(queue));
        else
            list.queues.push_back(std::move(queue));
    }
    cupsFreeDests(count, dests);
    list.answer = count > 0 ? PrintSystemAnswer::Answered : unanswered(patience);
    return list;
}

QueueDetails queueDetails(const PrintQueue &queue)
{
    QueueDetails details;
    const Connection http = connectToScheduler();
    if (!http) {
        details.answer = PrintSystemAnswer::Unreachable;
        return details;
    }
    Patience patience;
    patience.watch(http.get());
    cups_dest_t *dest = cupsGetNamedDest(http.get(), queue.name.constData(),
                                         queue.instance.isEmpty() ? nullptr : queue.instance.constData());
    if (!dest) {
        details.answer = unanswered(patience);
        return details;
    }
    if (cups_dinfo_t *info = cupsCopyDestInfo(http.get(), dest)) {
        details.known = true;
        details.twoSided = cupsCheckDestSupported(http.get(), dest, info, "sides", "two-sided-long-edge") != 0;
        details.colour = cupsCheckDestSupported(http.get(), dest, info, "print-color-mode", "color") != 0;
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    details.answer = unanswered(patience);
    return details;
}

struct PrintJob::State {
    PrintQueue queue;
    QByteArray title, pdf;
    std::vector<JobOption> options;
    std::atomic<bool> cancelled{false}, abandoned{false}, stop{false};
    std::atomic<qint64> sent{0};
    std::atomic<std::chrono::steady_clock::time_point> alive{std::chrono::steady_clock::now()};
    std::mutex whyLock;
    QString why;

    void moved() { alive = std::chrono::steady_clock::now(); }
    void setWhy(const QString &text)
    {
        const std::lock_guard hold(whyLock);
        why = text;
    }
};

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
    State &s = *m_state;
    s.moved();
    const Connection http = connectToScheduler();
    if (!http) {
        s.setWhy(QStringLiteral("not reachable"));
        return JobOutcome::Failed;
    }
    Patience patience({}, &s.stop);
    patience.watch(http.get());
    cups_dest_t *dest = cupsGetNamedDest(http.get(), s.queue.name.constData(),
                                         s.queue.instance.isEmpty() ? nullptr : s.queue.instance.constData());
    if (!dest) {
        s.setWhy(QStringLiteral("no queue"));
        return JobOutcome::Failed;
    }
    s.moved();
    cups_dinfo_t *info = cupsCopyDestInfo(http.get(), dest);
    int job = 0;
    int count = 0;
    cups_option_t *options = nullptr;
    for (const JobOption &o : s.options)
        count = cupsAddOption(o.name.constData(), o.value.constData(), count, &options);
    JobOutcome outcome = JobOutcome::Failed;
    const auto cancelJob = [&] {
        if (job <= 0)
            return true;
        const Connection fresh = connectToScheduler();
        if (!fresh)
            return false;
        Patience again;
        again.watch(fresh.get());
        return cupsCancelDestJob(fresh.get(), dest, job) == IPP_STATUS_OK;
    };
    if (info && cupsCreateDestJob(http.get(), dest, info, &job, s.title.constData(), count, options) == IPP_STATUS_OK
        && job > 0 && !patience.gaveUp()) {
        s.moved();
        bool sent =
            cupsStartDestDocument(http.get(), dest, info, job, s.title.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
            == HTTP_STATUS_CONTINUE;
        for (qsizetype at = 0; sent && at < s.pdf.size(); at += kPiece) {
            const qsizetype piece = std::min(kPiece, s.pdf.size() - at);
            sent = cupsWriteRequestData(http.get(), s.pdf.constData() + at, size_t(piece)) == HTTP_STATUS_CONTINUE
                   && !patience.gaveUp();
            if (sent) {
                s.sent = at + piece;
                s.moved();
            }
        }
        if (sent) {
            const ipp_status_t answer = cupsFinishDestDocument(http.get(), dest, info);
            if (answer <= IPP_STATUS_OK_EVENTS_COMPLETE && !patience.gaveUp())
                outcome = JobOutcome::Printed;
            else if (patience.gaveUp() && !s.cancelled && !s.abandoned)
                outcome = JobOutcome::Unconfirmed;
        }
        if (outcome == JobOutcome::Failed && s.cancelled)
            outcome = cancelJob() ? JobOutcome::Cancelled : JobOutcome::Unconfirmed;
        else if (outcome == JobOutcome::Failed)
            cancelJob();
    } else if (s.cancelled) {
        outcome = JobOutcome::Cancelled;
    }
    s.setWhy(QString::fromUtf8(cupsLastErrorString()));
    cupsFreeOptions(count, options);
    if (info)
        cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return outcome;
}

void PrintJob::cancel()
{
    m_state->cancelled = true;
    m_state->stop = true;
}

void PrintJob::abandon()
{
    m_state->abandoned = true;
    m_state->stop = true;
}

qint64 PrintJob::sent() const { return m_state->sent; }
qint64 PrintJob::total() const { return m_state->pdf.size(); }
std::chrono::steady_clock::time_point PrintJob::lastSignOfLife() const { return m_state->alive; }

QString PrintJob::why() const
{
    const std::lock_guard hold(m_state->whyLock);
    return m_state->why;
}

} // namespace report
