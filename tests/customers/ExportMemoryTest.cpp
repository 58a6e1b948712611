// The customers' export with the address space nearly used up: a thread that
// Qt cannot start while the grid is painted or the export runs is said as
// memory short, the last "Clienti.xls" stays, and nothing waits for ever.

#include "core/CustomerCard.h"
#include "customers/TfrmExpFornitori.h"
#include "records/Archive.h"
#include "ui/MessageBox.h"

#include "support/Records.h"
#include "support/VelmoraTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <iostream>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The address sanitizer reserves more address space than any limit here.
#if !defined(__SANITIZE_ADDRESS__)

double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // After the name in brackets: utime is the 12th field, stime the 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// Runs the current test again in a process of its own, with no thread of an
// earlier test left, and fails it if that process freezes (minutes with no
// end) or spins; true in that process, where the body runs.
bool inOwnProcess()
{
    const char *const kChild = "VELMORA_EXPORT_MEMORY_CHILD";
    if (qEnvironmentVariableIsSet(kChild))
        return true;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    EXPECT_TRUE(child.waitForStarted(60000));
    QElapsedTimer clock;
    clock.start();
    double cpu = 0;
    while (!child.waitForFinished(100)) {
        cpu = std::max(cpu, processCpuMs(child.processId()));
        if (cpu > 20000 || clock.elapsed() > 180000) {
            child.kill();
            child.waitForFinished();
            ADD_FAILURE() << "the export did not end: " << cpu << " ms of processor time in " << clock.elapsed()
                          << " ms\n"
                          << child.readAll().toStdString();
            return false;
        }
    }
    const QByteArray out = child.readAll();
    std::cout << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return false;
}

// The address space limited to what the process uses now and a little more:
// room for the window's own painting, none for a thread's stack.
class TightAddressSpace {
public:
    TightAddressSpace()
    {
        ::getrlimit(RLIMIT_AS, &m_before);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
        const rlimit tight{used + (6 << 20), m_before.rlim_max};
        m_set = ::setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~TightAddressSpace() { ::setrlimit(RLIMIT_AS, &m_before); }
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

// A thread of Qt's own, as a library would start one: with the address space
// tight, it cannot be.
bool startQtThread()
{
    QThread thread;
    thread.start();
    const bool started = thread.isRunning();
    thread.quit();
    thread.wait();
    return started;
}

class ExportMemoryTest : public VelmoraTest {};

TEST_F(ExportMemoryTest, AThreadThatCannotStartIsMemoryShortWritesNothingAndFreezesNothing)
{
    if (!inOwnProcess())
        return;
    {
        records::Archive archive(customers::customerArchivePath(), customers::kCustomerCard.size());
        for (int i = 0; i < 200; ++i)
            archive.append(recordOf(customers::kCustomerCard, {{"Ditta", QStringLiteral("Cliente %1").arg(i)}}));
    }
    writeFile(QStringLiteral("Clienti.xls"), "l'ultima esportazione");
    TfrmExpFornitori grid;
    int messagesBefore = 0;
    {
        const TightAddressSpace tight;
        ASSERT_TRUE(tight.set());
        // The grid painted with no thread to be had: Qt's painting hands its
        // pieces to threads and waits for them.
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.repaint();
        ASSERT_EQ(grid.rowCount(), 200);

        // While the question is open, a thread Qt starts cannot be.
        bool refused = false;
        fake.onMessage([&] { refused = !startQtThread(); });
        grid.cmdEsportaClick();
        ASSERT_TRUE(refused);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(readFile(QStringLiteral("Clienti.xls")), "l'ultima esportazione");
        ASSERT_EQ(fake.messages.size(), 2u);
        EXPECT_EQ(fake.messages[1].text, ui::kOutOfMemory); // said once, by the export

        // Outside any action, a refused thread is said in a box of its own.
        messagesBefore = int(fake.messages.size());
        EXPECT_FALSE(startQtThread());
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(int(fake.messages.size()), messagesBefore + 1);
    EXPECT_EQ(fake.messages.back().text, ui::kOutOfMemory);

    // With the memory back, the export writes.
    grid.cmdEsportaClick();
    EXPECT_TRUE(readFile(QStringLiteral("Clienti.xls")).contains(">Cliente 199</td>"));
}

#endif

} // namespace
