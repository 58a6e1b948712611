/*
 * Keeps one process-wide picker factory; createWaiterPicker builds through it, or returns null
 * until one is set.
 */
#include "tables/WaiterPicker.h"

namespace {

WaiterPickerFactory g_factory = nullptr;

} // namespace

void setWaiterPickerFactory(WaiterPickerFactory factory) { g_factory = factory; }

QDialog *createWaiterPicker(QWidget *owner, WaiterChoice choice)
{
    return g_factory ? g_factory(owner, std::move(choice)) : nullptr;
}
