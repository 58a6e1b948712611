#pragma once
// The date chooser between the main menu and a day sheet: one window for
// both services. Its hidden lblMemory holds the word that decides, when it
// closes, whether the main menu ("avvio") or the day sheet comes next.

#include "bookings/MealService.h"
#include "ui/Form.h"

class QCalendarWidget;
class QLabel;
class QPushButton;
namespace ui {
class Picture;
}

class DateChooser : public ui::Form {
    Q_OBJECT
public:
    DateChooser(MealService service, QWidget *parent);
    MealService service() const { return m_service; }
    // The day the sheet opens: the calendar's selected date.
    QDate selectedDate() const;

    QLabel *lblInfo;
    QCalendarWidget *calAppuntamenti;
    QPushButton *btnApriPreventivi;
    ui::Picture *imgGuida;
    ui::Picture *imgEsci;
    QLabel *lblMemory;
    ui::Picture *imgTitolo;
    ui::Picture *imgLogo01;
    ui::Picture *imgLogo02;
    ui::Picture *icoLeft;  // icoCuoco / icoCameriere
    ui::Picture *icoRight; // icoCuoca / icoCameriera

    void btnApriPreventiviClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    MealService m_service;
};

class TfrmMenuPranzi : public DateChooser {
    Q_OBJECT
public:
    explicit TfrmMenuPranzi(QWidget *parent = nullptr);
};

class TfrmMenuCene : public DateChooser {
    Q_OBJECT
public:
    explicit TfrmMenuCene(QWidget *parent = nullptr);
};

// The chooser of a service (frmMenuPranzi or frmMenuCene).
DateChooser *chooserOf(MealService service);
