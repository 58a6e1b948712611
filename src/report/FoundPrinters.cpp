// The printers found on the network (DNS-SD) that have no queue yet, and the
// temporary queue the local scheduler makes for one when it is used.

#include "report/PrintExchange.h"
#include "report/PrintQuestions.h"

#include <QUrl>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace report {

using namespace detail;

namespace {

// The print system's rule for queue names: any letter case is the same queue.
QByteArray nameKey(const QByteArray &name) { return name.toLower(); }

// A print server as libcups's default connection of a thread goes to it.
struct ServerSetting {
    QByteArray server;
    int port = 0;
    static ServerSetting now() { return {cupsServer(), ippPort()}; }
    void apply() const
    {
        cupsSetServer(server.constData());
        ippSetPort(port);
    }
};

// The print server of libcups's default connection of this thread, changed
// for as long as this lives.
class ThreadServer {
public:
    explicit ThreadServer(const ServerSetting &server) : m_before(ServerSetting::now()) { server.apply(); }
    ~ThreadServer() { m_before.apply(); }
    ThreadServer(const ThreadServer &) = delete;
    ThreadServer &operator=(const ThreadServer &) = delete;

private:
    ServerSetting m_before;
};

// libcups's browsing asks the scheduler on its default connection, with its
// own 30 s limits, for the default destination: while it browses, that
// connection goes nowhere and fails at once.
const QByteArray kNowhere = QByteArrayLiteral("/dev/null/no-print-server");

// libcups looks at its cancel flag between its own waits: it follows the
// asker's stop, from a thread of its own, for as long as this lives.
class CancelFollower {
public:
    CancelFollower(LifeSign &life, int &cancel)
        : m_thread([this, &life, &cancel] {
              std::unique_lock hold(m_lock);
              while (!m_done && !life.stopAsked())
                  m_ended.wait_for(hold, kTick);
              if (life.stopAsked())
                  std::atomic_ref<int>(cancel).store(1);
          })
    {}
    ~CancelFollower()
    {
        {
            const std::lock_guard hold(m_lock);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    CancelFollower(const CancelFollower &) = delete;
    CancelFollower &operator=(const CancelFollower &) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

struct Browsing {
    LifeSign &life;
    const std::function<void(PrintQueue)> &found;
    ServerSetting settings; // the print server of the settings
    std::set<QByteArray> seen;
    // The scheduler's queues, asked once a first printer is found.
    std::optional<std::set<QByteArray>> queues;

    // Over a connection of the program's own. Not answered: nothing is
    // known to be a queue, and the dialog still lists a queue first.
    std::set<QByteArray> queueNames()
    {
        const ThreadServer onSettings(settings);
        std::set<QByteArray> names;
        const auto connection = questionTo(life);
        if (!connection)
            return names;
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        want(request, {"printer-name"});
        const Answer answer = exchange(*connection, request, "/");
        if (!answer.response || !ok(answer.status))
            return names;
        for (ipp_attribute_t *a = ippFindAttribute(answer.response.get(), "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(answer.response.get(), "printer-name", IPP_TAG_NAME))
            names.insert(nameKey(ippGetString(a, 0, nullptr)));
        return names;
    }

    static int onDest(void *user, unsigned flags, cups_dest_t *dest)
    {
        auto &browsing = *static_cast<Browsing *>(user);
        if (browsing.life.stopAsked())
            return 0;
        if ((flags & (CUPS_DEST_FLAGS_REMOVED | CUPS_DEST_FLAGS_ERROR)) || !dest || !dest->name)
            return 1;
        const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
        if (!uri || !*uri)
            return 1;
        // Announced again (IPP and IPPS, every round): looked at once.
        if (!browsing.seen.insert(nameKey(dest->name)).second)
            return 1;
        if (!browsing.queues)
            browsing.queues = browsing.queueNames();
        if (browsing.queues->count(nameKey(dest->name)) == 0)
            browsing.found({.name = dest->name, .instance = {}, .isDefault = false, .options = {}, .deviceUri = uri});
        return 1;
    }
};

// Between two rounds of browsing.
constexpr std::chrono::seconds kBrowseAgainAfter{1};

} // namespace

// libcups's browsing hands over what the DNS-SD daemon knows and returns;
// rounds follow one another, each printer handed once, until the asker
// stops. Only what was discovered is asked for (type and mask both
// "discovered"), so libcups does not list the scheduler's queues. Without a
// DNS-SD daemon libcups has no one to ask and fails at once: nothing is
// browsed.
PrintSystemAnswer browseQueues(LifeSign &life, const std::function<void(PrintQueue)> &found)
{
    Browsing browsing{.life = life, .found = found, .settings = ServerSetting::now(), .seen = {}, .queues = {}};
    while (!life.stopAsked()) {
        alignas(std::atomic_ref<int>::required_alignment) int cancel = 0;
        bool browsed = false;
        {
            const ThreadServer nowhere({kNowhere, ippPort()});
            const CancelFollower follower(life, cancel);
            browsed = cupsEnumDests(CUPS_DEST_FLAGS_NONE, -1, &cancel, CUPS_PRINTER_DISCOVERED, CUPS_PRINTER_DISCOVERED,
                                    &Browsing::onDest, &browsing)
                      != 0;
        }
        if (!browsed && !life.stopAsked())
            return PrintSystemAnswer::Unreachable;
        for (const auto until = Clock::now() + kBrowseAgainAfter; !life.stopAsked() && Clock::now() < until;)
            std::this_thread::sleep_for(kTick);
    }
    return PrintSystemAnswer::Answered;
}

namespace detail {

namespace {

// The scheduler's queue as it stands: a queue it has just made stays
// stopped, taking no job, until it has asked the printer what it can do.
struct QueueState {
    bool known = false;
    bool ready = false;
    QByteArray seen; // its state and reasons, to see them change
};

QueueState stateOf(const Answer &answer)
{
    QueueState state;
    if (!answer.response || !ok(answer.status))
        return state;
    state.known = true;
    ipp_t *response = answer.response.get();
    ipp_attribute_t *printer = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t *accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    const int now = printer ? ippGetInteger(printer, 0) : IPP_PSTATE_IDLE;
    state.ready = now != IPP_PSTATE_STOPPED || (accepting && ippGetBoolean(accepting, 0));
    state.seen = QByteArray::number(now);
    if (ipp_attribute_t *reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(reasons); ++i)
            state.seen += ' ' + QByteArray(ippGetString(reasons, i, nullptr));
    return state;
}

Answer askState(Connection &connection, const QByteArray &queue)
{
    ipp_t *request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(queue));
    want(request, {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"});
    return exchange(connection, request, "/");
}

// How often a queue being made is looked at.
constexpr milliseconds kLookAgainAfter{250};

} // namespace

LocalQueue makeLocalQueue(Connection &connection, const PrintQueue &found)
{
    LocalQueue made;
    // Made already (an earlier question or job, another program): the
    // scheduler refuses to make it again, since the device it keeps is the
    // printer's resolved address, no longer the one announced.
    made.answer = askState(connection, found.name);
    if (made.answer.broke != Broke::No)
        return made;
    QueueState state = stateOf(made.answer);
    QByteArray name = found.name;
    if (!state.known) {
        ipp_t *request = newRequest(IPP_OP_CUPS_CREATE_LOCAL_PRINTER, "printer-uri", "ipp://localhost/");
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, found.name.constData());
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, found.deviceUri.constData());
        made.answer = exchange(connection, request, "/");
        if (made.answer.broke != Broke::No)
            return made;
        if (made.answer.response && ok(made.answer.status)) {
            // The queue it made, under the name it chose.
            name.clear();
            if (ipp_attribute_t *uri =
                    ippFindAttribute(made.answer.response.get(), "printer-uri-supported", IPP_TAG_URI)) {
                const QString path = QUrl(QString::fromUtf8(ippGetString(uri, 0, nullptr))).path();
                if (path.startsWith(QStringLiteral("/printers/")))
                    name = path.mid(10).toUtf8();
            }
            if (name.isEmpty()) {
                made.answer.text = QStringLiteral("the print server named no queue for the printer found");
                return made;
            }
            state = stateOf(made.answer);
        } else {
            // Refused: made meanwhile by another question or job?
            Answer refused = std::exchange(made.answer, askState(connection, name));
            if (made.answer.broke != Broke::No)
                return made;
            state = stateOf(made.answer);
            if (!state.known) {
                made.answer = std::move(refused);
                return made;
            }
        }
    }
    // Waited for while the scheduler keeps answering and the queue's state
    // keeps changing; a queue that stays stopped for the silence limit
    // means a printer that does not answer the scheduler.
    const milliseconds silence = printLimits().silence;
    for (Clock::time_point changed = Clock::now(); !state.ready;) {
        for (const auto until = Clock::now() + kLookAgainAfter; Clock::now() < until;) {
            if (connection.watch().stopNow()) {
                made.answer.broke = Broke::Stopped;
                return made;
            }
            std::this_thread::sleep_for(kTick);
        }
        const QByteArray before = state.seen;
        made.answer = askState(connection, name);
        if (made.answer.broke != Broke::No)
            return made;
        state = stateOf(made.answer);
        if (!state.known)
            return made; // gone meanwhile
        if (state.seen != before)
            changed = Clock::now();
        else if (Clock::now() - changed >= silence && !state.ready) {
            made.answer.broke = Broke::Silent;
            made.answer.text =
                QStringLiteral("the queue made for the printer found stayed stopped: ") + QString::fromUtf8(state.seen);
            return made;
        }
    }
    made.name = name;
    return made;
}

} // namespace detail

} // namespace report
