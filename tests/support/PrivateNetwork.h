#pragma once
// A network of the test's own. The current test runs again in a child of this
// executable that has a network namespace of its own, where only `lo` exists;
// what the test starts there (a bus, a DNS-SD responder, print servers) is
// reached by nothing outside, and two runs side by side do not meet. The
// whole child is inside from its first instruction, its threads included, so
// libcups called on the program's workers sees the same network as the
// commands the test runs. Making the namespace needs root (CAP_SYS_ADMIN).
//
//     TEST(NetworkPrinters, Something)
//     {
//         VELMORA_IN_PRIVATE_NETWORK(); // in the parent: runs the test inside and takes its result
//         PrivateDnsSd dnsSd;
//         ...
//     }

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace PrivateNetwork {

// This process is the child made for a test.
bool inside();

struct ChildOutcome {
    enum Kind { Passed, Failed, Skipped } kind = Failed;
    QString output; // the child's report on a failure, the reason of a skip
};
// Runs the current test in a child inside a namespace of its own.
ChildOutcome runCurrentTestInside();

// `lo` up, with 127.0.0.1 and ::1 as usual.
bool bringUpLoopback(QString *why);
// `address` (IPv4) added to `lo` under the alias `label` ("lo:1").
bool addAddress(const char *label, const char *address, QString *why);

// The program, on PATH or in sbin; empty when it is not installed.
QString findProgram(const QString &name);

// Starts a server the test owns: killed with the thread that started it,
// whatever ends the run. `inChild` runs in the child before the program
// starts (a mount of its own); the program's output goes to `log`.
bool startServer(QProcess &process, const QString &program, const QStringList &arguments, const QString &log,
                 QString *why, std::function<void()> inChild = {});

// Asks `ready` every 50 ms until it says yes, `limitMs` at most.
bool waitUntil(const std::function<bool()> &ready, int limitMs);

} // namespace PrivateNetwork

#define VELMORA_IN_PRIVATE_NETWORK()                                                                                   \
    if (!PrivateNetwork::inside()) {                                                                                   \
        const PrivateNetwork::ChildOutcome childOutcome = PrivateNetwork::runCurrentTestInside();                      \
        if (childOutcome.kind == PrivateNetwork::ChildOutcome::Skipped)                                                \
            GTEST_SKIP() << childOutcome.output.toStdString();                                                         \
        if (childOutcome.kind == PrivateNetwork::ChildOutcome::Failed)                                                 \
            ADD_FAILURE() << childOutcome.output.toStdString();                                                        \
        return;                                                                                                        \
    }
