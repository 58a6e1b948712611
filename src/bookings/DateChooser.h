#pragma once
// The date chooser between the main menu and a day sheet: one window for
// both services. When it closes, the main menu comes next, or the day sheet
// once the user has asked for it; its hidden lblMemory shows which by its
// word ("avvio", or the service's).

#include "bookings/DaySheet.h"
#include "core/MealService.h"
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
    // The day sheet the chooser opens (the shell pairs them at start-up).
    void setDaySheet(DaySheet *sheet) { m_sheet = sheet; }

    QLabel *lblInfo = nullptr;
    QCalendarWidget *calAppuntamenti = nullptr;
    QPushButton *btnApriPreventivi = nullptr;
    ui::Picture *imgGuida = nullptr;
    ui::Picture *imgEsci = nullptr;
    QLabel *lblMemory = nullptr;
    ui::Picture *imgTitolo = nullptr;
    ui::Picture *imgLogo01 = nullptr;
    ui::Picture *imgLogo02 = nullptr;
    ui::Picture *icoLeft = nullptr;  // icoCuoco / icoCameriere
    ui::Picture *icoRight = nullptr; // icoCuoca / icoCameriera

    void btnApriPreventiviClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    // The calendar and pictures are made when the chooser is first shown.
    void build() override;
    void FormShow() override;
    void FormClose() override;

private:
    MealService m_service;
    DaySheet *m_sheet = nullptr;
    bool m_openSheet = false; // the sheet, not the main menu, comes next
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
