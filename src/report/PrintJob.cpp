// One document as one job, and its outcome as the print system tells it.

#include "report/PrintExchange.h"
#include "report/PrintQuestions.h"

#include <QUuid>

#include <cstring>
#include <mutex>
#include <thread>

namespace report {

using namespace detail;

namespace {

// The options the program applies to the pages itself: the print system
// must not apply them a second time, whatever a saved instance holds.
bool appliedByTheProgram(const QByteArray &name)
{
    static const char *const applied[] = {
        "page-ranges", "page-set", "outputorder", "copies", "collate", "multiple-document-handling", "page-delivery"};
    return std::any_of(std::begin(applied), std::end(applied),
                       [&](const char *option) { return name.compare(option, Qt::CaseInsensitive) == 0; });
}

bool finished(ipp_jstate_t state)
{
    return state == IPP_JSTATE_COMPLETED || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
}

} // namespace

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
    QString server; // under whyLock too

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
    // What became of a Cancel-Job.
    enum class Cancelling { Confirmed, Refused, NoAnswer };
    Cancelling cancelJob(QString *what);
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
    // Every copy is drawn in the document: a copy count the queue keeps as its
    // default would multiply them again.
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", 1);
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
    {
        const std::lock_guard hold(whyLock);
        server = printServerName();
    }
    auto connection = Connection::open(limits.silence, life, [this] { return stopAsked(); });
    if (!connection)
        return ended(JobOutcome::Failed,
                     QStringLiteral("the print server %1 cannot be reached: %2")
                         .arg(QString::fromUtf8(cupsServer()), QString::fromUtf8(cupsLastErrorString())));
    if (!queue.deviceUri.isEmpty()) {
        // A printer found on the network: the scheduler makes its queue
        // first, and the job goes to the queue it names.
        const LocalQueue made = makeLocalQueue(*connection, queue);
        if (made.name.isEmpty())
            return ended(cancelled ? JobOutcome::Cancelled : JobOutcome::Failed,
                         QStringLiteral("no queue was made for the printer found: ") + made.answer.text);
        queue.name = made.name;
    }
    const Answer answer = exchange(*connection, printRequest(), ("/printers/" + queue.name).constData(), pdf, &sent);
    if (answer.broke == Broke::No)
        return answered(answer);
    // Closed before every byte of the request was handed over, the print
    // server throws the partial request away; bytes handed over still reach
    // it after the program closes its side, however long it takes to read them.
    connection.reset();
    if (!answer.whole) {
        if (cancelled)
            return ended(JobOutcome::Cancelled, QStringLiteral("cancelled by the user before the document was whole"));
        return ended(answer.broke == Broke::Encryption ? JobOutcome::EncryptionFailed : JobOutcome::Failed,
                     answer.text);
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

// "Annulla" or an abandon after the whole document went: the job is the
// print system's, and what it says of the job is what is told.
JobOutcome PrintJob::State::stoppedWhole()
{
    if (!cancelled) // the window no longer waits: the job is left as it is
        return ended(JobOutcome::Unconfirmed, QStringLiteral("abandoned after the whole document went"));
    Found found = find();
    // Not found at first: the print server may still be taking the request in.
    for (const Clock::time_point until = Clock::now() + limits.silence;
         found.asked && found.id == 0 && !abandoned && Clock::now() < until; found = find())
        std::this_thread::sleep_for(kTick * 2);
    QString cancelling;
    Cancelling asked = Cancelling::NoAnswer;
    if (found.id > 0) {
        job = found.id;
        if (!finished(found.state)) {
            asked = cancelJob(&cancelling);
            if (asked == Cancelling::Confirmed)
                return ended(JobOutcome::Cancelled, QStringLiteral("cancelled by the user after the whole document"));
            found = find(); // not cancelled: it may have printed meanwhile
        }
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
        if (asked == Cancelling::Refused) // the job stays, and prints
            return ended(JobOutcome::CancelRefused, QStringLiteral("the print system refused the cancel") + cancelling);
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

// Cancels the job over a new connection, within the silence limit; `what`
// gets why not, when not.
PrintJob::State::Cancelling PrintJob::State::cancelJob(QString *what)
{
    if (job <= 0)
        return Cancelling::Confirmed;
    const auto connection = Connection::open(limits.silence, life, [this] { return bool(abandoned); });
    if (!connection) {
        *what = QStringLiteral("; job %1 left to the print server, which cannot be reached").arg(job);
        return Cancelling::NoAnswer;
    }
    const Answer answer = exchange(*connection, newRequest(IPP_OP_CANCEL_JOB, "job-uri", jobUri(job)), "/jobs/");
    if (answer.response && ok(answer.status))
        return Cancelling::Confirmed;
    *what = QStringLiteral("; job %1 not cancelled: %2").arg(job).arg(answer.text);
    return answer.broke == Broke::No ? Cancelling::Refused : Cancelling::NoAnswer;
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

QString PrintJob::server() const
{
    const std::lock_guard hold(m_state->whyLock);
    return m_state->server;
}

} // namespace report
