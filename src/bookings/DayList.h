#pragma once
// The day list: the open day of a day sheet as a grid of 100 rows, one a
// table, exported to "Prenotazioni_Pranzo.xls" or "Prenotazioni_Cena.xls".
// It reads only the sheet's values in memory, never the year file.

#include "core/MealService.h"
#include "ui/GridWindow.h"

class DayList : public GridWindow {
    Q_OBJECT
public:
    MealService service() const { return m_service; }

protected:
    DayList(MealService service, QWidget *owner);
    void fill() override;

private:
    MealService m_service;
};

class TfrmExpPranzi : public DayList {
    Q_OBJECT
public:
    explicit TfrmExpPranzi(QWidget *owner);
};

class TfrmExpCene : public DayList {
    Q_OBJECT
public:
    explicit TfrmExpCene(QWidget *owner);
};

DayList *makeDayList(MealService service, QWidget *owner);
