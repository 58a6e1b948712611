#pragma once

class QApplication;

namespace ui {
class FontsAhead;
class ScreenWatch;
class SessionBusCheck;
} // namespace ui

namespace app {

// Starts the program and runs it to its end: the screen is watched until the
// login window is shown, the session bus is asked meanwhile. Memory that runs
// short before the login window is shown is said in one Italian line on the
// standard error, and the program ends with code 1.
int start(int argc, char **argv);

// Creates the long-lived windows, shows the login window, ends the watch once
// the display has it and the fonts are loaded, and runs the event loop. A
// session bus that did not answer is kept from the process before the first
// window is made.
int run(QApplication &application, ui::ScreenWatch &screen, ui::SessionBusCheck &bus, ui::FontsAhead &fonts);

} // namespace app
