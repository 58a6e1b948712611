// The customers' export with the address space nearly used up: a thread that
// Qt cannot start while the grid is painted or the export runs is said as
// memory short, the last "Clienti.xls" stays, and nothing waits for ever.

#include "core/CustomerCard.h"
#include "customers/TfrmExpFornitori.h"
#include "records/Archive.h"
#include "ui/MessageBox.h"

#include "support/Records.h"
#include "support/TightAddressSpace.h"
#include "support/VelmoraTest.h"
#include "support/WatchedProcess.h"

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

// The export in a process of its own, with no thread of an earlier test
// left, failed if it freezes (minutes with no end) or spins.
bool inOwnProcess() { return inWatchedProcess("VELMORA_EXPORT_MEMORY_CHILD", {20000, 180000, "the export"}); }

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
        const TightAddressSpace tight(6 << 20); // room for the window's own painting, none for a thread's stack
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

TEST_F(ExportMemoryTest, AThreadRefusedAndSaidWhileTheQuestionIsOpenStopsTheExportSilently)
{
    if (!inOwnProcess())
        return;
    {
        records::Archive archive(customers::customerArchivePath(), customers::kCustomerCard.size());
        archive.append(recordOf(customers::kCustomerCard, {{"Ditta", QStringLiteral("Cliente 1")}}));
    }
    writeFile(QStringLiteral("Clienti.xls"), "l'ultima esportazione");
    TfrmExpFornitori grid;
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The refusal is said in its own box before the export goes on.
    bool refused = false;
    fake.onMessage([&] {
        {
            const TightAddressSpace tight(2 << 20); // less than a thread's stack
            ASSERT_TRUE(tight.set());
            refused = !startQtThread();
        }
        QCoreApplication::processEvents();
    });
    grid.cmdEsportaClick();
    ASSERT_TRUE(refused);
    EXPECT_EQ(readFile(QStringLiteral("Clienti.xls")), "l'ultima esportazione");
    ASSERT_EQ(fake.messages.size(), 2u) << fake.lastMessage().toStdString(); // the question, the refusal
    EXPECT_EQ(fake.messages[1].text, ui::kOutOfMemory);
}

#endif

} // namespace
