#include "report/PrintConnection.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>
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

// Never a question on the terminal: a password the print server asks for
// is not given from a worker.
const char *noPassword(const char *, http_t *, const char *, const char *, void *) { return nullptr; }

} // namespace

Traffic trafficOf(http_t *http)
{
    Traffic traffic;
    const int fd = httpGetFd(http);
    if (fd < 0)
        return traffic;
    ioctl(fd, SIOCINQ, &traffic.unread);
    ioctl(fd, SIOCOUTQ, &traffic.unsent);
    TcpCounters info{};
    socklen_t size = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && size >= sizeof info) {
        traffic.received = info.bytesReceived;
        traffic.segments = info.segmentsIn;
    } else {
        traffic.activity = httpGetActivity(http);
    }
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
    if (m_silent || m_stopped || m_early)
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
    if (m_writing && traffic.unread > 0) {
        m_early = true;
        return false;
    }
    if (Clock::now() - m_life.at() >= m_silence) {
        m_silent = true;
        return false;
    }
    return true;
}

std::unique_ptr<Connection> Connection::open(milliseconds silence, LifeSign &life, std::function<bool()> stop)
{
    cupsSetPasswordCB2(&noPassword, nullptr);
    http_t *http = connectTo(silence);
    if (!http)
        return nullptr;
    return std::unique_ptr<Connection>(new Connection(http, silence, life, std::move(stop)));
}

Connection::Connection(http_t *http, milliseconds silence, LifeSign &life, std::function<bool()> stop)
    : m_http(http), m_silence(silence), m_watch(silence, life, std::move(stop))
{
    m_watch.attach(http);
}

Connection::~Connection() { httpClose(m_http); }

bool Connection::renew()
{
    if (!std::exchange(m_refused, false))
        return true;
    const char *auth = httpGetAuthString(m_http);
    const QByteArray said = auth ? QByteArray(auth) : QByteArray();
    http_t *fresh = connectTo(m_silence);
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
http_t *Connection::connectTo(milliseconds silence)
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(silence.count()),
                        nullptr);
}

} // namespace report::detail
