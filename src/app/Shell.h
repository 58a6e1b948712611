#pragma once
// The program's twelve long-lived windows. The shell makes them in the order
// below, hands each the windows it works with, and ends them in reverse order
// when it goes; no window looks another up.

#include "tables/WaiterChoice.h"

#include <memory>

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmTavoli;
class TfrmPranzi;
class TfrmMenuPranzi;
class TfrmMenuCene;
class TfrmCene;
class TfrmIstruttori;
class TfrmFornitori;
class TfrmMenuPreventivi;
class TfrmPrescrizioni;
class QDialog;
class QWidget;

namespace app {

// The table register's waiter picker: the staff search, owned by `owner`,
// handing the person chosen to `choice`.
QDialog *waiterPicker(QWidget *owner, WaiterChoice choice);

class Shell {
public:
    // Makes the windows; none is shown.
    Shell();
    ~Shell();
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // In the order of creation (the members are ended in reverse); the login
    // window, made first, is the only one shown at start.
    const std::unique_ptr<TfrmPassword> frmPassword;
    const std::unique_ptr<TfrmAvvio> frmAvvio;
    const std::unique_ptr<TfrmCambiaPassword> frmCambiaPassword;
    const std::unique_ptr<TfrmTavoli> frmTavoli;
    const std::unique_ptr<TfrmPranzi> frmPranzi;
    const std::unique_ptr<TfrmMenuPranzi> frmMenuPranzi;
    const std::unique_ptr<TfrmMenuCene> frmMenuCene;
    const std::unique_ptr<TfrmCene> frmCene;
    const std::unique_ptr<TfrmIstruttori> frmIstruttori;
    const std::unique_ptr<TfrmFornitori> frmFornitori;
    const std::unique_ptr<TfrmMenuPreventivi> frmMenuPreventivi;
    const std::unique_ptr<TfrmPrescrizioni> frmPrescrizioni;
};

} // namespace app
