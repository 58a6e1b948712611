#pragma once
// The staff search: its filters and its list line.

#include "core/StaffCard.h"
#include "ui/ListDialog.h"

#include <QList>
#include <QString>

namespace staff {

// The ten filters in the order of their Return cycle: edit, caption, field.
QList<ui::ListFilter> staffSearchFilters();

// Surname, blank and name in 28 characters, then "  C.F. ", the tax code in
// 16, "  Mans. ", the duty in 24, "  Tel. ", the contact in 14, "  Note: "
// and the notes.
QString StaffListLine(const StaffCard &card);

} // namespace staff
