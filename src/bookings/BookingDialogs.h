#pragma once
// The booking dialogs of both services. The entry dialog books a free table
// ("Salva prenotazione"); the change dialog changes ("Modifica prenotazione")
// or cancels ("Annulla prenotazione") a booked one. Each is made for one table
// of the day sheet's open day and takes the table number, the date, the year
// file and the day's record number from the sheet when it is made (its
// controls show them). Both share one shape and one way of writing: under the
// year file's lock, the day's record as the file holds it now, with only this
// table's entry changed; the day sheet is updated from what was written, never
// before, and after a failure shows the day as the file holds it.

#include "bookings/BookingDay.h"
#include "core/BookingYearFile.h"
#include "core/MealService.h"
#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class Picture;
}

class BookingDialog : public ui::Dialog {
    Q_OBJECT
public:
    MealService service() const { return m_service; }
    int table() const { return m_table; }

    QLineEdit *txtNumTavolo;
    QLineEdit *txtData;
    QLineEdit *txtOra;
    QLineEdit *txtTotPersone;
    QLineEdit *txtCliente;
    QLineEdit *txtTelCel;
    QLineEdit *txtMenu;
    QLineEdit *txtNote;
    QLineEdit *txtStato;
    QLabel *lblFile;
    QLabel *lblPosizione;
    QLabel *titTitolo;
    QLabel *lblInfo;
    ui::Picture *infTavolo;
    ui::Picture *icoTavolo;
    ui::Picture *icoServizio; // icoPranzo / icoCena

    void infTavoloClick();

protected:
    enum class Kind { Entry, Change };
    BookingDialog(MealService service, Kind kind, const QString &name, const QString &caption, QWidget *owner,
                  BookingDay &day, int table);
    // Opens (creating when missing) the year file and closes it again, so that
    // an archive that cannot be reached is reported before the user types.
    void FormShow() override;
    // The required fields; false (with the warning and the focus) when one is empty.
    bool requiredFilled();
    // Runs one action on the year file and shows the result on the sheet.
    // True when the record is on the disk.
    bool runAction(bookings::BookingAction action);
    // The Return chain of the nine fields, ending on `last`.
    void finishFields(QWidget *last);
    // Whether the day has a record to change; otherwise the warning.
    bool recordKnown();

private:
    MealService m_service;
    BookingDay &m_day; // the open day the dialog changes
    int m_table;       // 1..100
    QString m_date;
    QString m_yearFile;
    int m_recordNumber;
    bookings::TableBooking m_shown; // the table's entry on the sheet when the dialog opened
};

class BookingEntryDialog : public BookingDialog {
    Q_OBJECT
public:
    QPushButton *btnAnnulla;  // "Chiudi senza salvare"
    QPushButton *btnConferma; // "Salva prenotazione"

    void btnAnnullaClick();
    void btnConfermaClick();

protected:
    BookingEntryDialog(MealService service, const QString &name, QWidget *owner, BookingDay &day, int table);
};

class BookingChangeDialog : public BookingDialog {
    Q_OBJECT
public:
    QPushButton *btnChiudi;   // "Chiudi"
    QPushButton *btnAnnulla;  // "Annulla prenotazione"
    QPushButton *btnConferma; // "Modifica prenotazione"

    void btnChiudiClick();
    void btnAnnullaClick();
    void btnConfermaClick();

protected:
    BookingChangeDialog(MealService service, const QString &name, QWidget *owner, BookingDay &day, int table);
};

class TfrmPrenotaPranzo : public BookingEntryDialog {
    Q_OBJECT
public:
    TfrmPrenotaPranzo(QWidget *owner, BookingDay &day, int table);
};
class TfrmPrenotaCena : public BookingEntryDialog {
    Q_OBJECT
public:
    TfrmPrenotaCena(QWidget *owner, BookingDay &day, int table);
};
class TfrmAnnullaPranzo : public BookingChangeDialog {
    Q_OBJECT
public:
    TfrmAnnullaPranzo(QWidget *owner, BookingDay &day, int table);
};
class TfrmAnnullaCena : public BookingChangeDialog {
    Q_OBJECT
public:
    TfrmAnnullaCena(QWidget *owner, BookingDay &day, int table);
};

// The dialogs of a service for table `table` (1..100) of `day`, the open day
// they change (the day sheet, their owner).
BookingEntryDialog *makeEntryDialog(MealService service, QWidget *owner, BookingDay &day, int table);
BookingChangeDialog *makeChangeDialog(MealService service, QWidget *owner, BookingDay &day, int table);

// The warning of a new booking refused because another workstation booked the table.
extern const QString kTakenElsewhere;
// The warning of a change or cancellation refused because another workstation
// changed the table's booking since the sheet showed it.
extern const QString kChangedElsewhere;
