// The start's watch of the screen, on its own: the login window counts as
// shown only when the display says it mapped that window, a start held after
// memory could not be had says the memory line, not the display's, and a
// watch that ends, early or once the window is shown, gives back at once what
// it held and took over.

#include "ui/Screen.h"

#include "support/ForkedChild.h"
#include "support/SchedulingDelay.h"
#include "support/TightAddressSpace.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>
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

void say(const std::string &text) { [[maybe_unused]] const auto n = ::write(STDERR_FILENO, text.data(), text.size()); }

#if !defined(__SANITIZE_ADDRESS__)
std::size_t threadStack()
{
    pthread_attr_t attr;
    std::size_t stack = 0;
    EXPECT_EQ(::pthread_getattr_default_np(&attr), 0);
    ::pthread_attr_getstacksize(&attr, &stack);
    ::pthread_attr_destroy(&attr);
    return stack;
}

// The address space, limited with room for a few threads' stacks, filled to
// its limit by no one's word and given back, as by a thread that ended: a
// thread's stack could be had again.
void ranOutAndGivenBack()
{
    const std::size_t piece = threadStack() / 2;
    std::vector<void *> taken;
    for (void *p; (p = ::mmap(nullptr, piece, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) !=
                  MAP_FAILED;)
        taken.push_back(p);
    EXPECT_GE(taken.size(), 7u);
    for (void *p : taken)
        ::munmap(p, piece);
}
#endif

// Runs a test's body in a child process: the program makes one watch a
// process, and what a watch takes over stays the child's.
void inOwnProcess(const std::function<void()> &body)
{
    const ChildEnd end = runInChild([&] {
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_EQ(end.code, 0) << end.err;
}

// An event of the kind `Event` about `window`, as the X server sends it.
template <class Event>
xcb_generic_event_t about(quint32 window, quint8 type)
{
    Event sent{};
    sent.response_type = type;
    sent.event = window;
    sent.window = window;
    xcb_generic_event_t event{};
    static_assert(sizeof sent <= sizeof event);
    std::memcpy(&event, &sent, sizeof sent);
    return event;
}

// Its size given, reparented by a window manager, another window mapped: not
// yet shown; a MapNotify of its own, as the server or a window manager sends
// it, is. Every event goes on to Qt.
TEST(ScreenWatch, TheWindowIsShownWhenTheDisplaySaysItMappedThatWindow)
{
    inOwnProcess([] {
        ui::ScreenWatch watch(1h);
        watch.answered();
        QWidget window;
        const auto id = quint32(window.winId());
        ASSERT_NE(id, 0u);
        int shown = 0;
        watch.endWhenShown(window, [&] { ++shown; });
        // Also watched, a window not yet made on the display: no event is about
        // it, and it keeps none from Qt.
        QWidget unmade;
        watch.endWhenShown(unmade, [&] { ++shown; });
        const XEvent events[] = {
            {"configured", about<xcb_configure_notify_event_t>(id, XCB_CONFIGURE_NOTIFY), false},
            {"reparented", about<xcb_reparent_notify_event_t>(id, XCB_REPARENT_NOTIFY), false},
            {"another window mapped", about<xcb_map_notify_event_t>(id + 7, XCB_MAP_NOTIFY), false},
            {"mapped, said by a window manager", about<xcb_map_notify_event_t>(id, XCB_MAP_NOTIFY | 0x80), true},
        };
        // Moved and resized by the display, as Qt tells the window: not shown.
        QMoveEvent moved(QPoint(295, 174), QPoint(0, 0));
        QResizeEvent resized(QSize(434, 419), QSize(0, 0));
        QCoreApplication::sendEvent(window.windowHandle(), &moved);
        QCoreApplication::sendEvent(window.windowHandle(), &resized);
        EXPECT_EQ(shown, 0);
        for (const XEvent &e : events) {
            SCOPED_TRACE(e.what);
            xcb_generic_event_t event = e.event;
            qintptr result = 0;
            EXPECT_FALSE(QAbstractEventDispatcher::instance()->filterNativeEvent(
                QByteArrayLiteral("xcb_generic_event_t"), &event, &result))
                << "an event kept from Qt";
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(shown, e.shown ? 1 : 0);
        }
    });
}

// Memory that could not be had (said by Qt, or by a library on the standard
// error) and then a start that stops moving, before or after the application
// object was made: the memory line alone, not the display's. The display is
// said when nothing spoke of memory; after the object, the display its
// platform reached, and a platform of no display names every one set.
TEST(ScreenWatch, AStartHeldAfterMemoryRanShortSaysTheMemoryLine)
{
    const std::string memory = std::string(ui::kNoMemoryToStart) + "\n";
    const std::string display =
        "Velmora 2.0 ha bisogno di una sessione desktop: lo schermo non risponde (DISPLAY=:velmora).\n";
    struct Case {
        const char *what;
        void (*said)();
        bool answered; // the application object made
        std::string line;
        // The address space limited to what it holds then and this much more.
        std::size_t headroom = 0;
    };
    std::vector<Case> cases{
        {"Qt could not start a thread",
         [] { qWarning("QThread::start: Thread creation error: Resource temporarily unavailable"); }, false, memory},
        {"the loader could not map a library", [] { say("libfoo.so: failed to map segment from shared object\n"); },
         true, memory},
        {"nothing about memory", [] { qWarning("qt.qpa.xcb: still waiting"); }, false, display},
        {"nothing about memory, the object made", [] { say("still waiting\n"); }, true, display},
    };
    // The address sanitizer's own allocations need room that these limits do
    // not leave: the sanitized suite leaves them to the plain one.
#if !defined(__SANITIZE_ADDRESS__)
    // Less than a thread's stack: as the X library leaves it when an
    // allocation of its own fails, said by no one.
    const std::size_t lessThanAStack = threadStack() / 2;
    const std::size_t room = 4 * threadStack();
    cases.insert(cases.end(),
                 {
                     {"nothing said, memory short", [] {}, false, memory, lessThanAStack},
                     {"nothing said, the object made, memory ran out and was given back", ranOutAndGivenBack, true,
                      memory, room},
                     {"Qt gave up its platform after memory ran out and was given back",
                      [] {
                          ranOutAndGivenBack();
                          qFatal("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.");
                      },
                      false, memory, room},
                     {"nothing about memory, under a limit with room", [] {}, false, display, room},
                 });
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ChildEnd end = runInChild([&] {
            qputenv("DISPLAY", ":velmora");
            qunsetenv("WAYLAND_DISPLAY");
            ui::ScreenWatch watch(500ms);
            if (c.answered)
                watch.answered();
            std::optional<TightAddressSpace> tight;
            if (c.headroom > 0) {
                tight.emplace(c.headroom);
                ASSERT_TRUE(tight->set());
            }
            c.said();
            // Held as by a display that says nothing; not for ever.
            std::this_thread::sleep_for(30s);
            ::_exit(3);
        });
        EXPECT_EQ(end.code, 1);
        EXPECT_EQ(end.err, c.line);
    }
}

// A watch that ends by going out of scope, before any window was shown, as
// a start that ends early: what was held reaches the terminal in its order,
// then the process writes as usual and ends as it chooses.
TEST(ScreenWatch, AWatchEndedBeforeAnyWindowWasShownGivesBackWhatItHeld)
{
    const ChildEnd end = runInChild([] {
        {
            ui::ScreenWatch watch(1h);
            say("written\n");
            qWarning("said by Qt");
        }
        say("after\n");
    });
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.err, "written\nsaid by Qt\nafter\n");

    // Memory short afterwards is no longer the start's to say: the process's
    // own handling, from before the watch, has it.
    const ChildEnd later = runInChild([] {
        std::set_terminate([] {
            say("the process's own\n");
            ::_exit(4);
        });
        {
            const ui::ScreenWatch watch(1h);
        }
        throw std::bad_alloc();
    });
    EXPECT_EQ(later.code, 4);
    EXPECT_EQ(later.err, "the process's own\n");
}

// Ended, the watch lets the window thread go at once: its watchdog is woken,
// not waited for until its next look at the display (a tenth of a second).
TEST(ScreenWatch, EndingTheWatchTakesNoTime)
{
    inOwnProcess([] {
        const SchedulingDelay delay;
        std::chrono::steady_clock::duration took{};
        for (int i = 0; i < 5; ++i) {
            ui::ScreenWatch watch(1h);
            watch.answered();
            std::this_thread::sleep_for(20ms); // its watchdog waiting
            const auto before = std::chrono::steady_clock::now();
            watch.end();
            took += std::chrono::steady_clock::now() - before;
        }
        EXPECT_LT(took, 50ms + delay.allowance());
    });
}

} // namespace
