// Jobs through libcups, every answer of the scheduler checked: Qt's own print
// engine does not look at them, so a refused job looked printed.

#include "report/PrintSystem.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <sys/socket.h>

namespace report {

namespace {

// How long a silent scheduler is waited for before the job counts as failed.
constexpr int kConnectMs = 30000;
constexpr double kAnswerSeconds = 30;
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

// The scheduler the user's settings name (CUPS_SERVER, client.conf), or nothing.
Connection connectToScheduler()
{
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), kAnswerSeconds, nullptr, nullptr);
    return http;
}

} // namespace

bool havePrintQueue()
{
    const Connection http = connectToScheduler();
    if (!http)
        return false;
    cups_dest_t *destinations = nullptr;
    const int count = cupsGetDests2(http.get(), &destinations);
    cupsFreeDests(count, destinations);
    return count > 0;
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
