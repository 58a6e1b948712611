#include "app/Startup.h"

#include "app/Globals.h"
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
#include "tables/WaiterPicker.h"

#include "records/WholeFile.h"
#include "ui/Navigation.h"
#include "ui/Receivers.h"
#include "ui/World.h"

#include <QApplication>
#include <QLabel>

TfrmPassword *frmPassword = nullptr;
TfrmAvvio *frmAvvio = nullptr;
TfrmCambiaPassword *frmCambiaPassword = nullptr;
TfrmIstruttori *frmIstruttori = nullptr;
TfrmFornitori *frmFornitori = nullptr;

namespace app {

void endProgram() { ui::world().endProgram(); }

QDialog *waiterPicker(QWidget *owner)
{
    auto *picker = new TfrmTrovaIstruttori(owner);
    picker->lblMemory->setText(ui::kTavoli);
    return picker;
}

void createWindows()
{
    frmPassword = new TfrmPassword;
    frmAvvio = new TfrmAvvio;
    ui::setMainMenu(frmAvvio);
    frmCambiaPassword = new TfrmCambiaPassword;
    frmTavoli = new TfrmTavoli;
    // The table register picks its waiters with the staff search.
    setWaiterPickerFactory(&waiterPicker);
    frmPranzi = new TfrmPranzi;
    frmMenuPranzi = new TfrmMenuPranzi;
    frmMenuCene = new TfrmMenuCene;
    frmCene = new TfrmCene;
    frmMenuPranzi->setDaySheet(frmPranzi);
    frmMenuCene->setDaySheet(frmCene);
    frmIstruttori = new TfrmIstruttori;
    frmFornitori = new TfrmFornitori;
    frmMenuPreventivi = new TfrmMenuPreventivi;
    frmPrescrizioni = new TfrmPrescrizioni;
}

void destroyWindows()
{
    // In reverse order of creation, each global cleared as its window goes.
    auto drop = [](auto *&window) {
        delete window;
        window = nullptr;
    };
    drop(frmPrescrizioni);
    drop(frmMenuPreventivi);
    drop(frmFornitori);
    drop(frmIstruttori);
    drop(frmCene);
    drop(frmMenuCene);
    drop(frmMenuPranzi);
    drop(frmPranzi);
    drop(frmTavoli);
    drop(frmCambiaPassword);
    drop(frmAvvio);
    drop(frmPassword);
}

int run(QApplication &application)
{
    // The program ends only by its own ways out; hiding the login window when
    // the main menu appears must not end it.
    application.setQuitOnLastWindowClosed(false);
    // Rewrites cut short by a crash leave their new file in the program folder,
    // which users copy as their backup.
    records::removeLeftoverRewrites(ui::programFolder());
    createWindows();
    frmPassword->show();
    const int result = application.exec();
    destroyWindows();
    return result;
}

} // namespace app
