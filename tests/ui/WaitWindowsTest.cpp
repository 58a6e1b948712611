// The windows around a wait: a close the user asks meanwhile is kept until
// the wait has ended and what it ended in has been read, once however often
// it was asked; a dialog of the wait itself hears its own input and closes at
// once, while the other windows' input is dropped; without such a dialog,
// what the window system sends waits its turn and is not lost.

#include "ui/Wait.h"

#include "support/OnX.h"
#include "support/VelmoraTest.h"

#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using namespace std::chrono_literals;

// A window of the program that counts the closes it was asked, as a window
// that asks to save on closing would ask each time.
class Window : public QWidget {
public:
    Window()
    {
        resize(300, 200);
        show();
    }
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->accept();
    }
};

// A dialog such as a job's progress: a field and "Annulla", shown beside the
// program's window, not modal.
class Progress : public QDialog {
public:
    Progress()
    {
        field = new QLineEdit(this);
        annulla = new QPushButton(QStringLiteral("Annulla"), this);
        annulla->move(0, 40);
        connect(annulla, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(200, 100);
        show();
    }
    QLineEdit *field;
    QPushButton *annulla;
    int clicks = 0;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QDialog::closeEvent(event);
    }
};

using WaitWindowsTest = VelmoraTest;

TEST_F(WaitWindowsTest, ACloseAskedDuringAWaitComesOnceAfterItWhileTheWaitsOwnAndModalDialogsCloseAtOnce)
{
    Window program;
    auto *panel = new QWidget(&program);
    panel->show();
    Progress progress;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    bool modalClosed = false;
    {
        ui::Wait wait;
        wait.letInputTo(&progress);
        // The title bar's close, clicked twice while the program is busy.
        program.windowHandle()->close();
        program.windowHandle()->close();
        panel->close(); // a part of a window hides at once
        progress.windowHandle()->close();
        // A modal dialog opened meanwhile runs a loop of its own above the
        // wait: held, its close would keep that loop for ever.
        QDialog modal(&program);
        QTimer::singleShot(0, &modal, [&] { modal.windowHandle()->close(); });
        QTimer::singleShot(10s, &modal, [&] { modal.done(QDialog::Accepted); });
        modalClosed = modal.exec() == QDialog::Rejected;
        wait.pump();
        EXPECT_TRUE(program.isVisible());
        EXPECT_EQ(program.closes, 0);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(progress.closes, 1) << "the dialog of the wait hears its close";
        EXPECT_FALSE(progress.isVisible());
    }
    EXPECT_TRUE(modalClosed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.isVisible(); }, 5000));
    QTest::qWait(100); // a second close would have come by now
    EXPECT_EQ(program.closes, 1);

    // Outside a wait a close is not held.
    Window other;
    other.windowHandle()->close();
    EXPECT_FALSE(other.isVisible());
}

TEST_F(WaitWindowsTest, AWindowClosedInANestedWaitClosesOnceTheBoxTheActionEndedInIsAnswered)
{
    Window program;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program));
    bool openWhileTheBoxShows = false;
    bool closedAfterTheBox = false;
    // As a click's handler runs: inside the program's loop.
    QEventLoop clicked;
    QTimer::singleShot(0, &clicked, [&] {
        bool nestedRan = false;
        // A wait that waits again inside itself (a timer of the window that
        // asks the print system), where the close comes.
        QTimer::singleShot(10ms, &program, [&] {
            int asked = 0;
            ui::waitUntil([&] {
                if (asked++ == 0)
                    return false;
                program.windowHandle()->close();
                return true;
            });
            nestedRan = true;
        });
        EXPECT_TRUE(ui::waitUntil([&] { return nestedRan; }));
        // The box that says how it ended.
        QDialog box;
        QTimer::singleShot(200ms, &box, [&] {
            openWhileTheBoxShows = program.isVisible();
            box.accept();
        });
        box.exec();
        // Back in the handler, where the action waited from.
        closedAfterTheBox = QTest::qWaitFor([&] { return !program.isVisible(); }, 5000);
        clicked.quit();
    });
    clicked.exec();
    EXPECT_TRUE(openWhileTheBoxShows);
    EXPECT_TRUE(closedAfterTheBox);
    EXPECT_EQ(program.closes, 1);
}

TEST_F(WaitWindowsTest, ADialogOfTheWaitHearsItsInputAndItsShortcutsWhileTheOtherWindowsLoseTheirs)
{
    Window program;
    auto *field = new QLineEdit(&program);
    auto *button = new QPushButton(QStringLiteral("Altro"), &program);
    button->move(0, 40);
    field->show();
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    int saves = 0;
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &program), &QShortcut::activated,
                     [&] { ++saves; });
    Progress progress;
    int cancels = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F2), &progress), &QShortcut::activated, [&] { ++cancels; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));

    const auto typeAndClick = [&](char key) {
        program.activateWindow();
        field->setFocus();
        QTest::keyClick(program.windowHandle(), key);
        QTest::keyClick(program.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(program.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    };
    {
        ui::Wait wait;
        wait.letInputTo(&progress);
        typeAndClick('a');
        progress.activateWindow();
        progress.field->setFocus();
        QTest::keyClick(progress.windowHandle(), 'b');
        QTest::keyClick(progress.windowHandle(), Qt::Key_F2);
        QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {}, progress.annulla->geometry().center());
        // What the program itself sends is no user's input.
        QKeyEvent own(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
        QCoreApplication::sendEvent(field, &own);
        wait.pump();
        EXPECT_EQ(field->text(), QStringLiteral("d"));
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(progress.field->text(), QStringLiteral("b"));
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(progress.clicks, 1);

        // A wait inside this one (the job's state asked meanwhile) leaves the
        // input to the dialog.
        int asked = 0;
        EXPECT_TRUE(ui::waitUntil([&] { return asked++ > 0; }));
        typeAndClick('e');
        EXPECT_EQ(field->text(), QStringLiteral("d"));
        EXPECT_EQ(clicks, 0);
    }
    // Dropped, not kept for later; once the wait is over the window hears again.
    typeAndClick('c');
    EXPECT_EQ(field->text(), QStringLiteral("dc"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(saves, 1);

    // Its wait over, the dialog is a window like the others: a later wait holds its close.
    {
        ui::Wait later;
        progress.windowHandle()->close();
        later.pump();
        EXPECT_TRUE(progress.isVisible());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !progress.isVisible(); }, 5000));
}

TEST_F(WaitWindowsTest, WhatTheWindowSystemSendsDuringAWaitComesAfterItAndADialogOfTheWaitHearsItsClick)
{
    OnX x;
    if (!x.here())
        return;
    Window program;
    auto *field = new QLineEdit(&program);
    field->show();
    program.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program));
    field->setFocus();

    // A new size the X server sends after the key tells that the key has
    // reached the program by then.
    const QSize marker(program.width() + 60, program.height() + 20);
    QString typedMeanwhile = QStringLiteral("?");
    QTimer::singleShot(20ms, &program, [&] {
        OnX::key(&program, OnX::kKeyX);
        OnX::resize(&program, marker);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ui::waitUntil(
        [&] {
            typedMeanwhile = field->text();
            return program.size() == marker;
        },
        [&] { return clock.elapsed() < 10000; }));
    EXPECT_EQ(typedMeanwhile, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("x"); }, 5000));

    // A dialog of the wait takes the clicks the window system sends it, and
    // the other windows still follow what it says of them.
    Progress progress;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    ui::Wait wait;
    wait.letInputTo(&progress);
    const QSize bigger(marker.width() + 40, marker.height() + 40);
    OnX::click(progress.annulla, progress.annulla->rect().center());
    OnX::resize(&program, bigger);
    clock.restart();
    while ((progress.clicks == 0 || program.size() != bigger) && clock.elapsed() < 10000)
        wait.pump();
    EXPECT_EQ(progress.clicks, 1);
    EXPECT_EQ(program.size(), bigger);
}

} // namespace
