#pragma once

class QApplication;

namespace app {
// Creates the long-lived windows, shows the login window and runs the event loop.
int run(QApplication &application);
} // namespace app
