#pragma once
// The twelve long-lived windows, created at start-up in this order and kept
// until the program ends.

class QDialog;
class QWidget;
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

extern TfrmPassword *frmPassword;
extern TfrmAvvio *frmAvvio;
extern TfrmCambiaPassword *frmCambiaPassword;
extern TfrmTavoli *frmTavoli;
extern TfrmPranzi *frmPranzi;
extern TfrmMenuPranzi *frmMenuPranzi;
extern TfrmMenuCene *frmMenuCene;
extern TfrmCene *frmCene;
extern TfrmIstruttori *frmIstruttori;
extern TfrmFornitori *frmFornitori;
extern TfrmMenuPreventivi *frmMenuPreventivi;
extern TfrmPrescrizioni *frmPrescrizioni;

namespace app {

// Creates the twelve windows in order (tests call it too); destroyWindows() ends them.
void createWindows();
void destroyWindows();
// The table register's waiter picker: the staff search, owned by `owner`,
// told to hand its choice to the table register.
QDialog *waiterPicker(QWidget *owner);

} // namespace app

namespace app {
// Ends the program at once: the event loop is told to stop; nothing is asked or saved.
void endProgram();
} // namespace app
