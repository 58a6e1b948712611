#pragma once
// The booking dialogs of both services. The entry dialog books a free table
// ("Salva prenotazione"); the change dialog changes ("Modifica prenotazione")
// or cancels ("Annulla prenotazione") a booked one. Both share one shape and
// one way of writing: under the year file's lock, the day's record as the
// file holds it now, with only this table's entry changed; the day sheet is
// updated from what was written, never before, and after a failure shows the
// day as the file holds it.

#include "bookings/BookingDay.h"
#include "core/BookingYearFile.h"
#include "core/MealService.h"
#include "ui/Form.h"

#include <optional>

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
                  BookingDay &day);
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

private:
    MealService m_service;
    BookingDay &m_day;                             // the open day the dialog changes
    std::optional<bookings::TableBooking> m_shown; // table N's entry on the sheet when the dialog opened
};

class BookingEntryDialog : public BookingDialog {
    Q_OBJECT
public:
    QPushButton *btnAnnulla;  // "Chiudi senza salvare"
    QPushButton *btnConferma; // "Salva prenotazione"

    void btnAnnullaClick();
    void btnConfermaClick();

protected:
    BookingEntryDialog(MealService service, const QString &name, QWidget *owner, BookingDay &day);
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
    BookingChangeDialog(MealService service, const QString &name, QWidget *owner, BookingDay &day);

private:
    bool positionKnown();
};

class TfrmPrenotaPranzo : public BookingEntryDialog {
    Q_OBJECT
public:
    TfrmPrenotaPranzo(QWidget *owner, BookingDay &day);
};
class TfrmPrenotaCena : public BookingEntryDialog {
    Q_OBJECT
public:
    TfrmPrenotaCena(QWidget *owner, BookingDay &day);
};
class TfrmAnnullaPranzo : public BookingChangeDialog {
    Q_OBJECT
public:
    TfrmAnnullaPranzo(QWidget *owner, BookingDay &day);
};
class TfrmAnnullaCena : public BookingChangeDialog {
    Q_OBJECT
public:
    TfrmAnnullaCena(QWidget *owner, BookingDay &day);
};

// The dialogs of a service over `day`, the open day they change (the day sheet, their owner).
BookingEntryDialog *makeEntryDialog(MealService service, QWidget *owner, BookingDay &day);
BookingChangeDialog *makeChangeDialog(MealService service, QWidget *owner, BookingDay &day);

// The warning of a new booking refused because another workstation booked the table.
extern const QString kTakenElsewhere;
// The warning of a change or cancellation refused because another workstation
// changed the table's booking since the sheet showed it.
extern const QString kChangedElsewhere;
