#pragma once
// An X server of the test's own without a screen (Debian's Xvfb), on a display
// number it chooses itself, listening on local sockets only and stopped by its
// process id. By default it resets when its last client leaves, as a bare X
// server started by a kiosk script or xvfb-run does; it may be kept on one CPU
// and may log each client's connection with the client's process id.
//
//     PrivateX x({});
//     if (!x.running()) GTEST_SKIP() << x.why().toStdString();
//     ... start a program with DISPLAY=x.display() ...

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateX {
public:
    struct Options {
        bool resets = true; // false: -noreset
        int cpu = -1;       // the one CPU the server runs on; -1: any
        bool audit = false; // each connection logged with the client's pid
    };

    explicit PrivateX(Options options);
    ~PrivateX();
    PrivateX(const PrivateX &) = delete;
    PrivateX &operator=(const PrivateX &) = delete;

    bool running() const { return m_running; }
    const QString &why() const { return m_why; }
    QString display() const { return m_display; } // ":N"

    // How many connections the process `pid` opened so far (Options::audit).
    int connectionsOf(qint64 pid) const;
    // The server's window tree as xwininfo prints it (x11-utils); empty when
    // it could not be asked.
    QString windows() const;
    // Whether the window of that name is mapped and viewable (xwininfo).
    bool viewable(const QString &name) const;
    // Runs an X client once against the server: true when it ends with 0.
    bool client(const QString &program, const QStringList &arguments) const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_display;
    bool m_running = false;
    QString m_why;
};
