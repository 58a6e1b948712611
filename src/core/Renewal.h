#pragma once
// Contracts due for renewal: a card is due when its next expiry, brought
// forward by its days of notice, is today or earlier.

#include "core/StaffCard.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace staff {

enum class Renewal {
    Due,
    NotDue,
    Unreadable, // the expiry is no date or the notice no whole number
};

// Scadenza read as a date "dd/mm/yyyy", Preavviso as a whole number of days:
// due when the expiry minus the notice is not later than `today`.
Renewal renewalOf(const StaffCard &card, const QDate &today);

// Surname, blank and name in 30 characters, then "  Tel. ", the contact in
// 12, "  Scad. ", the expiry in 10, "  Tot. € ", the total pay in 12,
// "  Rata: € ", the instalment in 12, "  Tipo: " and the kind of contract.
QString RenewalListLine(const StaffCard &card);

// The one message the list shows after filling when it skipped the records
// `unreadable` (by number); "" when it skipped none.
QString renewalNotice(const QVector<qint64> &unreadable);

} // namespace staff
