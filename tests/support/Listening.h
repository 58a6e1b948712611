#pragma once
// A socket listening where a peer would (a display, a session bus) that never
// answers: connections are taken by the system's backlog and nothing is ever
// read or written.

#include <QByteArray>
#include <cstddef>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class Listening {
public:
    // A TCP port on this machine's loopback; 0 for any free one.
    bool tcp(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(port));
        return open(AF_INET, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    // An X display over TCP (127.0.0.1:N is port 6000 + N), the first free from `first`.
    int tcpDisplay(int first = 90)
    {
        for (int number = first; number < 200; ++number) {
            if (tcp(6000 + number))
                return number;
        }
        return -1;
    }
    // A Unix socket: a file, or a name in the abstract namespace.
    bool local(const QByteArray &name, bool abstract)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + name.size());
        return open(AF_UNIX, reinterpret_cast<sockaddr *>(&address), length);
    }
    int fd() const { return m_fd; }
    int port() const
    {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        return ntohs(address.sin_port);
    }
    Listening() = default;
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;
    ~Listening() { close(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    bool open(int domain, const sockaddr *address, socklen_t length)
    {
        close();
        m_fd = ::socket(domain, SOCK_STREAM, 0);
        if (m_fd >= 0 && ::bind(m_fd, address, length) == 0 && ::listen(m_fd, 4) == 0)
            return true;
        close();
        return false;
    }
    int m_fd = -1;
};
