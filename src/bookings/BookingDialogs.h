#pragma once
// The booking dialogs of both services. The entry dialog books a free table
// ("Salva prenotazione"); the change dialog changes ("Modifica prenotazione")
// or cancels ("Annulla prenotazione") a booked one. Both share one shape and
// one way of writing: under the year file's lock, the day's record as the
// file holds it now, with only this table's entry changed; the day sheet is
// updated from what was written, never before, and after a failure shows the
// day as the file holds it.

#include "core/BookingYearFile.h"
#include "core/MealService.h"
#include "ui/Form.h"

#include <optional>

class DaySheet;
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
    // The day sheet of the dialog's service, whose model the dialog changes.
    DaySheet *sheet() const;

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
    BookingDialog(MealService service, Kind kind, const QString &name, const QString &caption, QWidget *owner);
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
    BookingEntryDialog(MealService service, const QString &name, QWidget *owner);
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
    BookingChangeDialog(MealService service, const QString &name, QWidget *owner);

private:
    bool positionKnown();
};

class TfrmPrenotaPranzo : public BookingEntryDialog {
    Q_OBJECT
public:
    explicit TfrmPrenotaPranzo(QWidget *owner);
};
class TfrmPrenotaCena : public BookingEntryDialog {
    Q_OBJECT
public:
    explicit TfrmPrenotaCena(QWidget *owner);
};
class TfrmAnnullaPranzo : public BookingChangeDialog {
    Q_OBJECT
public:
    explicit TfrmAnnullaPranzo(QWidget *owner);
};
class TfrmAnnullaCena : public BookingChangeDialog {
    Q_OBJECT
public:
    explicit TfrmAnnullaCena(QWidget *owner);
};

BookingEntryDialog *makeEntryDialog(MealService service, QWidget *owner);
BookingChangeDialog *makeChangeDialog(MealService service, QWidget *owner);

// The warning of a new booking refused because another workstation booked the table.
extern const QString kTakenElsewhere;
// The warning of a change or cancellation refused because another workstation
// changed the table's booking since the sheet showed it.
extern const QString kChangedElsewhere;
