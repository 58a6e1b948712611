// The tests' own network printers, seen by the system's own clients: a
// driverless printer found by DNS-SD and printed to through a temporary
// queue, a machine without a DNS-SD responder, and a print server that
// requires TLS. Each runs inside a network namespace of its own; what it
// started is gone at the end, and nothing is left outside its folder.

#include "support/PdfTools.h"
#include "support/PrivateDnsSd.h"
#include "support/PrivateNetwork.h"
#include "support/PrivateTlsCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>

namespace {

// A one-page PDF whose text shows it came through.
QString writeSheet(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("foglio.pdf"));
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.drawText(QPointF(200, 400), text);
    painter.end();
    return path;
}

bool processGone(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// What the servers would write outside the test's folder if they were not
// told otherwise: avahi-daemon's /run/avahi-daemon, the printer's and the
// scheduler's self-signed certificates in /etc/cups/ssl.
QStringList systemPlaces()
{
    QStringList seen;
    for (const QString &place : {QStringLiteral("/run/avahi-daemon"), QStringLiteral("/etc/cups/ssl")})
        seen << place + QStringLiteral(": ") + QDir(place).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ');
    return seen;
}

bool runCommand(const QString &program, const QStringList &arguments, QString *output, qint64 *ms)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(PrivateNetwork::findProgram(program), arguments);
    const bool done =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    *output = QString::fromLocal8Bit(process.readAll());
    *ms = clock.elapsed();
    return done;
}

TEST(NetworkPrintersFixtureTest, AnAnnouncedPrinterIsListedPrintsThroughATemporaryQueueAndAllEndsWithTheTest)
{
    VELMORA_IN_PRIVATE_NETWORK();
    const QStringList placesBefore = systemPlaces();
    const QByteArray systemBusBefore = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString sheet = writeSheet(work, QStringLiteral("Prova di stampa in rete"));
    QString folder;
    QList<qint64> pids;
    {
        QElapsedTimer clock;
        clock.start();
        const PrivateDnsSd network;
        ASSERT_TRUE(network.running()) << network.why().toStdString();
        std::cout << "[ misura   ] avvio della rete privata: " << clock.elapsed() << " ms\n";
        folder = network.folder();
        pids = network.pids();

        QString output;
        qint64 ms = 0;
        ASSERT_TRUE(runCommand(QStringLiteral("lpstat"), {QStringLiteral("-e")}, &output, &ms)) << output.toStdString();
        const QStringList listed = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(listed.contains(QString::fromLatin1(PrivateDnsSd::kPrinter))) << output.toStdString();
        EXPECT_TRUE(listed.contains(QString::fromLatin1(PrivateCups::kQueue))) << output.toStdString();
        std::cout << "[ misura   ] lpstat -e: " << ms << " ms\n";
        EXPECT_TRUE(PrivateDnsSd::destinationsSeenHere().contains(QString::fromLatin1(PrivateDnsSd::kPrinter)))
            << "libcups in this process does not find the printer";

        ASSERT_TRUE(runCommand(QStringLiteral("lp"),
                               {QStringLiteral("-d"), QString::fromLatin1(PrivateDnsSd::kPrinter), sheet}, &output,
                               &ms))
            << output.toStdString();
        std::cout << "[ misura   ] lp -d Stampante_Sala: " << ms << " ms\n";
        ASSERT_TRUE(network.waitForPrinted(1)) << "the printer received nothing";
        const QString printed = network.printedFiles().value(0);
        ASSERT_TRUE(havePdfTools()) << "pdftotext (poppler-utils) is not installed";
        EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Prova di stampa in rete"))) << printed.toStdString();
        // The queue made on first use is the scheduler's, with the printer behind it.
        ASSERT_TRUE(network.cups().run(QStringLiteral("lpstat"), {QStringLiteral("-v")}, &output));
        EXPECT_TRUE(output.contains(QString::fromLatin1(PrivateDnsSd::kPrinter))) << output.toStdString();
    }
    for (const qint64 pid : pids)
        EXPECT_TRUE(processGone(pid)) << "process " << pid << " is still there";
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(systemPlaces(), placesBefore);
    EXPECT_EQ(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"), systemBusBefore);
}

TEST(NetworkPrintersFixtureTest, WithoutAResponderOnlyTheSchedulersQueuesAreListed)
{
    VELMORA_IN_PRIVATE_NETWORK();
    const PrivateDnsSd network(PrivateDnsSd::Responder::None);
    ASSERT_TRUE(network.running()) << network.why().toStdString();
    QString output;
    qint64 ms = 0;
    ASSERT_TRUE(runCommand(QStringLiteral("lpstat"), {QStringLiteral("-e")}, &output, &ms)) << output.toStdString();
    EXPECT_EQ(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList{QString::fromLatin1(PrivateCups::kQueue)});
    std::cout << "[ misura   ] lpstat -e senza avahi-daemon: " << ms << " ms\n";
}

TEST(NetworkPrintersFixtureTest, AServerRequiringTlsRefusesAPlainRequestAndLpPrintsOverTls)
{
    VELMORA_IN_PRIVATE_NETWORK();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString sheet = writeSheet(work, QStringLiteral("Prova cifrata"));
    const QStringList placesBefore = systemPlaces();
    QString folder;
    qint64 pid = 0;
    {
        const PrivateTlsCups server;
        ASSERT_TRUE(server.running()) << server.why().toStdString();
        folder = server.folder();
        pid = server.pid();
        EXPECT_EQ(PrivateTlsCups::plainAnswer(), QByteArray("HTTP/1.1 426 Upgrade Required"));

        QElapsedTimer clock;
        clock.start();
        QString output;
        ASSERT_TRUE(server.run(QStringLiteral("lp"),
                               {QStringLiteral("-d"), QString::fromLatin1(PrivateTlsCups::kQueue), sheet}, &output))
            << output.toStdString();
        std::cout << "[ misura   ] lp attraverso TLS: " << clock.elapsed() << " ms\n";
        ASSERT_EQ(server.jobFiles().size(), 1);
        QFile sent(sheet), received(server.jobFiles().constFirst());
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly) && received.open(QIODevice::ReadOnly));
        EXPECT_EQ(received.readAll(), sent.readAll());
        // The scheduler made its own certificate in the test's folder.
        EXPECT_FALSE(QDir(folder + QStringLiteral("/ssl")).entryList({QStringLiteral("*.crt")}).isEmpty());
    }
    EXPECT_TRUE(processGone(pid));
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(systemPlaces(), placesBefore);
}

// The reference measures of the system's own clients against a scheduler
// that pauses or reads slowly; run by tools/print_reference.sh, not by the suite.
class NetworkPrintersReference : public ::testing::Test {
protected:
    // `lp` of a document of `bytes` to the private scheduler while `meanwhile`
    // holds it; how long lp took, and whether the job arrived once.
    void measure(const char *what, qsizetype bytes, const std::function<void(QProcess &lp, qint64 cupsd)> &meanwhile)
    {
        PrivateCups cups;
        ASSERT_TRUE(cups.running()) << cups.why().toStdString();
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const QString document = work.filePath(QStringLiteral("documento.bin"));
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(bytes, 'x')) == bytes);
        file.close();
        QElapsedTimer clock;
        clock.start();
        QProcess lp;
        lp.setProcessChannelMode(QProcess::MergedChannels);
        lp.start(PrivateNetwork::findProgram(QStringLiteral("lp")),
                 {QStringLiteral("-d"), QString::fromLatin1(PrivateCups::kQueue), QStringLiteral("-o"),
                  QStringLiteral("raw"), document});
        meanwhile(lp, cups.pid());
        ::kill(static_cast<pid_t>(cups.pid()), SIGCONT);
        ASSERT_TRUE(lp.state() == QProcess::NotRunning || lp.waitForFinished(180000));
        const qint64 took = clock.elapsed();
        const QString said = QString::fromLocal8Bit(lp.readAll()).trimmed();
        EXPECT_TRUE(cups.waitForJobs());
        std::cout << "[ misura   ] " << what << ": lp exit " << lp.exitCode() << " in " << took << " ms, \""
                  << said.toStdString() << "\", jobs " << cups.jobs().size() << "\n";
        EXPECT_EQ(lp.exitCode(), 0);
        EXPECT_EQ(cups.jobs().size(), 1u);
    }
};

TEST_F(NetworkPrintersReference, DISABLED_ASchedulerPausedFiveSecondsRightAfterLpStarts)
{
    measure("scheduler fermo 5 s", 100 * 1024, [](QProcess &, qint64 cupsd) {
        ::kill(static_cast<pid_t>(cupsd), SIGSTOP);
        QThread::sleep(5);
    });
}

TEST_F(NetworkPrintersReference, DISABLED_ASchedulerReadingInShortSlicesEveryTwoSeconds)
{
    // Awake 50 ms in every 2 s, for two minutes at most.
    int slices = 0;
    measure("scheduler sveglio 50 ms ogni 2 s, 256 KB", 256 * 1024, [&slices](QProcess &lp, qint64 cupsd) {
        for (; slices < 60 && lp.state() != QProcess::NotRunning; ++slices) {
            ::kill(static_cast<pid_t>(cupsd), SIGSTOP);
            lp.waitForFinished(1950); // also sees lp end
            ::kill(static_cast<pid_t>(cupsd), SIGCONT);
            lp.waitForFinished(50);
        }
    });
    std::cout << "[ misura   ] risvegli: " << slices << "\n";
}

} // namespace
