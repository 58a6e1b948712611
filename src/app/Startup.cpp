#include "app/Startup.h"

#include "app/Shell.h"
#include "app/TfrmPassword.h"
#include "records/WholeFile.h"
#include "ui/World.h"

#include <QApplication>

namespace app {

int run(QApplication &application)
{
    // The program ends only by its own ways out; hiding the login window when
    // the main menu appears must not end it.
    application.setQuitOnLastWindowClosed(false);
    // Rewrites cut short by a crash leave their new file in the program folder,
    // which users copy as their backup.
    records::removeLeftoverRewrites(ui::programFolder());
    const Shell shell;
    shell.frmPassword->show();
    return application.exec();
}

} // namespace app
