// The start's watch of the screen, on its own: the login window counts as
// shown only when the display says it mapped that window, and a start held
// after memory could not be had says the memory line, not the display's.

#include "ui/Screen.h"

#include "support/ForkedChild.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>
#include <QtGlobal>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <xcb/xproto.h>

namespace {

using namespace std::chrono_literals;

// The X events of a window as a display sends them, 32 bytes each. Events
// other than MapNotify that concern the window carry it in the same place.
struct XEvent {
    const char *what;
    xcb_generic_event_t event;
    bool shown; // the window is on the display
};

xcb_generic_event_t mapNotify(quint32 window, quint8 type = XCB_MAP_NOTIFY)
{
    xcb_map_notify_event_t map{};
    map.response_type = type;
    map.event = window;
    map.window = window;
    xcb_generic_event_t event{};
    static_assert(sizeof map <= sizeof event);
    std::memcpy(&event, &map, sizeof map);
    return event;
}

xcb_generic_event_t configureNotify(quint32 window)
{
    xcb_configure_notify_event_t configure{};
    configure.response_type = XCB_CONFIGURE_NOTIFY;
    configure.event = window;
    configure.window = window;
    configure.width = 434;
    configure.height = 419;
    xcb_generic_event_t event{};
    std::memcpy(&event, &configure, sizeof configure);
    return event;
}

xcb_generic_event_t reparentNotify(quint32 window)
{
    xcb_reparent_notify_event_t reparent{};
    reparent.response_type = XCB_REPARENT_NOTIFY;
    reparent.event = window;
    reparent.window = window;
    reparent.parent = window + 1;
    xcb_generic_event_t event{};
    std::memcpy(&event, &reparent, sizeof reparent);
    return event;
}

// Its size given, reparented by a window manager, another window mapped: not
// yet shown; a MapNotify of its own, as the server or a window manager sends
// it, is. Every event goes on to Qt.
TEST(ScreenWatch, TheWindowIsShownWhenTheDisplaySaysItMappedThatWindow)
{
    ui::ScreenWatch watch(1h);
    watch.answered();
    QWidget window;
    const auto id = quint32(window.winId());
    ASSERT_NE(id, 0u);
    int shown = 0;
    watch.endWhenShown(window, [&] { ++shown; });
    const XEvent events[] = {
        {"configured", configureNotify(id), false},
        {"reparented", reparentNotify(id), false},
        {"another window mapped", mapNotify(id + 7), false},
        {"mapped, said by a window manager", mapNotify(id, XCB_MAP_NOTIFY | 0x80), true},
    };
    for (const XEvent &e : events) {
        SCOPED_TRACE(e.what);
        xcb_generic_event_t event = e.event;
        qintptr result = 0;
        EXPECT_FALSE(
            QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &event, &result))
            << "an event kept from Qt";
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown, e.shown ? 1 : 0);
    }
}

// Memory that could not be had (said by Qt, or by a library on the standard
// error) and then a start that stops moving: the memory line alone, not the
// display's. The display is said when nothing spoke of memory.
TEST(ScreenWatch, AStartHeldAfterMemoryRanShortSaysTheMemoryLine)
{
    const std::string memory = std::string(ui::kNoMemoryToStart) + "\n";
    const std::string display =
        "Velmora 2.0 ha bisogno di una sessione desktop: lo schermo non risponde (DISPLAY=:velmora).\n";
    struct Case {
        const char *what;
        void (*said)();
        const std::string &line;
    } const cases[] = {
        {"Qt could not start a thread",
         [] { qWarning("QThread::start: Thread creation error: Resource temporarily unavailable"); }, memory},
        {"the loader could not map a library",
         [] {
             const char text[] = "libfoo.so: failed to map segment from shared object\n";
             [[maybe_unused]] const auto n = ::write(STDERR_FILENO, text, sizeof text - 1);
         },
         memory},
        {"nothing about memory", [] { qWarning("qt.qpa.xcb: still waiting"); }, display},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ChildEnd end = runInChild([&] {
            qputenv("DISPLAY", ":velmora");
            qunsetenv("WAYLAND_DISPLAY");
            ui::ScreenWatch watch(500ms);
            c.said();
            // Held as by a display that says nothing; not for ever.
            std::this_thread::sleep_for(30s);
            ::_exit(3);
        });
        EXPECT_EQ(end.code, 1);
        EXPECT_EQ(end.err, c.line);
    }
}

} // namespace
