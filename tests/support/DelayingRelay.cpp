#include "support/DelayingRelay.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <list>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xproto.h>

namespace {

using Clock = std::chrono::steady_clock;

// A local X display's socket: the abstract name, or the file of that name.
socklen_t xSocket(int number, bool abstract, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), size_t(path.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size());
}

// A socket file; 0 when the path does not fit.
socklen_t fileSocket(const QString &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return 0;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
}

int connectTo(const sockaddr_un &address, socklen_t length)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// An X display ":N" on its abstract socket or its file, or a Wayland
// compositor's socket file.
int connectToServer(const QString &server)
{
    sockaddr_un address;
    if (!server.startsWith(QLatin1Char(':'))) {
        const socklen_t length = fileSocket(server, address);
        return length ? connectTo(address, length) : -1;
    }
    const int number = server.mid(1).toInt();
    for (const bool abstract : {true, false}) {
        const socklen_t length = xSocket(number, abstract, address);
        const int fd = connectTo(address, length);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

// The most descriptors one read takes along (a Wayland message carries 28 at most).
constexpr int kMostFds = 32;

// Bytes read at once, with the descriptors that came with them, which leave
// with their first byte. Owns the descriptors until then.
struct Chunk {
    Clock::time_point due;
    QByteArray bytes;
    std::vector<int> fds;
    qsizetype sent = 0;

    Chunk(Clock::time_point when, QByteArray read, std::vector<int> passed)
        : due(when), bytes(std::move(read)), fds(std::move(passed))
    {}
    Chunk(Chunk &&other) noexcept
        : due(other.due), bytes(std::move(other.bytes)), fds(std::exchange(other.fds, {})), sent(other.sent)
    {}
    Chunk &operator=(Chunk &&) = delete;
    ~Chunk()
    {
        for (const int fd : fds)
            ::close(fd);
    }
};

// An X server's side of one connection, read message by message: its setup
// answer, then events and errors of 32 bytes and replies (and generic events)
// of 32 bytes and a length. Numbers come in the client's byte order, which
// xcb makes this machine's.
class XAnswers {
public:
    // Where in `bytes`, the next ones the server sent, a MapNotify event
    // starts; -1 when none does.
    qsizetype mapNotifyIn(const QByteArray &bytes)
    {
        qsizetype at = 0;
        while (at < bytes.size()) {
            if (m_rest > 0) {
                const qsizetype skipped = std::min(m_rest, bytes.size() - at);
                at += skipped;
                m_rest -= skipped;
                continue;
            }
            if (m_head.isEmpty() && !m_setup && (uchar(bytes[at]) & 0x7f) == XCB_MAP_NOTIFY)
                return at;
            const qsizetype taken = std::min(qsizetype(8) - m_head.size(), bytes.size() - at);
            m_head += bytes.mid(at, taken);
            at += taken;
            if (m_head.size() < 8)
                break;
            qsizetype size = 32;
            if (m_setup) {
                quint16 words;
                std::memcpy(&words, m_head.constData() + 6, sizeof words);
                size = 8 + 4 * qsizetype(words);
                m_setup = false;
            } else if (const int type = uchar(m_head[0]) & 0x7f; type == kReply || type == XCB_GE_GENERIC) {
                quint32 words;
                std::memcpy(&words, m_head.constData() + 4, sizeof words);
                size = 32 + 4 * qsizetype(words);
            }
            m_rest = size - m_head.size();
            m_head.clear();
        }
        return -1;
    }

private:
    static constexpr int kReply = 1;
    bool m_setup = true;
    qsizetype m_rest = 0; // of the message under way, past its head
    QByteArray m_head;    // the message's first 8 bytes, as they come
};

// One way of one connection: what was read from `from`, waiting to be
// written to `to`.
struct Way {
    int from, to;
    bool answers; // from the server to the client
    std::deque<Chunk> held;
    XAnswers x{};
};

struct Link {
    Way up, down;
    bool open = true;
};

} // namespace

DelayingRelay::DelayingRelay(const QString &server, Options options) : m_options(options), m_server(server)
{
    if (options.listen == Listen::Tcp) {
        // A port the system chose: one below 6000 names no X display.
        for (int tries = 0; tries < 20 && m_listening < 0; ++tries) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0
                && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0
                && ntohs(address.sin_port) > 6000 && ::listen(fd, 8) == 0) {
                m_listening = fd;
                m_display = QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port) - 6000);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    } else if (options.listen == Listen::LocalX) {
        // The abstract name is reached first; whoever binds it owns the number.
        for (int number = 300; number < 1000 && m_listening < 0; ++number) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address;
            const socklen_t length = xSocket(number, true, address);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(fd, 8) == 0) {
                m_listening = fd;
                m_display = QStringLiteral(":%1").arg(number);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    } else {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t length = fileSocket(options.path, address);
        if (fd >= 0 && length && ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0
            && ::listen(fd, 8) == 0) {
            m_listening = fd;
            m_display = options.path;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (m_listening < 0) {
        m_why =
            QStringLiteral("the relay found no address to listen on: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_why = QStringLiteral("the relay could not make its pipe");
        ::close(m_listening);
        m_listening = -1;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

DelayingRelay::~DelayingRelay()
{
    if (m_thread.joinable()) {
        const char stop = 's';
        [[maybe_unused]] const auto written = ::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (const int fd : {m_listening, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_options.listen == Listen::Path && m_listening >= 0)
        QFile::remove(m_display);
}

std::chrono::steady_clock::time_point DelayingRelay::lastHeard() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastHeard;
}

void DelayingRelay::run()
{
    std::list<Link> links;
    int answersRead = 0;
    bool silent = false;
    std::vector<char> buffer(65536);

    const auto close = [](Link &link) {
        ::close(link.up.from);
        ::close(link.up.to);
        link.open = false;
    };
    // Reads what `way.from` has; false when the connection ended.
    const auto take = [&](Way &way) {
        iovec into{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostFds)];
        msghdr message{};
        message.msg_iov = &into;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(way.from, &message, MSG_CMSG_CLOEXEC);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (n < 0)
            return true;
        std::vector<int> fds;
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                const auto count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                const auto *passed = reinterpret_cast<const int *>(CMSG_DATA(c));
                fds.insert(fds.end(), passed, passed + count);
            }
        }
        QByteArray bytes(buffer.data(), n);
        bool mapped = false;
        if (way.answers && !silent && m_options.silentAtMap) {
            const qsizetype at = way.x.mapNotifyIn(bytes);
            if (at >= 0) {
                bytes.truncate(at);
                mapped = true;
            }
        }
        Chunk chunk(Clock::now() + m_options.delay, std::move(bytes), std::move(fds));
        if (way.answers && !silent && ++answersRead > m_options.answers)
            silent = true;
        if (!silent && !chunk.bytes.isEmpty())
            way.held.push_back(std::move(chunk));
        silent = silent || mapped;
        m_silent = silent;
        return true;
    };
    // Writes the chunks whose time has come; false when the connection ended.
    const auto give = [&](Way &way) {
        while (!way.held.empty() && way.held.front().due <= Clock::now()) {
            Chunk &chunk = way.held.front();
            iovec out{chunk.bytes.data() + chunk.sent, size_t(chunk.bytes.size() - chunk.sent)};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostFds)] = {};
            msghdr message{};
            message.msg_iov = &out;
            message.msg_iovlen = 1;
            if (!chunk.fds.empty()) {
                message.msg_control = control;
                message.msg_controllen = CMSG_SPACE(sizeof(int) * chunk.fds.size());
                cmsghdr *c = CMSG_FIRSTHDR(&message);
                c->cmsg_level = SOL_SOCKET;
                c->cmsg_type = SCM_RIGHTS;
                c->cmsg_len = CMSG_LEN(sizeof(int) * chunk.fds.size());
                std::memcpy(CMSG_DATA(c), chunk.fds.data(), sizeof(int) * chunk.fds.size());
            }
            const ssize_t n = ::sendmsg(way.to, &message, MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EINTR;
            for (const int fd : std::exchange(chunk.fds, {}))
                ::close(fd);
            chunk.sent += n;
            if (chunk.sent < chunk.bytes.size())
                return true;
            way.held.pop_front();
            if (way.answers) {
                const std::lock_guard lock(m_mutex);
                m_lastHeard = Clock::now();
                ++m_answers;
            }
        }
        return true;
    };

    for (;;) {
        if (silent) {
            // Nothing more passes: not even what was already on its way to the server.
            for (Link &link : links)
                link.up.held.clear();
        }
        // Each link's two sockets: the client's, read for the way up and
        // written for the way down, and the server's.
        std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listening, POLLIN, 0}};
        Clock::time_point next = Clock::time_point::max();
        const auto writeWhenDue = [&](const Way &way) -> short {
            if (way.held.empty())
                return 0;
            next = std::min(next, way.held.front().due);
            return way.held.front().due <= Clock::now() ? POLLOUT : 0;
        };
        for (const Link &link : links) {
            fds.push_back({link.up.from, short(POLLIN | writeWhenDue(link.down)), 0});
            fds.push_back({link.down.from, short(POLLIN | writeWhenDue(link.up)), 0});
        }
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
            timeout = int(std::max<long long>(0, wait));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        std::size_t at = 2;
        for (Link &link : links) {
            const short clientEvents = fds[at].revents, serverEvents = fds[at + 1].revents;
            at += 2;
            const short readable = POLLIN | POLLHUP | POLLERR;
            bool open = !(clientEvents & readable) || take(link.up);
            open = open && (!(serverEvents & readable) || take(link.down));
            // A write end that is not ready keeps its chunks for the next round.
            open = open && give(link.up) && give(link.down);
            if (!open)
                close(link);
        }
        links.remove_if([](const Link &link) { return !link.open; });
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client >= 0) {
                const int upstream = connectToServer(m_server);
                if (upstream < 0) {
                    ::close(client);
                } else {
                    links.push_back({{client, upstream, false, {}}, {upstream, client, true, {}}, true});
                    const std::lock_guard lock(m_mutex);
                    m_lastHeard = Clock::now();
                }
            }
        }
    }
    for (Link &link : links)
        close(link);
}
