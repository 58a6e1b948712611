#pragma once
// A message bus of the test's own on a socket file it names, which answers
// each connection as it is told: a silent peer in each of the ways a bus
// can hold its clients. Answering, it takes any client's credentials and
// returns each method call with a string; `answered` connections answer,
// those after them hold as the first line does.

#include "support/Listening.h"
#include "ui/SessionBus.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class FakeBus {
public:
    enum class Way {
        Answers,     // a bus client's whole conversation
        FirstLine,   // the first line of each connection, then nothing
        Trickles,    // a byte now and then, never a whole line
        TakesNoMore, // the first line of each connection, after which it reads nothing: the next question fails
    };

    FakeBus(const QString &socket, Way way, int answered = 1 << 30) : m_way(way), m_answered(answered)
    {
        m_listening.local(QFile::encodeName(socket), false);
        m_thread = std::thread([this] {
            for (int client; (client = ::accept(m_listening.fd(), nullptr, nullptr)) >= 0;) {
                const std::lock_guard lock(m_mutex);
                m_clients.push_back(client);
                const bool answers = m_connections++ < m_answered;
                m_serving.emplace_back([this, client, answers] { serve(client, answers ? m_way : Way::FirstLine); });
            }
        });
    }
    ~FakeBus()
    {
        m_stop = true;
        ::shutdown(m_listening.fd(), SHUT_RDWR);
        m_thread.join();
        for (const int client : m_clients)
            ::shutdown(client, SHUT_RDWR);
        for (std::thread &t : m_serving)
            t.join();
        for (const int client : m_clients)
            ::close(client);
    }
    FakeBus(const FakeBus &) = delete;
    FakeBus &operator=(const FakeBus &) = delete;

    bool listening() const { return m_listening.fd() >= 0; }
    int connections() const { return m_connections; }

private:
    // Waits for bytes from the client, up to `ms`; false once it is gone.
    bool readSome(int client, QByteArray &got, int ms)
    {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, ms) <= 0)
            return !m_stop;
        char buffer[4096];
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, n);
        return true;
    }
    static void say(int client, const QByteArray &bytes)
    {
        [[maybe_unused]] const ssize_t n = ::send(client, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
    }

    void serve(int client, Way way)
    {
        QByteArray got;
        while (!got.contains('\n'))
            if (!readSome(client, got, 100) || m_stop)
                return;
        if (way == Way::Trickles) {
            while (!m_stop && readSome(client, got, 300))
                say(client, "R");
            return;
        }
        if (way == Way::TakesNoMore)
            ::shutdown(client, SHUT_RD);
        say(client, "OK 0123456789abcdef0123456789abcdef\r\n");
        got.remove(0, got.indexOf('\n') + 1);
        if (way == Way::TakesNoMore)
            return;
        if (way == Way::FirstLine) {
            while (readSome(client, got, 100)) {
            }
            return;
        }
        // After BEGIN: messages, each answered.
        while (!m_stop) {
            const qsizetype begin = got.indexOf("BEGIN\r\n");
            if (begin >= 0)
                got.remove(0, begin + 7);
            ui::BusMessage call;
            const qsizetype length = ui::decodeBusMessage(got, call);
            if (length < 0)
                return;
            if (length == 0) {
                if (!readSome(client, got, 100))
                    return;
                continue;
            }
            got.remove(0, length);
            ui::BusMessage reply;
            reply.type = ui::BusMessage::Return;
            reply.serial = ++m_serial;
            reply.replySerial = call.serial;
            reply.signature = "s";
            reply.body = ui::busString(":1.1");
            say(client, ui::encodeBusMessage(reply));
        }
    }

    const Way m_way;
    const int m_answered;
    Listening m_listening;
    std::mutex m_mutex;
    std::vector<int> m_clients;
    std::vector<std::thread> m_serving;
    std::atomic<int> m_connections{0};
    std::atomic<quint32> m_serial{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A service on a bus of the test's own that owns `name` and answers each call
// with `address` or, with an empty one, never answers; after `answered` calls
// it falls silent.
class FakeService {
public:
    FakeService(const QString &busSocket, const QByteArray &name, const QByteArray &address, int answered = 1 << 30)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(busSocket);
        std::memcpy(where.sun_path, path.constData(), std::size_t(path.size()));
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0)
            return;
        const QByteArray uid = QByteArray::number(::getuid()).toHex();
        say(QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n");
        if (!line().startsWith("OK "))
            return;
        say("BEGIN\r\n");
        ui::BusMessage hello;
        hello.serial = 1;
        hello.path = "/org/freedesktop/DBus";
        hello.interface = hello.destination = "org.freedesktop.DBus";
        hello.member = "Hello";
        say(ui::encodeBusMessage(hello));
        ui::BusMessage request = hello;
        request.serial = 2;
        request.member = "RequestName";
        request.signature = "su";
        request.body = ui::busStringAndNumber(name, 4); // no queueing
        say(ui::encodeBusMessage(request));
        // Owned once the bus returns the request.
        for (ui::BusMessage m; (m = next()).type != 0;)
            if (m.replySerial == 2) {
                m_owned = m.type == ui::BusMessage::Return;
                break;
            }
        m_thread = std::thread([this, address, answered] {
            quint32 serial = 10;
            int calls = 0;
            for (ui::BusMessage m; (m = next()).type != 0;) {
                if (m.type != ui::BusMessage::Call || address.isEmpty() || calls++ >= answered)
                    continue;
                ui::BusMessage reply;
                reply.type = ui::BusMessage::Return;
                reply.serial = ++serial;
                reply.replySerial = m.serial;
                reply.destination = m.sender;
                reply.signature = "s";
                reply.body = ui::busString(address);
                say(ui::encodeBusMessage(reply));
            }
        });
    }
    ~FakeService()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;
    bool owned() const { return m_owned; }

private:
    void say(const QByteArray &bytes)
    {
        [[maybe_unused]] const ssize_t n = ::send(m_fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
    }
    bool more()
    {
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_got.append(buffer, n);
        return true;
    }
    QByteArray line()
    {
        while (!m_got.contains('\n'))
            if (!more())
                return {};
        const QByteArray l = m_got.left(m_got.indexOf('\n'));
        m_got.remove(0, l.size() + 1);
        return l;
    }
    // The next message; type 0 once the bus is gone.
    ui::BusMessage next()
    {
        ui::BusMessage m;
        for (;;) {
            const qsizetype length = ui::decodeBusMessage(m_got, m);
            if (length > 0) {
                m_got.remove(0, length);
                return m;
            }
            if (length < 0 || !more()) {
                m.type = 0;
                return m;
            }
        }
    }

    int m_fd = -1;
    bool m_owned = false;
    QByteArray m_got;
    std::thread m_thread;
};
