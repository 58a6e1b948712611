// The customer archive locked by another workstation: the register waits a
// short while with its window painted under the wait cursor, then says in
// Italian that the archive is in use, and writes nothing.

#include "customers/TfrmFornitori.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/LockHeld.h"
#include "support/SchedulingDelay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

class ArchiveInUseTest : public CardTest<TfrmFornitori> {
protected:
    // Clicks the button while the lock is held; true when it waited about the
    // limit, keeping the window painted under the wait cursor.
    bool clickAndWait(const char *button)
    {
        bool handled = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        QTimer::singleShot(100, window.get(), [&] {
            handled = true;
            if (const QCursor *c = QApplication::overrideCursor())
                cursor = c->shape();
        });
        const SchedulingDelay delay;
        QElapsedTimer clock;
        clock.start();
        click(button);
        const qint64 waited = clock.elapsed();
        EXPECT_TRUE(handled) << button << ": no event handled during the wait";
        EXPECT_EQ(cursor, Qt::WaitCursor) << button;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << button << ": the cursor is given back";
        EXPECT_GE(waited, 400) << button;
        EXPECT_LT(waited, 1500 + delay.allowanceMs()) << button << ": waited past the limit";
        return handled && cursor == Qt::WaitCursor;
    }
    void expectBusyBox(const char *button)
    {
        ASSERT_EQ(fake.messages.size(), 1u) << button;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error) << button;
        EXPECT_EQ(fake.messages[0].text, ui::kArchiveBusy) << button;
        fake.messages.clear();
    }
};

TEST_F(ArchiveInUseTest, NavigationAndSavesSaySoAndWriteNothing)
{
    storeNumbered(3, QStringLiteral("Ditta"));
    window->loadCard(2);
    const QByteArray before = archiveBytes();
    LockHeld other(archivePath(), 400ms);

    clickAndWait("cmdPrimo");
    expectBusyBox("cmdPrimo");
    EXPECT_EQ(shownPosition(), "2");
    EXPECT_EQ(edit("txtDitta")->text(), "Cliente 2");

    edit("txtDitta")->setText(QStringLiteral("Cambiato"));
    clickAndWait("cmdSalva");
    expectBusyBox("cmdSalva");
    EXPECT_EQ(edit("txtDitta")->text(), "Cambiato") << "the typed card stays for another try";

    click("cmdNuovo");
    edit("txtDitta")->setText(QStringLiteral("Nuovo cliente"));
    clickAndWait("cmdSalva");
    expectBusyBox("cmdSalva");
    EXPECT_EQ(shownPosition(), "");
    EXPECT_TRUE(archiveBytes() == before);

    // The other workstation is done: the same save goes through.
    other.release();
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kInserted);
    EXPECT_EQ(shownPosition(), "4");
}

} // namespace
