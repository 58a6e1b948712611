#pragma once
// The staff search: its filters and its list line; and the values it hands
// to a table card when it serves as the table register's waiter picker.

#include "staff/StaffCard.h"
#include "ui/ListDialog.h"

#include <QList>
#include <QMap>
#include <QString>

namespace staff {

// The ten filters in the order of their Return cycle: edit, caption, field.
QList<ui::ListFilter> staffSearchFilters();

// Surname, blank and name in 28 characters, then "  C.F. ", the tax code in
// 16, "  Mans. ", the duty in 24, "  Tel. ", the contact in 14, "  Note: "
// and the notes.
QString StaffListLine(const StaffCard &card);

// The waiter's values for a table card, by the table card's keys:
// "Cameriere" (surname, one blank, name), "Casa", "Cellulare", "Giorni",
// "Recapito", "Equipaggiamento"; each value trimmed and never cut.
QMap<QString, QString> waiterValues(const StaffCard &card);

} // namespace staff
