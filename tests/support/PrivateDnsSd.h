#pragma once
// Printers found on the network, inside the test's own network namespace
// (VELMORA_IN_PRIVATE_NETWORK first): a system bus of the test's own
// (dbus-daemon), a DNS-SD responder on it (avahi-daemon, its pid file and
// socket in the test's folder through a mount of its own), a driverless IPP
// Everywhere printer "Stampante_Sala" announced there (ippeveprinter, taking
// PDF and keeping each job's file), and a private CUPS scheduler started on
// that bus, so that `lpstat -e` lists the printer and `lp -d Stampante_Sala`
// makes its temporary queue and prints to it. While it runs,
// DBUS_SYSTEM_BUS_ADDRESS and CUPS_SERVER point this process and what it
// starts at them. Everything is stopped by its process id and removed at the
// end.
//
//     VELMORA_IN_PRIVATE_NETWORK();
//     PrivateDnsSd network;
//     if (!network.running()) FAIL() << network.why();
//     ... print to "Stampante_Sala" ...
//     network.printedFiles()   // the documents the printer received, oldest first

#include "support/PrivateCups.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class PrivateDnsSd {
public:
    static constexpr const char *kPrinter = "Stampante_Sala";

    enum class Responder {
        WithPrinter, // avahi-daemon and the printer it announces
        None,        // the bus and the scheduler alone: a machine without avahi-daemon
    };

    explicit PrivateDnsSd(Responder responder = Responder::WithPrinter);
    ~PrivateDnsSd();
    PrivateDnsSd(const PrivateDnsSd &) = delete;
    PrivateDnsSd &operator=(const PrivateDnsSd &) = delete;

    bool running() const { return m_running; }
    // What failed, with the end of the failing program's log.
    const QString &why() const { return m_why; }

    // The private scheduler (the queue "Prova" is there too).
    const PrivateCups &cups() const { return *m_cups; }
    // Every document the printer has received, oldest first.
    QStringList printedFiles() const;
    // Waits until the printer has `count` documents; false after `limitMs`.
    bool waitForPrinted(int count, int limitMs = 30000) const;

    // The destinations libcups finds from this process, as `lpstat -e` does
    // (the program's own code calls libcups in-process).
    static QStringList destinationsSeenHere();

    QString folder() const { return m_dir.path(); }
    // The processes started, for a test that sees them gone.
    QList<qint64> pids() const;

private:
    bool start(Responder responder);
    bool startBus();
    bool startResponder();
    bool startPrinter();
    QString logTail(const QString &name) const;

    QTemporaryDir m_dir;
    QProcess m_bus, m_avahi, m_printer;
    std::optional<PrivateCups> m_cups;
    bool m_running = false;
    QString m_why;
    QByteArray m_previousBus;
    bool m_hadBus = false;
};
