#include "ui/SessionBus.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

// The bus as the process was given it, before any setting of its own.
QString busNamed()
{
    static const QString named =
        qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            ? qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")
            : QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return named;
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

// The local socket the bus library would try first: the first address of the
// setting, or the session's own bus in the runtime folder when none is set.
std::optional<LocalSocket> busSocket()
{
    const QByteArray addresses = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (addresses.isEmpty()) {
        const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus))
            return std::nullopt;
        return socketAt(QFile::encodeName(runtimeBus), false);
    }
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

int remainingMs(Clock::time_point lastLife, std::chrono::milliseconds silence)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastLife + silence - Clock::now());
    return int(std::max<long long>(0, left.count()));
}

} // namespace

QString sessionBusSilent()
{
    return QStringLiteral("Velmora 2.0 non può avviarsi: il bus di sessione (%1) non risponde.").arg(busNamed());
}

BusAnswer askSessionBus(std::chrono::milliseconds silence)
{
    busNamed(); // kept as given, before a silent bus is kept from the process
    const std::optional<LocalSocket> where = busSocket();
    if (!where)
        return BusAnswer::Unknown;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() < 0)
        return BusAnswer::Unknown;
    auto lastLife = Clock::now();
    // A bus whose queue of connections is full would hold the bus library's
    // own connection, which waits: asked again while the queue may drain.
    for (;;) {
        if (::connect(socket.fd(), reinterpret_cast<const sockaddr *>(&where->address), where->length) == 0)
            break;
        if (errno != EAGAIN && errno != EINTR)
            return BusAnswer::Answers; // refused at once: so is the bus library
        if (remainingMs(lastLife, silence) == 0)
            return BusAnswer::Silent;
        ::poll(nullptr, 0, 50);
    }
    lastLife = Clock::now();
    // A client's first byte, then the question any bus answers at once: which
    // ways of authenticating it takes.
    static constexpr char hello[] = "\0AUTH\r\n";
    if (::send(socket.fd(), hello, sizeof hello - 1, MSG_NOSIGNAL) != sizeof hello - 1)
        return BusAnswer::Answers; // closed at once
    QByteArray said;
    for (;;) {
        pollfd readable{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&readable, 1, remainingMs(lastLife, silence));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return BusAnswer::Silent;
        char buffer[256];
        const ssize_t n = ::read(socket.fd(), buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return BusAnswer::Answers; // closed: the bus library is told at once too
        said.append(buffer, n);
        if (said.contains('\n'))
            return BusAnswer::Answers;
        lastLife = Clock::now(); // part of a line, slowly: the bus is alive
    }
}

struct SessionBusCheck::Question {
    BusAnswer answer = BusAnswer::Unknown;
    std::thread thread;
};

SessionBusCheck::SessionBusCheck(std::chrono::milliseconds silence) : m_question(std::make_unique<Question>())
{
    busNamed();
    m_question->thread =
        std::thread([question = m_question.get(), silence] { question->answer = askSessionBus(silence); });
}

SessionBusCheck::~SessionBusCheck()
{
    if (m_question->thread.joinable())
        m_question->thread.join();
}

BusAnswer SessionBusCheck::settle()
{
    if (m_question->thread.joinable())
        m_question->thread.join();
    // Nothing listens on the null device: the bus library's connection is
    // refused at once, and Qt goes on without accessibility, as without a bus.
    if (m_question->answer == BusAnswer::Silent)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    return m_question->answer;
}

} // namespace ui
