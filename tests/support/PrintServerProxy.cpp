#include "support/PrintServerProxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

sockaddr_un addressOf(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return address;
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// A connection of the program, and its own to the scheduler.
struct Pair {
    int client = -1;
    int server = -1;
    bool silent = false;
};

} // namespace

PrintServerProxy::PrintServerProxy(const QString &server) : m_server(server.toLocal8Bit())
{
    if (!m_dir.isValid() || ::pipe(m_stop) != 0)
        return;
    m_silent = m_server.isEmpty();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(socket().toLocal8Bit());
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 64) != 0) {
        if (listener >= 0)
            ::close(listener);
        return;
    }
    m_listener = listener;
    m_thread = std::thread([this] { relay(); });
}

PrintServerProxy::~PrintServerProxy()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!::write(m_stop[1], &stop, 1);
        m_thread.join();
    }
    if (m_listener >= 0)
        ::close(m_listener);
    for (const int fd : m_stop)
        if (fd >= 0)
            ::close(fd);
}

void PrintServerProxy::relay()
{
    std::vector<Pair> pairs;
    const auto closePair = [](Pair &pair) {
        ::close(pair.client);
        if (pair.server >= 0)
            ::close(pair.server);
        pair.client = pair.server = -1;
    };
    char buffer[65536];
    for (;;) {
        std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        std::vector<size_t> owners{0, 0};
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (m_silent)
                pairs[i].silent = true;
            if (pairs[i].silent)
                continue;
            watched.push_back({pairs[i].client, POLLIN, 0});
            watched.push_back({pairs[i].server, POLLIN, 0});
            owners.insert(owners.end(), {i, i});
        }
        // A short turn, so that silence takes hold at once also on a quiet connection.
        if (::poll(watched.data(), nfds_t(watched.size()), 20) < 0)
            continue;
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                if (++m_connections == m_silentFrom)
                    m_silent = true;
                Pair pair{client, -1, m_silent.load()};
                if (!pair.silent) {
                    pair.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    const sockaddr_un address = addressOf(m_server);
                    if (pair.server < 0
                        || ::connect(pair.server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                        closePair(pair);
                }
                if (pair.client >= 0)
                    pairs.push_back(pair);
            }
        }
        for (size_t w = 2; w < watched.size(); ++w) {
            Pair &pair = pairs[owners[w]];
            if (pair.client < 0 || pair.silent || !(watched[w].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const bool fromClient = watched[w].fd == pair.client;
            const ssize_t got = ::read(watched[w].fd, buffer, sizeof buffer);
            if (got <= 0) {
                closePair(pair);
                continue;
            }
            ssize_t passed = got;
            if (fromClient) {
                const qint64 budget = m_budget;
                if (budget >= 0 && got >= budget) {
                    passed = ssize_t(budget);
                    m_budget = -1;
                    pair.silent = true;
                } else if (budget >= 0) {
                    m_budget = budget - got;
                }
            }
            if (!writeAll(fromClient ? pair.server : pair.client, buffer, passed))
                closePair(pair);
        }
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair &p) { return p.client < 0; }),
                    pairs.end());
    }
    for (Pair &pair : pairs)
        closePair(pair);
}
