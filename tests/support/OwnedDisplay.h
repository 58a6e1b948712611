#pragma once
// An X display number of the test's own, for a test that needs a local display
// that is absent or that only listens, whatever else runs on the machine (another
// test run, an X server). Its lock is taken first, as an X server takes it
// (/tmp/.X<n>-lock, which Xvfb -displayfd and the other runs' tests pass over),
// then every name a client reaches the display by is held until the end of the
// test: the socket file /tmp/.X11-unix/X<n>, the abstract socket of that name
// and the TCP port 6000+n. A name asked to listen listens and never answers
// (the TCP port on the loopback only); the others are held without listening:
// the socket file's place by a plain file, the abstract name and the port
// bound.
//
//     OwnedDisplay absent({});
//     OwnedDisplay local({.abstract = true});
//     ASSERT_TRUE(local.owned()) << local.why().toStdString();

#include <QByteArray>
#include <QString>
#include <vector>

class OwnedDisplay {
public:
    struct Listening {
        bool file = false;
        bool abstract = false;
        bool tcp = false;
    };

    explicit OwnedDisplay(Listening listening);
    ~OwnedDisplay();
    OwnedDisplay(const OwnedDisplay &) = delete;
    OwnedDisplay &operator=(const OwnedDisplay &) = delete;

    bool owned() const { return m_number >= 0; }
    const QString &why() const { return m_why; }
    int number() const { return m_number; }

private:
    bool take(int number, Listening listening);
    bool hold(int domain, const void *address, unsigned length, bool listen, bool v6only = false);
    void release();

    int m_number = -1;
    QString m_why;
    std::vector<int> m_sockets;
    QByteArray m_lock, m_socketFile; // what to remove at the end; empty when not made
};
