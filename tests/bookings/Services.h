#pragma once
// The program's windows as the shell made them, with those of a meal service at hand.

#include "support/ProgramTest.h"

class ServiceTest : public ProgramTest {
protected:
    DaySheet *sheetOf(MealService service) const
    {
        return service == MealService::Lunch ? static_cast<DaySheet *>(frmPranzi) : frmCene;
    }
    DateChooser *chooserOf(MealService service) const
    {
        return service == MealService::Lunch ? static_cast<DateChooser *>(frmMenuPranzi) : frmMenuCene;
    }
};
