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
#include "tables/WaiterPicker.h"
#include "ui/Navigation.h"
#include "ui/Receivers.h"

#include <QLabel>

namespace app {

QDialog *waiterPicker(QWidget *owner)
{
    auto *picker = new TfrmTrovaIstruttori(owner);
    picker->lblMemory->setText(ui::kTavoli);
    return picker;
}

Shell::Shell()
{
    m_password = std::make_unique<TfrmPassword>();
    m_avvio = std::make_unique<TfrmAvvio>();
    // Every workspace and chooser returns to the main menu when it closes.
    ui::setMainMenu(m_avvio.get());
    m_cambiaPassword = std::make_unique<TfrmCambiaPassword>(m_password.get());
    m_password->setWindows(m_avvio.get(), m_cambiaPassword.get());
    m_tavoli = std::make_unique<TfrmTavoli>();
    // The table register picks its waiters with the staff search.
    setWaiterPickerFactory(&waiterPicker);
    m_pranzi = std::make_unique<TfrmPranzi>();
    m_menuPranzi = std::make_unique<TfrmMenuPranzi>();
    m_menuPranzi->setDaySheet(m_pranzi.get());
    m_menuCene = std::make_unique<TfrmMenuCene>();
    m_cene = std::make_unique<TfrmCene>();
    m_menuCene->setDaySheet(m_cene.get());
    m_istruttori = std::make_unique<TfrmIstruttori>();
    m_fornitori = std::make_unique<TfrmFornitori>();
    m_menuPreventivi = std::make_unique<TfrmMenuPreventivi>();
    m_prescrizioni = std::make_unique<TfrmPrescrizioni>();
    m_menuPreventivi->setEditor(m_prescrizioni.get());
    m_avvio->setTiles({.clienti = m_fornitori.get(),
                       .personale = m_istruttori.get(),
                       .tavoli = m_tavoli.get(),
                       .pranzo = m_menuPranzi.get(),
                       .cena = m_menuCene.get(),
                       .preventivi = m_menuPreventivi.get()});
}

Shell::~Shell() { setWaiterPickerFactory(nullptr); }

} // namespace app
