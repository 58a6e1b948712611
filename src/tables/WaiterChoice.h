#pragma once
// The two types by which the table register is handed its waiter picker (the
// staff register's search, opened from the icon `impCameriere`): the shell
// makes the picker, since the staff register stands above the table register
// and cannot be named from it.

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
