#pragma once
// The screen the windows are shown on, found before the application object is
// made: Qt ends the process with an abort when its platform cannot reach its
// display, so a session that is not there, or a display that does not answer,
// is found first and said in one Italian line.

#include <QString>

namespace ui {

// Said on the standard error, and by the run command, when no desktop session
// is there to show the windows in.
inline constexpr char kNoDesktop[] = "Velmora 2.0 ha bisogno di una sessione desktop: nessuno schermo disponibile "
                                     "(DISPLAY e WAYLAND_DISPLAY non sono impostate).";

// The line for displays named that do not answer, e.g. "DISPLAY=:97"; the run
// command says the same line.
QString screenSilent(const QStringList &displays);

// Checks the displays Qt's platform will use and returns the line to say when
// none can show a window; an empty string when one can. A platform chosen by
// the user that is neither X nor Wayland (offscreen, vnc...) is taken as it is.
QString screenProblem(int argc, char **argv);

} // namespace ui
