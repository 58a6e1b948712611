#include "app/Startup.h"

#include "app/Shell.h"
#include "app/TfrmPassword.h"
#include "records/WholeFile.h"
#include "ui/Application.h"
#include "ui/FontsAhead.h"
#include "ui/Screen.h"
#include "ui/SessionBus.h"
#include "ui/World.h"

#include <QApplication>

namespace app {

// An exception that nothing catches ends the process where it was thrown,
// unwinding nothing, and the screen's watch says memory short as its line.
// No handler may stand above it, not even noexcept: unwinding to one runs
// destructors that wait without end, such as that of Qt's connection to the
// display for its reader thread.
int start(int argc, char **argv)
{
    ui::ScreenWatch screen(ui::screenWait());
    ui::SessionBusCheck bus;
    ui::FontsAhead fonts;
    ui::Application application(argc, argv);
    screen.answered();
    return run(application, screen, bus, fonts);
}

int run(QApplication &application, ui::ScreenWatch &screen, ui::SessionBusCheck &bus, ui::FontsAhead &fonts)
{
    // The program ends only by its own ways out; hiding the login window when
    // the main menu appears must not end it.
    application.setQuitOnLastWindowClosed(false);
    // Rewrites cut short by a crash leave their new file in the program folder,
    // which users copy as their backup.
    records::removeLeftoverRewrites(ui::programFolder());
    // Qt's accessibility asks the buses while the first window is made and
    // shown: a silent one is kept away before then. Their wait is not the
    // display's silence.
    const QByteArray displayBus = ui::accessibilityBusOfDisplay();
    screen.setWaitingElsewhere(true);
    bus.settle(displayBus);
    screen.setWaitingElsewhere(false);
    screen.askOnSilence(bus);
    // The windows draw text as they are made: the font configuration of the
    // start's own is current before Qt asks for one.
    fonts.finish();
    const Shell shell;
    shell.frmPassword->show();
    screen.endWhenShown(*shell.frmPassword);
    return application.exec();
}

} // namespace app
