// Jobs through libcups, every answer of the scheduler checked: Qt's own print
// engine does not look at them, so a refused job looked printed.

#include "report/LegacyPrint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/socket.h>

namespace report {

namespace {

// A print server that has not answered for this long counts as silent.
constexpr qint64 kSilenceMs = 3000;
// libcups looks at the program between waits this long, so that the program
// can give up and the window paint.
constexpr double kTickSeconds = 0.1;
// How long the window waits for the answer on queues; the worker gives up
// sooner.
constexpr qint64 kQuestionMs = 4000;
// After a job failed, how long the program tries to cancel it.
constexpr int kCancelConnectMs = 1000;
constexpr qint64 kCancelMs = 1500;
// The window's grace after a job's deadline: the worker cancels by then.
constexpr qint64 kJobGraceMs = kCancelConnectMs + kCancelMs + 500;
// The document goes in pieces of this size.
constexpr qsizetype kPiece = 64 * 1024;

struct CloseConnection {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

class Options {
public:
    explicit Options(const std::vector<JobOption> &options)
    {
        for (const JobOption &option : options)
            m_count = cupsAddOption(option.name.constData(), option.value.constData(), m_count, &m_list);
    }
    ~Options() { cupsFreeOptions(m_count, m_list); }
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;
    int count() const { return m_count; }
    cups_option_t *list() const { return m_list; }

private:
    int m_count = 0;
    cups_option_t *m_list = nullptr;
};

bool failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

QString lastAnswer() { return QString::fromUtf8(cupsLastErrorString()); }

// How long a print server has been silent, told by libcups's ticks: it asks
// after each tick without an answer whether to wait on. Ticks close together
// belong to one wait; an answer in between starts another.
class Silence {
public:
    // At a tick: whether the server has now been silent for kSilenceMs.
    bool tick()
    {
        if (!m_clock.isValid())
            m_clock.start();
        const qint64 now = m_clock.elapsed();
        if (now - m_lastTick > qint64(3000 * kTickSeconds))
            m_waitStart = now - qint64(1000 * kTickSeconds);
        m_lastTick = now;
        return now - m_waitStart >= kSilenceMs;
    }
    // Work done at a tick (painting the window) is no gap between ticks.
    void resumed() { m_lastTick = m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
    qint64 m_lastTick = -1000000;
    qint64 m_waitStart = 0;
};

// A connection's patience: it gives up after a silence, at the deadline, or
// when the window no longer waits.
class Patience {
public:
    explicit Patience(const QDeadlineTimer &deadline) : m_deadline(deadline) {}

    void watch(http_t *http) { httpSetTimeout(http, kTickSeconds, &Patience::waitOn, this); }
    void abandon() { m_abandoned = true; }
    // The print server left a wait unanswered, the deadline came, or the
    // window stopped waiting: a job going on steadily is stopped too.
    bool gaveUp() const { return m_gaveUp || m_abandoned; }

private:
    static int waitOn(http_t *, void *self) { return static_cast<Patience *>(self)->waitOn() ? 1 : 0; }
    bool waitOn()
    {
        if (m_silence.tick() || m_abandoned || m_deadline.hasExpired())
            m_gaveUp = true;
        return !m_gaveUp;
    }

    QDeadlineTimer m_deadline;
    Silence m_silence;
    std::atomic<bool> m_abandoned{false};
    bool m_gaveUp = false;
};

// The scheduler named on the window's thread, as libcups keeps it per thread,
// so that a worker asks the same one.
struct Scheduler {
    QByteArray server = cupsServer();
    int port = ippPort();
    http_encryption_t encryption = cupsEncryption();

    void use() const
    {
        cupsSetServer(server.constData());
        ippSetPort(port);
        cupsSetEncryption(encryption);
    }
};

// The scheduler of the settings, or nothing.
Connection connectToScheduler(int connectMs)
{
    return Connection(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMs, nullptr));
}

// Runs `work` on a worker and waits for its result: the window keeps painting
// and timers run, user input is held back until the wait ends. The result is
// `timedOut` when the worker has not finished within `waitMs`; `abandon` then
// tells it to give up.
template <class Result>
Result onWorker(std::function<Result()> work, qint64 waitMs, Result timedOut, std::function<void()> abandon = {})
{
    struct Shared {
        std::mutex lock;
        std::condition_variable given;
        bool done = false;
        Result result{};
    };
    const auto shared = std::make_shared<Shared>();
    QThreadPool::globalInstance()->start([shared, work = std::move(work)] {
        Result result = work();
        const std::lock_guard hold(shared->lock);
        shared->done = true;
        shared->result = std::move(result);
        shared->given.notify_all();
    });
    const QDeadlineTimer deadline(waitMs);
    std::unique_lock hold(shared->lock);
    while (!shared->done && !deadline.hasExpired()) {
        hold.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        hold.lock();
        shared->given.wait_for(hold, std::chrono::milliseconds(20), [&] { return shared->done; });
    }
    if (shared->done)
        return shared->result;
    if (abandon)
        abandon();
    return timedOut;
}

QueueAnswer queuesOn(const Scheduler &scheduler)
{
    scheduler.use();
    const Connection http = connectToScheduler(int(kSilenceMs));
    if (!http)
        return QueueAnswer::Unreachable;
    // libcups first waits a second of its own for the server's go-ahead:
    // the question gives up a second before the window does.
    Patience patience{QDeadlineTimer(kQuestionMs - 1000)};
    patience.watch(http.get());
    cups_dest_t *destinations = nullptr;
    const int count = cupsGetDests2(http.get(), &destinations);
    cupsFreeDests(count, destinations);
    if (count > 0)
        return QueueAnswer::Queues;
    return patience.gaveUp() ? QueueAnswer::Silent : QueueAnswer::NoQueue;
}

// --- Qt's own questions on the window's thread ---

// libcups's connection of the calling thread, the one Qt's questions go
// through (CUPS_HTTP_DEFAULT), opened when needed. libcups has no public call
// for it; it exports this one, which all its calls on that connection use.
// Without it, Qt's questions wait as libcups does.
http_t *threadConnection()
{
    using Connect = http_t *(*)();
    static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "_cupsConnect"));
    return connect ? connect() : nullptr;
}

// The watch of the window's thread. It outlives every connection it is set
// on, so a connection libcups keeps after the last watch ended never points
// to a watch that is gone; there it gives up after a silence, as in a watch,
// but without painting (its caller is not known).
struct ThreadWatch {
    int depth = 0;
    bool silent = false;
    Silence silence;
};

thread_local ThreadWatch threadWatch;

int waitOnQt(http_t *, void *data)
{
    auto &watch = *static_cast<ThreadWatch *>(data);
    if (watch.silence.tick() || (watch.silent && watch.depth > 0)) {
        // Each next question of the same step gives up at once.
        watch.silent = watch.depth > 0;
        return 0;
    }
    if (watch.depth > 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    watch.silence.resumed();
    return 1;
}

} // namespace

QueueAnswer askForQueues()
{
    // Asked on a worker: a print server that accepts and never answers must
    // not freeze the window, which keeps painting while it waits a few seconds.
    return onWorker<QueueAnswer>([scheduler = Scheduler()] { return queuesOn(scheduler); }, kQuestionMs,
                                 QueueAnswer::Silent);
}

bool havePrintQueue() { return askForQueues() == QueueAnswer::Queues; }

PrintServerWatch::PrintServerWatch()
{
    ++threadWatch.depth;
    rearm();
}

PrintServerWatch::~PrintServerWatch()
{
    if (--threadWatch.depth == 0)
        threadWatch.silent = false;
}

void PrintServerWatch::rearm()
{
    threadWatch.silent = false;
    if (http_t *http = threadConnection())
        httpSetTimeout(http, kTickSeconds, &waitOnQt, &threadWatch);
}

bool PrintServerWatch::silent() const { return threadWatch.silent; }

namespace {

// A job over a connection of its own. Each step checks the print server's
// answer; a job that did not get its whole document confirmed is cancelled.
class Job {
public:
    Job(const Scheduler &scheduler, QByteArray queue, QByteArray instance, QByteArray title, QByteArray pdf,
        std::vector<JobOption> options, const QDeadlineTimer &deadline)
        : m_scheduler(scheduler), m_queue(std::move(queue)), m_instance(std::move(instance)), m_title(std::move(title)),
          m_pdf(std::move(pdf)), m_options(std::move(options)), m_patience(deadline), m_deadline(deadline)
    {}
    ~Job()
    {
        if (m_info)
            cupsFreeDestInfo(m_info);
        if (m_destination)
            cupsFreeDests(1, m_destination);
    }
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    void abandon() { m_patience.abandon(); }

    // Empty when the print system took the job whole; otherwise why not.
    QString run()
    {
        m_scheduler.use();
        const qint64 left = std::clamp<qint64>(m_deadline.remainingTime(), 0, kSilenceMs);
        m_http = connectToScheduler(int(left));
        if (!m_http)
            return QStringLiteral("the scheduler %1 cannot be reached").arg(QString::fromUtf8(cupsServer()));
        m_patience.watch(m_http.get());
        m_destination = cupsGetNamedDest(m_http.get(), m_queue.constData(),
                                         m_instance.isEmpty() ? nullptr : m_instance.constData());
        if (!m_destination)
            return silenceOr(QStringLiteral("no queue %1: %2").arg(QString::fromUtf8(m_queue), lastAnswer()));
        m_info = cupsCopyDestInfo(m_http.get(), m_destination);
        if (!m_info)
            return silenceOr(lastAnswer());
        const Options options(m_options);
        if (failed(cupsCreateDestJob(m_http.get(), m_destination, m_info, &m_job, m_title.constData(), options.count(),
                                     options.list()))
            || m_job <= 0 || m_patience.gaveUp())
            return cancelled(silenceOr(lastAnswer()));
        if (cupsStartDestDocument(m_http.get(), m_destination, m_info, m_job, m_title.constData(), CUPS_FORMAT_PDF, 0,
                                  nullptr, 1)
            != HTTP_STATUS_CONTINUE)
            return cancelled(silenceOr(lastAnswer()));
        bool sent = true;
        for (qsizetype at = 0; sent && at < m_pdf.size(); at += kPiece) {
            const qsizetype piece = std::min(kPiece, m_pdf.size() - at);
            sent = cupsWriteRequestData(m_http.get(), m_pdf.constData() + at, size_t(piece)) == HTTP_STATUS_CONTINUE
                   && !m_patience.gaveUp();
        }
        // The scheduler's answer to the whole document decides, also after a
        // failed write; no answer is a failure.
        const ipp_status_t answer = m_patience.gaveUp() ? IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                                                        : cupsFinishDestDocument(m_http.get(), m_destination, m_info);
        if (sent && !failed(answer) && !m_patience.gaveUp())
            return {};
        return cancelled(silenceOr(lastAnswer()));
    }

private:
    QString silenceOr(const QString &answer) const
    {
        return m_patience.gaveUp() ? QStringLiteral("the print server did not answer in time") : answer;
    }

    // A job created without its whole document must not stay queued. After a
    // silence the connection is in the middle of a request: a new one asks.
    QString cancelled(const QString &why)
    {
        if (m_job <= 0)
            return why;
        Connection fresh;
        http_t *http = m_http.get();
        if (m_patience.gaveUp()) {
            fresh = connectToScheduler(kCancelConnectMs);
            http = fresh.get();
        }
        if (!http)
            return why + QStringLiteral("; job %1 left to the print server").arg(m_job);
        Patience patience{QDeadlineTimer(kCancelMs)};
        patience.watch(http);
        if (failed(cupsCancelDestJob(http, m_destination, m_job)) || patience.gaveUp())
            return why + QStringLiteral("; job %1 not cancelled: %2").arg(m_job).arg(lastAnswer());
        return why;
    }

    Scheduler m_scheduler;
    QByteArray m_queue, m_instance, m_title, m_pdf;
    std::vector<JobOption> m_options;
    Patience m_patience;
    QDeadlineTimer m_deadline;
    Connection m_http;
    cups_dest_t *m_destination = nullptr;
    cups_dinfo_t *m_info = nullptr;
    int m_job = 0;
};

} // namespace

bool sendToPrintSystem(const QString &destination, const QString &title, const QByteArray &pdf,
                       const std::vector<JobOption> &options, const QDeadlineTimer &deadline, QString *why)
{
    // A printer instance prints on its queue.
    const QByteArray queue = destination.section(QLatin1Char('/'), 0, 0).toUtf8();
    if (queue.isEmpty()) {
        if (why)
            *why = QStringLiteral("no printer chosen");
        return false;
    }
    const auto job = std::make_shared<Job>(Scheduler(), queue, destination.section(QLatin1Char('/'), 1).toUtf8(),
                                           title.toUtf8(), pdf, options, deadline);
    const QString failure =
        onWorker<QString>([job] { return job->run(); }, std::max<qint64>(deadline.remainingTime(), 0) + kJobGraceMs,
                          QStringLiteral("the print server did not answer in time"), [job] { job->abandon(); });
    if (why)
        *why = failure;
    return failure.isEmpty();
}

} // namespace report
