#pragma once
// Input as the window system hands it to the program. The test's body runs
// again in a process of its own on an X server of its own; there the keys and
// clicks go through the server to the program's window and reach it through
// Qt's queue of window-system events, as a user's do (QTest hands them to the
// window at once, past that queue).
//
//     TEST_F(Fixture, Name) {
//         OnX x;
//         if (!x.here()) return;          // the parent: the child's verdict is already checked
//         OnX::key(&window, OnX::kKeyX);  // in the child
//     }

#include <QPoint>
#include <QSize>

class QWidget;

class OnX {
public:
    // Keys of the X server's keyboard.
    static constexpr unsigned char kKeyB = 56, kKeyX = 53;

    // In the test's own process: runs the current test in a child process on
    // a private X server and expects it to pass. In the child: nothing.
    OnX();
    // True in the child, where the body runs.
    bool here() const { return m_here; }

    // Sends a key press and release, a left click at `at`, or a new size, to
    // the top-level window of `widget` through the X server.
    static void key(QWidget *widget, unsigned char keycode);
    static void click(QWidget *widget, QPoint at);
    static void resize(QWidget *widget, QSize size);
    // Asks the top-level window of `widget` to close, as a window manager
    // does for its title bar's close button (WM_DELETE_WINDOW).
    static void askToClose(QWidget *widget);

private:
    bool m_here = false;
};
