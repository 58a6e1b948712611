#pragma once
// The screen the windows are shown on. Qt chooses its platform and makes the
// only connection to the display; when no platform can start it ends the
// process with an abort and English advice to reinstall, and a display that
// takes a connection and never answers, or falls silent before the first
// window is on it, holds the start for ever. The watch kept from before the
// application object is made until the login window is shown says either in
// one Italian line and ends the program with code 1; a display that answers,
// however slowly, is waited for. The program opens no connection of its own
// first: an X server resets when its last client leaves, and Qt's connection
// would land in that reset.

#include "ui/StartCrash.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace ui {

class SessionBusCheck;

// Said on the standard error, and by the run command, when no desktop session
// is there to show the windows in.
inline constexpr char kNoDesktop[] = "Velmora 2.0 ha bisogno di una sessione desktop: nessuno schermo disponibile "
                                     "(DISPLAY e WAYLAND_DISPLAY non sono impostate).";

// The line for displays named that do not answer, e.g. "DISPLAY=:97"; the run
// command says the same line.
QString screenSilent(const QStringList &displays);

// The line for a start that found no screen, from the environment and what Qt
// said while it tried its platforms (its messages, as given to a handler).
QString screenProblem(const QStringList &qtSaid);

// How long the display may say nothing during the start before it is taken
// for one that does not answer.
inline constexpr std::chrono::seconds kScreenWait{12};

// kScreenWait, or a shorter wait the tests ask for with VELMORA_SCREEN_WAIT_MS
// (milliseconds, at least 1000 and less than kScreenWait; any other value is
// ignored): a setting can only make the program give up sooner on a display
// that has said nothing for that long, never later.
std::chrono::milliseconds screenWait();

// Kept from before the application object is made until the first window is
// shown. Meanwhile what the process writes on the standard error is held, and
// memory that could not be had, when it ends or holds the start, is said as
// kNoMemoryToStart alone (StartCrash.h). Until
// the object is made Qt's messages are held back: a fatal one (no platform
// could start) is said as the Italian line and ends the process with code 1;
// then they go on as Qt would have printed them. Throughout, a watchdog
// thread ends the process with the line when the display has said nothing
// for `silence`; once the application object is made the line names the
// display its platform reached, or the bus that holds the start.
class ScreenWatch {
public:
    explicit ScreenWatch(std::chrono::milliseconds silence = kScreenWait);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;

    // The application object is made: its platform reached the display.
    void answered();

    // Ends the watch once `window`, just shown, is on the display: the display
    // said it is mapped or exposed, and its first paint has been handed to the
    // platform. `first`, if given, is called then, still under the watch: the
    // rest of the start's own work.
    void endWhenShown(QWidget &window, std::function<void()> first = {});

    // Ends the watch now.
    void end();

    // While the start waits on something other than the display (true), the
    // display's silence is not counted.
    void setWaitingElsewhere(bool elsewhere);

    // The buses asked, again, when the start is held once the display has
    // answered: the line names a silent one rather than the display. Kept
    // until the watch ends.
    void askOnSilence(const SessionBusCheck &buses);

private:
    struct Watchdog;
    std::unique_ptr<Watchdog> m_watchdog;
};

} // namespace ui
