/*
 * Builds the program's twelve windows and connects each to the ones it works with, so that no
 * window has to look another up. The members are made in the order they are declared in the class.
 * The password-change window is handed the login window, which already exists at that point
 * because it is declared first. After that, the body gives the login window, the main menu and the
 * three choosers the windows they open.
 */
#include "app/Shell.h"

#include "app/TfrmAvvio.h"
#include "app/TfrmPassword.h"
#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"
#include "customers/TfrmFornitori.h"
#include "quotes/TfrmMenuPreventivi.h"
#include "quotes/TfrmPrescrizioni.h"
#include "staff/TfrmIstruttori.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "tables/TfrmTavoli.h"
#include "ui/Navigation.h"

namespace app {

// The picker is parented to `owner`, so Qt destroys it with that window. `choice` is moved into
// the staff search that hands on the person chosen.
QDialog *waiterPicker(QWidget *owner, WaiterChoice choice) { return new TfrmTrovaIstruttori(std::move(choice), owner); }

Shell::Shell()
    : frmPassword(std::make_unique<TfrmPassword>()), frmAvvio(std::make_unique<TfrmAvvio>()),
      frmCambiaPassword(std::make_unique<TfrmCambiaPassword>(frmPassword.get())),
      frmTavoli(std::make_unique<TfrmTavoli>()), frmPranzi(std::make_unique<TfrmPranzi>()),
      frmMenuPranzi(std::make_unique<TfrmMenuPranzi>()), frmMenuCene(std::make_unique<TfrmMenuCene>()),
      frmCene(std::make_unique<TfrmCene>()), frmIstruttori(std::make_unique<TfrmIstruttori>()),
      frmFornitori(std::make_unique<TfrmFornitori>()), frmMenuPreventivi(std::make_unique<TfrmMenuPreventivi>()),
      frmPrescrizioni(std::make_unique<TfrmPrescrizioni>())
{
    // The login window leads either to the main menu or to the password change.
    frmPassword->setWindows(frmAvvio.get(), frmCambiaPassword.get());
    // Every workspace and chooser returns to the main menu when it closes.
    ui::setMainMenu(frmAvvio.get());
    frmAvvio->setTiles({.clienti = frmFornitori.get(),
                        .personale = frmIstruttori.get(),
                        .tavoli = frmTavoli.get(),
                        .pranzo = frmMenuPranzi.get(),
                        .cena = frmMenuCene.get(),
                        .preventivi = frmMenuPreventivi.get()});
    // The table register picks its waiters with the staff search.
    frmTavoli->setWaiterPicker(&waiterPicker);
    // Each chooser gets the sheet it opens: lunches, dinners and the quote editor.
    frmMenuPranzi->setDaySheet(frmPranzi.get());
    frmMenuCene->setDaySheet(frmCene.get());
    frmMenuPreventivi->setEditor(frmPrescrizioni.get());
}

// Defined here, where every window type is complete, as the unique_ptr members require to delete
// them.
Shell::~Shell() = default;

} // namespace app
