/*
 * Lets a test send real X events to its own windows. Built in a normal run, OnX starts a private X
 * server and reruns just the current test in a child process on that display; the child, finding
 * the environment variable named by kChild, runs it in place. Events are built as xcb structs and
 * sent with libxcb functions looked up at run time in the library Qt already loaded, addressed to
 * the window so they reach the program's own client. A key or click sends a press then a release;
 * askToClose sends the window manager's delete request and resize asks the server for a new size.
 */
#include "support/OnX.h"

#include "support/PrivateX.h"
#include "support/Processes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace {

const char *const kChild = "VELMORA_ON_X";

// libxcb as Qt's X platform loaded it: the program does not link it.
template <class Function>
Function *fromXcb(const char *name)
{
    // RTLD_NOLOAD only finds libxcb if it is already loaded and never loads it; the handle is kept
    // in a static, so off X every lookup gives null.
    static void *const library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<Function *>(::dlsym(library, name)) : nullptr;
}

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Events target the top-level native window, so positions must be in that window's coordinates, as
// click converts them.
xcb_window_t windowOf(QWidget *widget) { return xcb_window_t(widget->window()->windowHandle()->winId()); }

void send(QWidget *widget, const void *event)
{
    static auto *const sendEvent = fromXcb<decltype(xcb_send_event)>("xcb_send_event");
    static auto *const flush = fromXcb<decltype(xcb_flush)>("xcb_flush");
    xcb_connection_t *x = connection();
    ASSERT_TRUE(x && sendEvent && flush) << "not on X";
    // No event mask: the event goes to the window's own client, the program.
    sendEvent(x, 0, windowOf(widget), 0, static_cast<const char *>(event));
    flush(x);
}

} // namespace

namespace {

// Runs the current test again in a child process on a private X server.
void runInChild()
{
    PrivateX server({.resets = false});
    // With no X server available the test is skipped rather than failed.
    if (!server.running())
        GTEST_SKIP() << server.why().toStdString();
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), server.display());
    // The variable makes the child's OnX run the test in place instead of starting another server.
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The child runs this executable filtered to exactly this test; it counts only with a normal
    // exit, code 0 and gtest reporting one test passed.
    const ProcessOutcome child =
        runProcess(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=%1.%2")
                        .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))},
                   env);
    EXPECT_EQ(child.status, QProcess::NormalExit);
    EXPECT_EQ(child.code, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.out.toStdString();
}

} // namespace

OnX::OnX()
{
    m_here = qEnvironmentVariableIsSet(kChild);
    if (!m_here)
        runInChild();
}

void OnX::key(QWidget *widget, unsigned char keycode)
{
    // The keycode is a server keycode, not a Qt key, and the press is sent before the release.
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = keycode;
        event.event = windowOf(widget);
        event.same_screen = 1;
        send(widget, &event);
    }
}

void OnX::click(QWidget *widget, QPoint at)
{
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1; // the left button
        event.event = windowOf(widget);
        event.event_x = int16_t(inWindow.x());
        event.event_y = int16_t(inWindow.y());
        // Root coordinates equal window coordinates, as if the window sat at the screen's origin.
        event.root_x = event.event_x;
        event.root_y = event.event_y;
        // State holds the buttons down before the event: none on the press, button 1 on the
        // release.
        event.state = type == XCB_BUTTON_RELEASE ? uint16_t(XCB_BUTTON_MASK_1) : uint16_t(0);
        event.same_screen = 1;
        send(widget, &event);
    }
}

void OnX::askToClose(QWidget *widget)
{
    static auto *const intern = fromXcb<decltype(xcb_intern_atom)>("xcb_intern_atom");
    static auto *const internReply = fromXcb<decltype(xcb_intern_atom_reply)>("xcb_intern_atom_reply");
    xcb_connection_t *x = connection();
    ASSERT_TRUE(x && intern && internReply) << "not on X";
    const auto atom = [&](const char *name) {
        // only_if_exists is 0, so the atom is created when missing; xcb allocates the reply, which
        // the lambda frees.
        xcb_intern_atom_reply_t *reply = internReply(x, intern(x, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = windowOf(widget);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    // For a WM_PROTOCOLS message the first word names the protocol and the second carries the
    // timestamp.
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An atom that could not be interned fails the test before any event is sent.
    ASSERT_NE(event.type, xcb_atom_t(XCB_ATOM_NONE));
    send(widget, &event);
}

void OnX::resize(QWidget *widget, QSize size)
{
    static auto *const configure = fromXcb<decltype(xcb_configure_window)>("xcb_configure_window");
    static auto *const flush = fromXcb<decltype(xcb_flush)>("xcb_flush");
    xcb_connection_t *x = connection();
    ASSERT_TRUE(x && configure && flush) << "not on X";
    const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
    // The values follow the order of the mask bits, width before height; position and border stay
    // unchanged.
    configure(x, windowOf(widget), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    flush(x);
}
