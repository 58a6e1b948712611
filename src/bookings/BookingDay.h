#pragma once
// What the booking dialogs and the day list need of the open day: the day as
// the sheet holds it, and the sheet brought up to what the year file holds.
// The day sheet gives itself to the windows it opens, so none of them looks
// for it, and none of them knows the sheet's own controls.

#include "core/BookingYearFile.h"

#include <QString>

class BookingDay {
public:
    virtual ~BookingDay() = default;
    // The day as the sheet holds it: its date and its 800 values, trimmed.
    virtual const bookings::DayBookings &day() const = 0;
    // The path of the day's year file.
    virtual QString yearFile() const = 0;
    // The day's record in the year file (1-based), 0 when it has none yet.
    virtual int recordNumber() const = 0;
    // Shows a day as the year file holds it (recordNumber 0: the day has no record).
    virtual void showDay(const bookings::DayBookings &day, int recordNumber) = 0;
    // Shows the open day as its year file holds it now. Throws records::FileError.
    virtual void reloadDay() = 0;
};
