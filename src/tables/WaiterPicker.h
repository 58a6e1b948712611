#pragma once
// The waiter picker the table register opens from its icon `impCameriere`:
// the staff register's search, which the shell hands to the register when it
// makes it (the staff register stands above the table register and cannot be
// named from it).

#include "core/StaffCard.h"

#include <functional>

class QDialog;
class QWidget;

// What the picker does with the person chosen: the table register fills the
// waiter fields of the card on screen.
using WaiterChoice = std::function<void(const staff::StaffCard &card)>;

// Creates the picker owned by `owner`, handing the chosen person to
// `choice`; the caller shows it modally and destroys it.
using WaiterPickerFactory = QDialog *(*)(QWidget *owner, WaiterChoice choice);
