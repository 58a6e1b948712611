#pragma once
// The waiter picker the table register opens from its icon `impCameriere`:
// the staff register's search installs its own dialog here; until then a
// stand-in that writes nothing is shown.

class QDialog;
class QWidget;

// Creates the picker owned by `owner`; the caller writes "tavoli" into its
// hidden label `lblMemory`, shows it modally and destroys it.
using WaiterPickerFactory = QDialog *(*)(QWidget *owner);

// Installs the picker; nullptr restores the stand-in.
void setWaiterPickerFactory(WaiterPickerFactory factory);
QDialog *createWaiterPicker(QWidget *owner);
