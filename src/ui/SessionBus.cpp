#include "ui/SessionBus.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

// Nothing listens on the null device: the bus library's connection is
// refused at once, and Qt goes on without that bus.
constexpr char kKeptAway[] = "unix:path=/dev/null";

// The bus as the process was given it, before any setting of its own.
QString busNamed()
{
    static const QString named =
        qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            ? qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")
            : QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return named;
}

// The session bus's addresses as the bus library finds them.
QByteArray sessionAddresses()
{
    const QByteArray addresses = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!addresses.isEmpty())
        return addresses;
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus))
        return {};
    return "unix:path=" + QFile::encodeName(runtimeBus).toPercentEncoding("/");
}

struct LocalSocket {
    sockaddr_un address{};
    socklen_t length = 0;
};

std::optional<LocalSocket> socketAt(const QByteArray &name, bool abstract)
{
    LocalSocket s;
    s.address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (name.isEmpty() || std::size_t(name.size()) + offset >= sizeof s.address.sun_path)
        return std::nullopt;
    std::memcpy(s.address.sun_path + offset, name.constData(), std::size_t(name.size()));
    s.length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(name.size()));
    return s;
}

// The local socket the bus library would try first: the first address.
std::optional<LocalSocket> firstSocket(const QByteArray &addresses)
{
    const QByteArray first = addresses.split(';').constFirst();
    if (!first.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray &pair : first.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        // A value's bytes other than a few plain ones are written %XX.
        const QByteArray key = pair.left(equals), value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        if (key == "path")
            return socketAt(value, false);
        if (key == "abstract")
            return socketAt(value, true);
    }
    return std::nullopt;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<long long>(0, left.count()));
}

// --- the wire --------------------------------------------------------------

void align(QByteArray &m, int to)
{
    while (m.size() % to)
        m.append('\0');
}

void put32(QByteArray &m, quint32 value)
{
    align(m, 4);
    const quint32 little = qToLittleEndian(value);
    m.append(reinterpret_cast<const char *>(&little), 4);
}

void putString(QByteArray &m, const QByteArray &text)
{
    put32(m, quint32(text.size()));
    m.append(text);
    m.append('\0');
}

// Reads the wire in the byte order its first byte names.
struct Reader {
    const QByteArray &bytes;
    bool little;
    qsizetype at = 0;

    bool aligned(int to)
    {
        at = (at + to - 1) / to * to;
        return at <= bytes.size();
    }
    std::optional<quint32> number()
    {
        if (!aligned(4) || at + 4 > bytes.size())
            return std::nullopt;
        quint32 raw;
        std::memcpy(&raw, bytes.constData() + at, 4);
        at += 4;
        return little ? qFromLittleEndian(raw) : qFromBigEndian(raw);
    }
    std::optional<QByteArray> text(qsizetype length)
    {
        if (length < 0 || at + length + 1 > bytes.size())
            return std::nullopt;
        QByteArray t = bytes.mid(at, length);
        at += length + 1;
        return t;
    }
    std::optional<QByteArray> string()
    {
        const auto length = number();
        return length ? text(qsizetype(*length)) : std::nullopt;
    }
    std::optional<QByteArray> signature()
    {
        if (at >= bytes.size())
            return std::nullopt;
        const auto length = quint8(bytes[at++]);
        return text(length);
    }
};

// --- a client's conversation with a bus -------------------------------------

BusMessage methodCall(const char *path, const char *interface, const char *member, const char *destination)
{
    BusMessage call;
    call.path = path;
    call.interface = interface;
    call.member = member;
    call.destination = destination;
    return call;
}

// One question at a time; each answer must come whole within the limit from
// its question, whatever trickles in meanwhile.
class BusClient {
public:
    BusClient() : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}

    BusAnswer open(const QByteArray &addresses, std::chrono::milliseconds limit)
    {
        const std::optional<LocalSocket> where = firstSocket(addresses);
        if (!where || m_socket.fd() < 0)
            return BusAnswer::Unknown;
        const auto deadline = Clock::now() + limit;
        // A bus whose queue of connections is full would hold the bus
        // library's own connection, which waits: asked again while the
        // queue may drain.
        for (;;) {
            if (::connect(m_socket.fd(), reinterpret_cast<const sockaddr *>(&where->address), where->length) == 0)
                break;
            if (errno != EAGAIN && errno != EINTR)
                return BusAnswer::Answers; // refused at once: so is the bus library
            if (remainingMs(deadline) == 0)
                return BusAnswer::Silent;
            ::poll(nullptr, 0, 50);
        }
        // A client's first byte and its credentials, as the bus library sends them.
        const QByteArray uid = QByteArray::number(::getuid()).toHex();
        QByteArray line;
        switch (ask(QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n", limit, [&line](QByteArray &got) {
            const qsizetype end = got.indexOf('\n');
            if (end < 0)
                return false;
            line = got.left(end);
            got.remove(0, end + 1);
            return true;
        })) {
        case Outcome::Whole:
            break;
        case Outcome::Closed:
            return BusAnswer::Answers;
        case Outcome::Silent:
            return BusAnswer::Silent;
        }
        if (!line.startsWith("OK "))
            return BusAnswer::Answers; // refused: the bus library is told as soon
        m_open = true;
        BusMessage reply;
        return call(methodCall("/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", "org.freedesktop.DBus"), limit,
                    reply, "BEGIN\r\n");
    }

    // After open(): a method's reply or error, the bus's other messages passed over.
    BusAnswer call(BusMessage message, std::chrono::milliseconds limit, BusMessage &reply,
                   const QByteArray &before = {})
    {
        if (!m_open)
            return BusAnswer::Answers;
        message.type = BusMessage::Call;
        message.serial = ++m_serial;
        const quint32 serial = message.serial;
        switch (ask(before + encodeBusMessage(message), limit, [&reply, serial](QByteArray &got) {
            for (;;) {
                const qsizetype length = decodeBusMessage(got, reply);
                if (length < 0)
                    return true; // no bus speaks so: an answer all the same
                if (length == 0)
                    return false;
                got.remove(0, length);
                if ((reply.type == BusMessage::Return || reply.type == BusMessage::Error)
                    && reply.replySerial == serial)
                    return true;
            }
        })) {
        case Outcome::Whole:
            return BusAnswer::Answers;
        case Outcome::Closed:
            m_open = false;
            return BusAnswer::Answers;
        case Outcome::Silent:
            return BusAnswer::Silent;
        }
        return BusAnswer::Answers;
    }

private:
    enum class Outcome { Whole, Closed, Silent };

    template <class Whole>
    Outcome ask(const QByteArray &question, std::chrono::milliseconds limit, Whole whole)
    {
        const auto deadline = Clock::now() + limit;
        qsizetype sent = 0;
        while (sent < question.size()) {
            const ssize_t n =
                ::send(m_socket.fd(), question.constData() + sent, std::size_t(question.size() - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return Outcome::Closed;
            pollfd writable{m_socket.fd(), POLLOUT, 0};
            if (::poll(&writable, 1, remainingMs(deadline)) == 0)
                return Outcome::Silent;
        }
        for (;;) {
            if (whole(m_received))
                return Outcome::Whole;
            pollfd readable{m_socket.fd(), POLLIN, 0};
            const int ready = ::poll(&readable, 1, remainingMs(deadline));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0)
                return Outcome::Silent;
            char buffer[4096];
            const ssize_t n = ::read(m_socket.fd(), buffer, sizeof buffer);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return Outcome::Closed;
            m_received.append(buffer, n);
        }
    }

    Descriptor m_socket;
    QByteArray m_received;
    quint32 m_serial = 0;
    bool m_open = false;
};

// Where the session bus's accessibility service says the accessibility bus
// is: Silent when the service does not answer; Answers with an empty address
// when there is no such service.
BusAnswer askAccessibilityService(BusClient &session, std::chrono::milliseconds limit, QByteArray &address)
{
    BusMessage reply;
    const BusAnswer answer =
        session.call(methodCall("/org/a11y/bus", "org.a11y.Bus", "GetAddress", "org.a11y.Bus"), limit, reply);
    if (answer == BusAnswer::Answers && reply.type == BusMessage::Return)
        address = firstBusString(reply);
    return answer;
}

} // namespace

// --- the wire, public ---------------------------------------------------------

QByteArray encodeBusMessage(const BusMessage &message)
{
    QByteArray m;
    m.append('l');
    m.append(char(message.type));
    // A question never starts a service: a bus may start the accessibility
    // service on demand, which Qt only asks once it runs.
    m.append(message.type == BusMessage::Call ? '\2' : '\0');
    m.append('\1'); // the protocol's version
    put32(m, quint32(message.body.size()));
    put32(m, message.serial);
    put32(m, 0); // the header fields' length, set below
    const auto field = [&m](char code, char type, const QByteArray &value) {
        if (value.isEmpty())
            return;
        align(m, 8);
        m.append(code);
        m.append('\1');
        m.append(type);
        m.append('\0');
        if (type == 'g') {
            m.append(char(value.size()));
            m.append(value);
            m.append('\0');
        } else {
            putString(m, value);
        }
    };
    field(1, 'o', message.path);
    field(2, 's', message.interface);
    field(3, 's', message.member);
    field(6, 's', message.destination);
    field(7, 's', message.sender);
    field(8, 'g', message.signature);
    if (message.replySerial != 0) {
        align(m, 8);
        m.append("\5\1u\0", 4);
        put32(m, message.replySerial);
    }
    const quint32 fields = qToLittleEndian(quint32(m.size() - 16));
    std::memcpy(m.data() + 12, &fields, 4);
    align(m, 8);
    m.append(message.body);
    return m;
}

qsizetype decodeBusMessage(const QByteArray &bytes, BusMessage &message)
{
    if (bytes.size() < 16)
        return 0;
    if (bytes[0] != 'l' && bytes[0] != 'B')
        return -1;
    Reader r{bytes, bytes[0] == 'l', 4};
    const quint32 bodyLength = *r.number(), serial = *r.number(), fieldsLength = *r.number();
    // The protocol's own bounds on a message.
    if (fieldsLength > (1u << 26) || bodyLength > (1u << 27))
        return -1;
    const qsizetype fieldsEnd = 16 + qsizetype(fieldsLength);
    const qsizetype bodyStart = (fieldsEnd + 7) / 8 * 8;
    const qsizetype total = bodyStart + qsizetype(bodyLength);
    if (bytes.size() < total)
        return 0;
    message = {};
    message.type = quint8(bytes[1]);
    message.serial = serial;
    const QByteArray header = bytes.left(fieldsEnd);
    Reader h{header, r.little, 16};
    while (h.aligned(8) && h.at < fieldsEnd) {
        const char code = header[h.at++];
        const auto type = h.signature();
        if (!type || type->size() != 1)
            return -1;
        std::optional<QByteArray> text;
        switch ((*type)[0]) {
        case 'u': {
            const auto number = h.number();
            if (!number)
                return -1;
            if (code == 5)
                message.replySerial = *number;
            continue;
        }
        case 'g':
            text = h.signature();
            break;
        case 's':
        case 'o':
            text = h.string();
            break;
        default:
            return -1;
        }
        if (!text)
            return -1;
        switch (code) {
        case 1:
            message.path = *text;
            break;
        case 2:
            message.interface = *text;
            break;
        case 3:
            message.member = *text;
            break;
        case 6:
            message.destination = *text;
            break;
        case 7:
            message.sender = *text;
            break;
        case 8:
            message.signature = *text;
            break;
        default:
            break;
        }
    }
    message.body = bytes.mid(bodyStart, bodyLength);
    // Kept as sent, the body's numbers in the sender's order: a body read
    // here is little-endian, as every bus on this machine writes it.
    return total;
}

QByteArray busString(const QByteArray &text)
{
    QByteArray body;
    putString(body, text);
    return body;
}

QByteArray busStringAndNumber(const QByteArray &text, quint32 number)
{
    QByteArray body = busString(text);
    put32(body, number);
    return body;
}

QByteArray firstBusString(const BusMessage &message)
{
    if (!message.signature.startsWith('s'))
        return {};
    Reader r{message.body, true, 0};
    return r.string().value_or(QByteArray());
}

// --- the questions --------------------------------------------------------------

QString sessionBusSilent()
{
    return QStringLiteral("Velmora 2.0 non può avviarsi: il bus di sessione (%1) non risponde.").arg(busNamed());
}

QString accessibilityBusSilent(const QString &named)
{
    return QStringLiteral("Velmora 2.0 non può avviarsi: il bus dell'accessibilità (%1) non risponde.").arg(named);
}

BusAnswer askBus(const QByteArray &addresses, std::chrono::milliseconds limit)
{
    BusClient client;
    return client.open(addresses, limit);
}

BusAnswer askSessionBus(std::chrono::milliseconds limit)
{
    busNamed(); // kept as given, before a silent bus is kept from the process
    return askBus(sessionAddresses(), limit);
}

QByteArray accessibilityBusOfDisplay()
{
    const auto *x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x ? x->connection() : nullptr;
    if (!connection)
        return {};
    static constexpr char kName[] = "AT_SPI_BUS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr),
        &std::free);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || atom->atom == XCB_ATOM_NONE || !screen)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024), nullptr),
        &std::free);
    if (!property || property->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

namespace {

// An accessibility bus the start may wait on, as the line names it.
struct AccessibilityBus {
    QString named;
    QByteArray address;
};

} // namespace

struct SessionBusCheck::Question {
    explicit Question(std::chrono::milliseconds wait) : limit(wait) {}
    const std::chrono::milliseconds limit;
    // As the process was given them.
    const QByteArray session = sessionAddresses();
    const QByteArray accessibilityNamed = qgetenv("AT_SPI_BUS_ADDRESS");

    // The thread's answers, read once it is joined.
    BusAnswer sessionAnswer = BusAnswer::Unknown;
    BusAnswer service = BusAnswer::Unknown;
    QByteArray serviceAddress;
    std::thread thread;

    // The buses Qt may still wait on after settle(), for silentPeer().
    mutable std::mutex mutex;
    bool sessionKept = false, accessibilityKept = false, serviceAsked = false;
    QList<AccessibilityBus> accessibility;

    // The accessibility buses Qt connects to: the one named in the
    // environment alone; otherwise what the service and the display say.
    QList<AccessibilityBus> accessibilityBuses(const QByteArray &fromService, const QByteArray &display) const
    {
        if (!accessibilityNamed.isEmpty())
            return {{QStringLiteral("AT_SPI_BUS_ADDRESS=") + QString::fromLocal8Bit(accessibilityNamed),
                     accessibilityNamed}};
        QList<AccessibilityBus> buses;
        if (!fromService.isEmpty())
            buses.append({QStringLiteral("org.a11y.Bus: ") + QString::fromLocal8Bit(fromService), fromService});
        if (!display.isEmpty())
            buses.append({QStringLiteral("AT_SPI_BUS=") + QString::fromLocal8Bit(display), display});
        return buses;
    }
};

SessionBusCheck::SessionBusCheck(std::chrono::milliseconds limit) : m_question(std::make_unique<Question>(limit))
{
    busNamed();
    m_question->thread = std::thread([q = m_question.get()] {
        BusClient client;
        q->sessionAnswer = client.open(q->session, q->limit);
        // Qt asks the service only when the environment names no bus.
        if (q->sessionAnswer == BusAnswer::Answers && q->accessibilityNamed.isEmpty())
            q->service = askAccessibilityService(client, q->limit, q->serviceAddress);
    });
}

SessionBusCheck::~SessionBusCheck()
{
    if (m_question->thread.joinable())
        m_question->thread.join();
}

BusAnswer SessionBusCheck::settle(const QByteArray &displayNamed)
{
    Question &q = *m_question;
    if (q.thread.joinable())
        q.thread.join();
    const bool sessionSilent = q.sessionAnswer == BusAnswer::Silent;
    // Without a session bus Qt asks neither the service nor the display.
    const QList<AccessibilityBus> buses =
        q.accessibilityBuses(q.serviceAddress, sessionSilent ? QByteArray() : displayNamed);
    bool accessibilitySilent = q.service == BusAnswer::Silent;
    if (!accessibilitySilent && !(sessionSilent && q.accessibilityNamed.isEmpty())) {
        // One after the other: each is quick unless silent, and then the
        // first silent one is enough.
        for (const AccessibilityBus &bus : buses) {
            if (askBus(bus.address, q.limit) == BusAnswer::Silent) {
                accessibilitySilent = true;
                break;
            }
        }
    }
    if (sessionSilent)
        qputenv("DBUS_SESSION_BUS_ADDRESS", kKeptAway);
    // Named in the environment, the bus overrides the service and the display.
    if (accessibilitySilent)
        qputenv("AT_SPI_BUS_ADDRESS", kKeptAway);
    const std::lock_guard lock(q.mutex);
    q.sessionKept = sessionSilent;
    q.accessibilityKept = accessibilitySilent;
    q.serviceAsked = !sessionSilent && q.accessibilityNamed.isEmpty();
    q.accessibility = buses;
    return q.sessionAnswer;
}

QString SessionBusCheck::silentPeer(std::chrono::milliseconds limit) const
{
    const Question &q = *m_question;
    bool sessionKept, accessibilityKept, serviceAsked;
    QList<AccessibilityBus> accessibility;
    {
        const std::lock_guard lock(q.mutex);
        sessionKept = q.sessionKept;
        accessibilityKept = q.accessibilityKept;
        serviceAsked = q.serviceAsked;
        accessibility = q.accessibility;
    }
    BusClient session;
    if (!sessionKept && session.open(q.session, limit) == BusAnswer::Silent)
        return sessionBusSilent();
    if (accessibilityKept)
        return {};
    if (serviceAsked) {
        QByteArray address;
        if (askAccessibilityService(session, limit, address) == BusAnswer::Silent)
            return accessibilityBusSilent(QStringLiteral("org.a11y.Bus"));
    }
    for (const AccessibilityBus &bus : accessibility) {
        if (askBus(bus.address, limit) == BusAnswer::Silent)
            return accessibilityBusSilent(bus.named);
    }
    return {};
}

} // namespace ui
