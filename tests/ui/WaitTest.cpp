// Waiting on what the program does not control: the windows paint and timers
// run, what the user types meanwhile is held back until the wait is over, and
// work that may hang runs on a thread of its own. An error that reaches the
// top is said in Italian.

#include "ui/Wait.h"
#include "records/Error.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"
#include "ui/World.h"

#include "support/VelmoraTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

class WaitTest : public VelmoraTest {
protected:
    void SetUp() override
    {
        field.setObjectName(QStringLiteral("txtProva"));
        field.show();
        field.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
        field.setFocus();
    }
    QLineEdit field;
};

TEST_F(WaitTest, KeysTypedDuringAWaitComeAfterItWhileTimersRunAndTheCursorWaits)
{
    int ticks = 0;
    bool waitCursor = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor *cursor = QApplication::overrideCursor();
        waitCursor = waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
    });
    tick.start(10);
    QPushButton button(QStringLiteral("Stampa"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // A key and a click that reach the windows while the program waits.
    QTimer::singleShot(50, &field, [&] {
        QTest::keyClick(&field, Qt::Key_A);
        QTest::mouseClick(&button, Qt::LeftButton);
    });

    QElapsedTimer clock;
    clock.start();
    QString typedDuringTheWait;
    int clickedDuringTheWait = -1;
    EXPECT_TRUE(ui::waitUntil([&] {
        if (clock.elapsed() < 300)
            return false;
        typedDuringTheWait = field.text();
        clickedDuringTheWait = clicks;
        return true;
    }));
    EXPECT_EQ(typedDuringTheWait, QString());
    EXPECT_EQ(clickedDuringTheWait, 0);
    EXPECT_GT(ticks, 10);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QCoreApplication::processEvents();
    EXPECT_EQ(field.text(), QStringLiteral("a")); // held back, not lost
    EXPECT_EQ(clicks, 1);
}

TEST_F(WaitTest, AWaitGivenUpEndsAtOnceAndADialogOfTheWaitTakesInput)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ui::waitUntil([] { return false; }, [&] { return clock.elapsed() < 100; }));
    EXPECT_LT(clock.elapsed(), 1000);

    // The progress dialog of a wait is let in: typing reaches it.
    ui::Wait wait;
    wait.letInputTo(&field);
    QTest::keyClick(&field, Qt::Key_B);
    wait.pump(50ms);
    EXPECT_EQ(field.text(), QStringLiteral("b"));
}

TEST_F(WaitTest, AWorkersResultIsCollectedAndAnAbandonedOneEndsOnItsOwn)
{
    ui::Worker<int> quick([] { return 42; });
    EXPECT_EQ(quick.wait(), std::optional<int>(42));

    std::atomic<bool> release{false};
    const int before = ui::workersAtWork();
    {
        ui::Worker<int> stuck([&release] {
            while (!release)
                std::this_thread::sleep_for(5ms);
            return 1;
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(stuck.wait([&] { return clock.elapsed() < 100; }), std::nullopt);
        EXPECT_EQ(ui::workersAtWork(), before + 1);
    } // abandoned
    release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::workersAtWork() == before; }, 5000));
}

// An object whose event handler throws what a handler of the program might.
class Throwing : public QObject {
public:
    std::function<void()> thrower;

protected:
    bool event(QEvent *) override
    {
        thrower();
        return true;
    }
};

TEST_F(WaitTest, AnErrorThatReachesTheTopIsSaidInItalian)
{
    expectErrors = true;
    Throwing object;
    QEvent event(QEvent::User);
    object.thrower = [] { throw std::bad_alloc(); };
    qApp->notify(&object, &event);
    object.thrower = [] { throw std::runtime_error("Cannot open file \"x\""); };
    qApp->notify(&object, &event);
    object.thrower = [] { throw 7; };
    qApp->notify(&object, &event);
    EXPECT_EQ(fake.errors, (std::vector<QString>{ui::kOutOfMemory, ui::kUnexpected, ui::kUnexpected}));
    // A name that is no file says so in its own words, naming it.
    object.thrower = [] { throw records::NotAFile(QStringLiteral("/srv/Velmora/Velmora.ini")); };
    qApp->notify(&object, &event);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, records::NotAFile(QStringLiteral("/srv/Velmora/Velmora.ini")).message());
}

TEST_F(WaitTest, ASavedFileTheOpenerFailsToOpenLaterIsSaidThen)
{
    fake.openAnswersLater = true;
    ui::openSavedFile(path(QStringLiteral("Clienti.pdf")), QStringLiteral("PDF"), &field);
    EXPECT_TRUE(fake.messages.empty()); // the opener has not answered yet
    ASSERT_EQ(fake.lateFailures.size(), 1u);
    fake.lateFailures[0]();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("file PDF")));
    EXPECT_TRUE(fake.messages[0].text.contains(path(QStringLiteral("Clienti.pdf"))));
}

} // namespace
