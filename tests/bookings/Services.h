#pragma once
// The long-lived windows of a service, as the shell made them.

#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"

inline DaySheet *sheetOf(MealService service)
{
    return service == MealService::Lunch ? static_cast<DaySheet *>(frmPranzi) : frmCene;
}

inline DateChooser *chooserOf(MealService service)
{
    return service == MealService::Lunch ? static_cast<DateChooser *>(frmMenuPranzi) : frmMenuCene;
}
