// Jobs through libcups, every answer of the scheduler checked: Qt's own print
// engine does not look at them, so a refused job looked printed.

#include "report/PrintSystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/socket.h>

namespace report {

namespace {

// How long a silent scheduler is waited for before a job counts as failed: a
// long job on a busy server may take a while.
constexpr int kConnectMs = 30000;
constexpr double kAnswerSeconds = 30;
// How long the window waits for the answer on queues before "Stampa" fails,
// and the timeouts of the worker that asks, which then gives up soon after.
constexpr int kQuestionMs = 4000;
constexpr int kQuestionConnectMs = 3000;
constexpr double kQuestionAnswerSeconds = 3;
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

// The scheduler the user's settings name (CUPS_SERVER, client.conf), or
// nothing. Without a callback libcups gives up on an answer after the timeout.
Connection connectToScheduler(int connectMs = kConnectMs, double answerSeconds = kAnswerSeconds)
{
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), answerSeconds, nullptr, nullptr);
    return http;
}

// The scheduler named by the window's thread, as libcups keeps it per thread.
struct Scheduler {
    QByteArray server = cupsServer();
    int port = ippPort();
    http_encryption_t encryption = cupsEncryption();
};

bool queuesOn(const Scheduler &scheduler)
{
    cupsSetServer(scheduler.server.constData());
    ippSetPort(scheduler.port);
    cupsSetEncryption(scheduler.encryption);
    const Connection http = connectToScheduler(kQuestionConnectMs, kQuestionAnswerSeconds);
    if (!http)
        return false;
    cups_dest_t *destinations = nullptr;
    const int count = cupsGetDests2(http.get(), &destinations);
    cupsFreeDests(count, destinations);
    return count > 0;
}

// The answer of a worker, which may come after the window stopped waiting.
struct Answer {
    std::mutex lock;
    std::condition_variable given;
    bool done = false;
    bool yes = false;
};

} // namespace

bool havePrintQueue()
{
    // Asked on a worker: a print server that accepts and never answers must
    // not freeze the window, which keeps painting while it waits a few seconds.
    const auto answer = std::make_shared<Answer>();
    QThreadPool::globalInstance()->start([answer, scheduler = Scheduler()] {
        const bool yes = queuesOn(scheduler);
        const std::lock_guard hold(answer->lock);
        answer->done = true;
        answer->yes = yes;
        answer->given.notify_all();
    });
    const QDeadlineTimer deadline(kQuestionMs);
    std::unique_lock hold(answer->lock);
    while (!answer->done && !deadline.hasExpired()) {
        hold.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        hold.lock();
        answer->given.wait_for(hold, std::chrono::milliseconds(20), [&] { return answer->done; });
    }
    return answer->done && answer->yes;
}

bool sendToPrintSystem(const QString &destination, const QString &title, const QByteArray &pdf,
                       const std::vector<JobOption> &options, QString *why)
{
    const auto fail = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // A printer instance prints on its queue.
    const QByteArray queue = destination.section(QLatin1Char('/'), 0, 0).toUtf8();
    if (queue.isEmpty())
        return fail(QStringLiteral("no printer chosen"));
    const Connection http = connectToScheduler();
    if (!http)
        return fail(QStringLiteral("the scheduler %1 cannot be reached").arg(QString::fromUtf8(cupsServer())));

    const QByteArray name = title.toUtf8();
    const Options jobOptions(options);
    const int job =
        cupsCreateJob(http.get(), queue.constData(), name.constData(), jobOptions.count(), jobOptions.list());
    if (job == 0)
        return fail(lastAnswer());

    bool sent = cupsStartDocument(http.get(), queue.constData(), job, name.constData(), CUPS_FORMAT_PDF, 1)
                == HTTP_STATUS_CONTINUE;
    if (sent) {
        for (qsizetype at = 0; sent && at < pdf.size(); at += kPiece) {
            const qsizetype piece = std::min(kPiece, pdf.size() - at);
            sent = cupsWriteRequestData(http.get(), pdf.constData() + at, size_t(piece)) == HTTP_STATUS_CONTINUE;
        }
        // The scheduler's answer to the whole document decides, also after a
        // failed write.
        sent = !failed(cupsFinishDocument(http.get(), queue.constData())) && sent;
    }
    if (sent)
        return true;
    const QString answer = lastAnswer();
    // A job without its whole document must not stay queued.
    cupsCancelJob2(http.get(), queue.constData(), job, 0);
    return fail(answer);
}

} // namespace report
