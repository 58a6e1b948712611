#pragma once
// The waiter picker the table register opens from its icon `impCameriere`:
// the staff register's search, which the shell installs here at start-up
// (the staff register stands above the table register and cannot be named
// from it). The picker writes its result through ui::WaiterReceiver.

class QDialog;
class QWidget;

// Creates the picker owned by `owner`, already told (its caller is
// "tavoli") to hand its choice to the table register; the caller shows it
// modally and destroys it.
using WaiterPickerFactory = QDialog *(*)(QWidget *owner);

// Installs the picker; nullptr removes it.
void setWaiterPickerFactory(WaiterPickerFactory factory);
// A new picker owned by `owner`, or nullptr while none is installed.
QDialog *createWaiterPicker(QWidget *owner);
