#pragma once
// The day list: the open day of a day sheet as a grid of 100 rows, one a
// table, exported to "Prenotazioni_Pranzo.xls" or "Prenotazioni_Cena.xls".
// It reads only the sheet's values in memory, never the year file.

#include "bookings/BookingDay.h"
#include "core/MealService.h"
#include "ui/GridWindow.h"

class DayList : public GridWindow {
    Q_OBJECT
public:
    MealService service() const { return m_service; }

protected:
    DayList(MealService service, QWidget *owner, const BookingDay &day);
    void fill() override;

private:
    MealService m_service;
    const BookingDay &m_day;
};

class TfrmExpPranzi : public DayList {
    Q_OBJECT
public:
    TfrmExpPranzi(QWidget *owner, const BookingDay &day);
};

class TfrmExpCene : public DayList {
    Q_OBJECT
public:
    TfrmExpCene(QWidget *owner, const BookingDay &day);
};

// The list of `day`, the open day of its owner, the day sheet.
DayList *makeDayList(MealService service, QWidget *owner, const BookingDay &day);
