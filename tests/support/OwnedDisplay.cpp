#include "support/OwnedDisplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Far above the numbers a desktop session and Xvfb -displayfd start from.
constexpr int kFirst = 90;
constexpr int kLast = 999;

const char kSocketFolder[] = "/tmp/.X11-unix";

} // namespace

OwnedDisplay::OwnedDisplay(Listening listening)
{
    // The socket folder as an X server makes it, should no server have run yet.
    if (::mkdir(kSocketFolder, 01777) == 0)
        ::chmod(kSocketFolder, 01777);
    for (int number = kFirst; number <= kLast; ++number) {
        if (take(number, listening)) {
            m_number = number;
            return;
        }
        release();
    }
    m_why = QStringLiteral("no X display number from %1 to %2 had all its names free").arg(kFirst).arg(kLast);
}

OwnedDisplay::~OwnedDisplay() { release(); }

bool OwnedDisplay::take(int number, Listening listening)
{
    // The lock as an X server writes it: the process id in a file of its own,
    // linked into place whole, so that a server reading it never finds it empty.
    QByteArray draft = "/tmp/.velmora-lock-XXXXXX";
    const int fd = ::mkstemp(draft.data());
    if (fd < 0)
        return false;
    char pid[16];
    const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(::getpid()));
    const bool written = ::write(fd, pid, size_t(length)) == length && ::fchmod(fd, 0444) == 0;
    ::close(fd);
    const QByteArray lock = "/tmp/.X" + QByteArray::number(number) + "-lock";
    const bool locked = written && ::link(draft.constData(), lock.constData()) == 0;
    ::unlink(draft.constData());
    if (!locked)
        return false;
    m_lock = lock;

    // The socket file: a socket listening, or a plain file that holds its place.
    // One there already (a server that died) is not ours to remove.
    const QByteArray path = QByteArray(kSocketFolder) + "/X" + QByteArray::number(number);
    struct stat there {};
    if (::lstat(path.constData(), &there) == 0 || errno != ENOENT)
        return false;
    if (listening.file) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (!hold(AF_UNIX, &address, sizeof address, true))
            return false;
    } else {
        const int placeholder = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (placeholder < 0)
            return false;
        ::close(placeholder);
    }
    m_socketFile = path;

    // The abstract name: the socket file's path after a NUL.
    sockaddr_un abstract{};
    abstract.sun_family = AF_UNIX;
    std::memcpy(abstract.sun_path + 1, path.constData(), size_t(path.size()));
    if (!hold(AF_UNIX, &abstract, unsigned(offsetof(sockaddr_un, sun_path) + 1 + size_t(path.size())),
              listening.abstract))
        return false;

    // The TCP port, on every address of both families: IPv6 held apart from
    // IPv4, whose loopback alone listens when asked (nothing beyond the
    // machine can connect) and whose other addresses are then shut out by it.
    const auto port = htons(quint16(6000 + number));
    sockaddr_in6 any6{};
    any6.sin6_family = AF_INET6;
    any6.sin6_addr = in6addr_any;
    any6.sin6_port = port;
    if (!hold(AF_INET6, &any6, sizeof any6, false, true))
        return false;
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(listening.tcp ? INADDR_LOOPBACK : INADDR_ANY);
    v4.sin_port = port;
    return hold(AF_INET, &v4, sizeof v4, listening.tcp);
}

bool OwnedDisplay::hold(int domain, const void *address, unsigned length, bool listen, bool v6only)
{
    const int fd = ::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return domain == AF_INET6 && errno == EAFNOSUPPORT; // a machine without IPv6 has no such port to hold
    m_sockets.push_back(fd);
    const int one = 1;
    if (v6only && ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one) != 0)
        return false;
    if (::bind(fd, static_cast<const sockaddr *>(address), socklen_t(length)) != 0)
        return false;
    return !listen || ::listen(fd, 4) == 0;
}

void OwnedDisplay::release()
{
    for (const int fd : m_sockets)
        ::close(fd);
    m_sockets.clear();
    if (!m_socketFile.isEmpty())
        ::unlink(m_socketFile.constData());
    m_socketFile.clear();
    if (!m_lock.isEmpty())
        ::unlink(m_lock.constData());
    m_lock.clear();
}
