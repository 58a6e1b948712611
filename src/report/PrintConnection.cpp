#include "report/PrintConnection.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace report::detail {

namespace {

// The kernel's TCP_INFO as far as the bytes received (Linux 4.2 and
// later); glibc's tcp_info stops before them.
struct TcpCounters {
    tcp_info base;
    quint64 pacingRate;
    quint64 maxPacingRate;
    quint64 bytesAcked;
    quint64 bytesReceived;
    quint32 segmentsOut;
    quint32 segmentsIn;
};
static_assert(offsetof(TcpCounters, bytesReceived) == 128, "the kernel's layout of tcp_info");
static_assert(offsetof(TcpCounters, segmentsIn) == 140, "the kernel's layout of tcp_info");

// An interim answer ("100 Continue", which an HTTP/1.1 server may send
// unasked) waiting unread on a plain connection: no answer yet.
bool interimAnswerWaits(http_t *http)
{
    if (httpIsEncrypted(http))
        return false;
    char head[10];
    const ssize_t got = ::recv(httpGetFd(http), head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
    return got == ssize_t(sizeof head) && std::memcmp(head, "HTTP/1.", 7) == 0 && head[9] == '1';
}

// Never a question on the terminal: a password the print server asks for
// is not given from a worker.
const char *noPassword(const char *, http_t *, const char *, const char *, void *) { return nullptr; }

} // namespace

Traffic socketTraffic(int fd, bool *tcp)
{
    Traffic traffic;
    if (fd < 0)
        return traffic;
    ioctl(fd, SIOCINQ, &traffic.unread);
    ioctl(fd, SIOCOUTQ, &traffic.unsent);
    TcpCounters info{};
    socklen_t size = sizeof info;
    const bool counted = getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && size >= sizeof info;
    if (counted) {
        traffic.received = info.bytesReceived;
        traffic.segments = info.segmentsIn;
    }
    if (tcp)
        *tcp = counted;
    return traffic;
}

Traffic trafficOf(http_t *http)
{
    const int fd = httpGetFd(http);
    bool tcp = false;
    Traffic traffic = socketTraffic(fd, &tcp);
    if (fd >= 0 && !tcp)
        traffic.activity = httpGetActivity(http); // a local socket counts nothing
    return traffic;
}

qsizetype pieceSize(http_t *http)
{
    http_addr_t *address = httpGetAddress(http);
    return address && httpAddrFamily(address) == AF_LOCAL ? 2 * 1024 : 8 * 1024;
}

void Watch::attach(http_t *http)
{
    m_http = http;
    httpSetTimeout(http, std::chrono::duration<double>(kTick).count(), &Watch::onTick, this);
}

bool Watch::takeEarlyAnswer()
{
    if (!m_early)
        return false;
    m_early = m_writing = false;
    return true;
}

bool Watch::stopNow()
{
    if (!m_stopped && m_stop && m_stop())
        m_stopped = true;
    return m_stopped;
}

int Watch::onTick(http_t *, void *watch) { return static_cast<Watch *>(watch)->waitOn() ? 1 : 0; }

bool Watch::waitOn()
{
    if (m_silent || m_stopped || m_early || m_cut != Cut::No)
        return false; // every next wait of the same step gives up at once
    if (m_stop && m_stop()) {
        m_stopped = true;
        return false;
    }
    // A wait that ended between two ticks shows too: libcups read or
    // wrote, and its counters or the kernel's moved.
    const Traffic traffic = trafficOf(m_http);
    if (traffic != m_last)
        m_life.seen();
    m_last = traffic;
    // The writing goes on past an interim answer: it is read between two pieces.
    if (m_writing && traffic.unread > 0 && !interimAnswerWaits(m_http)) {
        m_early = true;
        return false;
    }
    if (Clock::now() - m_life.at() >= m_silence) {
        m_silent = true;
        return false;
    }
    return true;
}

Guard::Guard(Watch &watch, http_t *http) : m_watch(watch)
{
    const int fd = httpGetFd(http);
    m_fd = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_fd >= 0)
        m_thread = std::thread([this] { run(); });
}

Guard::~Guard()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard hold(m_lock);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

void Guard::run()
{
    Traffic last = socketTraffic(m_fd);
    std::unique_lock hold(m_lock);
    while (!m_wake.wait_for(hold, kTick, [this] { return m_done; })) {
        Watch::Cut cut = Watch::Cut::No;
        const Traffic traffic = socketTraffic(m_fd);
        if (traffic != last)
            m_watch.m_life.seen();
        last = traffic;
        if (m_watch.m_stop && m_watch.m_stop())
            cut = Watch::Cut::Stopped;
        else if (Clock::now() - m_watch.m_life.at() >= m_watch.m_silence)
            cut = Watch::Cut::Silent;
        if (cut != Watch::Cut::No) {
            m_watch.m_cut = cut; // before the shutdown, so that the worker reads why
            ::shutdown(m_fd, SHUT_RDWR);
            return;
        }
    }
}

std::unique_ptr<Connection> Connection::open(milliseconds silence, LifeSign &life, std::function<bool()> stop)
{
    cupsSetPasswordCB2(&noPassword, nullptr);
    // Encryption the settings require is taken up under the watch, at the
    // first request, as after a 426.
    const http_encryption_t encryption = cupsEncryption();
    const bool required = encryption == HTTP_ENCRYPTION_REQUIRED;
    const http_encryption_t first = required ? HTTP_ENCRYPTION_IF_REQUESTED : encryption;
    http_t *http = connectTo(silence, first);
    if (!http)
        return nullptr;
    std::unique_ptr<Connection> connection(new Connection(http, silence, life, std::move(stop)));
    connection->m_connectWith = first;
    connection->m_encrypt = required;
    return connection;
}

Connection::Connection(http_t *http, milliseconds silence, LifeSign &life, std::function<bool()> stop)
    : m_http(http), m_silence(silence), m_watch(silence, life, std::move(stop))
{
    m_watch.attach(http);
}

Connection::~Connection() { httpClose(m_http); }

bool Connection::ready()
{
    m_encryptionFailed = false;
    if (!renew())
        return false;
    return !m_encrypt || httpIsEncrypted(m_http) || encrypt();
}

// The upgrade goes on this connection: a fresh one, since libcups would
// connect again on its own, with its own limits, on one that was refused.
// It asks the server to switch (OPTIONS with "Upgrade: TLS") under the
// ticks, then shakes hands without them, under the guard.
bool Connection::encrypt()
{
    {
        const Guard guard(m_watch, m_http);
        if (httpEncryption(m_http, HTTP_ENCRYPTION_REQUIRED) == 0) {
            m_watch.moved();
            return true;
        }
    }
    const char *said = cupsLastErrorString();
    m_encryptionError = QString::fromUtf8(said ? said : "");
    m_encryptionFailed = !m_watch.silent() && !m_watch.stopped();
    return false;
}

bool Connection::renew()
{
    if (!std::exchange(m_refused, false))
        return true;
    const char *auth = httpGetAuthString(m_http);
    const QByteArray said = auth ? QByteArray(auth) : QByteArray();
    http_t *fresh = connectTo(m_silence, m_connectWith);
    if (!fresh)
        return false;
    const qsizetype space = said.indexOf(' ');
    if (space > 0)
        httpSetAuthString(fresh, said.left(space).constData(), said.mid(space + 1).constData());
    httpClose(m_http);
    m_http = fresh;
    m_watch.attach(fresh);
    return true;
}

// The time it takes to connect is bounded on its own; the first piece of
// the request, written at once, is the sign of life that follows it.
http_t *Connection::connectTo(milliseconds silence, http_encryption_t encryption)
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, encryption, 1, int(silence.count()), nullptr);
}

QString printServerName()
{
    const QString host = QString::fromUtf8(cupsServer());
    return host.startsWith(QLatin1Char('/')) ? host : host + QLatin1Char(':') + QString::number(ippPort());
}

} // namespace report::detail
