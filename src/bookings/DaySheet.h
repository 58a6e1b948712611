#pragma once
// The day sheet: the 100 tables of one day of a meal service as green (free)
// or red (booked) icons, and the in-memory model of that day: the eight values
// of every table, the date, the year file's path and the day's record number,
// which the booking dialogs and the day list work on. Hidden fields show them.
// One window for both services: TfrmPranzi (lunch) and TfrmCene (dinner).

#include "bookings/BookingDay.h"
#include "core/BookingYearFile.h"
#include "core/MealService.h"
#include "ui/Form.h"

#include <QDate>
#include <array>

class QLabel;
class QLineEdit;
namespace ui {
class Picture;
}

class DaySheet : public ui::Form, public BookingDay {
    Q_OBJECT
public:
    DaySheet(MealService service, QWidget *parent);
    MealService service() const { return m_service; }

    // The hidden fields that show table N (1..100), and its pair of icons.
    struct Table {
        std::array<QLineEdit *, 8> fields; // NumTavolo, Ora, Cliente, TotPersone, TelCel, Menu, Stato, Note
        QLineEdit *txtNumTavolo() const { return fields[0]; }
        QLineEdit *txtOra() const { return fields[1]; }
        QLineEdit *txtCliente() const { return fields[2]; }
        QLineEdit *txtTotPersone() const { return fields[3]; }
        QLineEdit *txtTelCel() const { return fields[4]; }
        QLineEdit *txtMenu() const { return fields[5]; }
        QLineEdit *txtStato() const { return fields[6]; }
        QLineEdit *txtNote() const { return fields[7]; }
        ui::Picture *picLibero = nullptr;
        ui::Picture *picPrenotato = nullptr;
    };
    Table &table(int n) { return m_tables[n - 1]; }
    const Table &table(int n) const { return m_tables[n - 1]; }

    QWidget *panCampi = nullptr;
    QLineEdit *txtData = nullptr;
    QLabel *lblFile = nullptr;
    QLabel *lblPosizione = nullptr;
    QLabel *titData = nullptr;
    QLabel *lblInfo01 = nullptr;
    QLabel *lblInfo02 = nullptr;
    QLabel *panInfo = nullptr;
    ui::Picture *icoCuoco = nullptr;
    ui::Picture *cmdRiepilogo = nullptr;
    ui::Picture *cmdEsci = nullptr;

    // The day the sheet opens at its next showing (the date chooser's choice).
    void setDay(const QDate &day) { m_day = day; }

    // BookingDay: the day as the sheet holds it, its year file and record, and
    // the sheet showing a day as the year file holds it: every value and icon,
    // the date and the record number. Reloading leaves the sheet unchanged
    // when the file cannot be read.
    const bookings::DayBookings &day() const override { return m_bookings; }
    QString yearFile() const override { return m_yearFile; }
    int recordNumber() const override { return m_recordNumber; }
    void showDay(const bookings::DayBookings &day, int recordNumber) override;
    void reloadDay() override;

    void picLiberoClick(int n);
    void picPrenotatoClick(int n);
    void cmdRiepilogoClick();
    void cmdEsciClick();

protected:
    // The 100 icons and the 800 values are made when the sheet is first shown.
    void build() override;
    void FormShow() override;
    void FormClose() override;

private:
    void subNuovoRecord();
    void setTable(int n, const bookings::TableBooking &entry);

    MealService m_service;
    QDate m_day; // the day of the next showing
    // The open day.
    QString m_yearFile;
    bookings::DayBookings m_bookings;
    int m_recordNumber = 0;
    std::array<Table, bookings::kTables> m_tables;
};

class TfrmPranzi : public DaySheet {
    Q_OBJECT
public:
    explicit TfrmPranzi(QWidget *parent = nullptr);
};

class TfrmCene : public DaySheet {
    Q_OBJECT
public:
    explicit TfrmCene(QWidget *parent = nullptr);
};
