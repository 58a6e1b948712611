/*
 * Builds the booking dialogs of both meal services and writes their bookings to the open day's
 * year file. The BookingDialog constructor lays out the shared panel and copies the table number,
 * date, year file, record number and the table's shown entry from the BookingDay. For a change
 * dialog it also fills the fields from that entry. The entry and change dialogs add their own
 * buttons and then call finishFields. Each button click checks what it needs before calling
 * runAction, and accepts the dialog only when runAction returns true. runAction passes the typed
 * entry to applyAction inside archiveAction, then updates the sheet through the day's showDay or
 * reloadDay. The four named classes only fix the service and the object name, and the two factory
 * functions choose among them by service.
 */
#include "bookings/BookingDialogs.h"

#include "bookings/BookingPictures.h"
#include "bookings/MealValues.h"
#include "records/Text.h"
#include "tables/TableInformation.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace bookings;
using records::trimText;

// Defined outside the anonymous namespace, so the extern declaration in the header names this
// object. runAction shows it when applyAction reports TakenElsewhere.
const QString kTakenElsewhere =
    QStringLiteral("Attenzione: il tavolo è stato appena prenotato da un'altra postazione.");
const QString kChangedElsewhere =
    QStringLiteral("Attenzione: la prenotazione del tavolo è stata appena modificata da un'altra postazione.");

namespace {

// These messages are used only by the dialogs in this file.
const QString kNoPersons =
    QStringLiteral("Attenzione: per salvare la prenotazione è necessario indicare il numero totale delle persone.");
const QString kNoCustomer =
    QStringLiteral("Attenzione: per salvare la prenotazione è necessario indicare il nome del Cliente.");
const QString kUnexpected = QStringLiteral("Attenzione: si è verificato un errore imprevisto durante l'esecuzione del "
                                           "programma. Il file di archivio potrebbe essere danneggiato.");
// The two \r\n pairs put a blank line between the warning and the question.
const QString kAskCancel = QStringLiteral(
    "Attenzione: i dati cancellati non potranno essere recuperati.\r\n\r\nSi vuole proprio annullare la prenotazione?");

// Every edit is 22 pixels high, in bold 12-point Verdana. A non-empty colour becomes the text
// colour through a style sheet, and an empty one keeps the default. limit goes to
// ui::setTypingLimit, and each edit is marked with ui::setRecordField.
QLineEdit *makeEdit(const QString &name, QWidget *parent, int x, int y, int w, int limit, bool readOnly,
                    const QString &colour = QString(), bool centred = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, w, 22);
    edit->setFont(ui::font(QStringLiteral("Verdana"), 12, true));
    edit->setReadOnly(readOnly);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    if (!colour.isEmpty())
        edit->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    ui::setTypingLimit(edit, limit);
    ui::setRecordField(edit);
    return edit;
}

// All dialog buttons sit on one row at y 320 and are 30 pixels high; callers choose only x, width
// and text.
QPushButton *makeDialogButton(const QString &name, const QString &text, QWidget *parent, int x, int w)
{
    QPushButton *b = ui::makeButton(name, text, parent, x, 320, w, 30);
    b->setFont(QFont(QStringLiteral("Verdana")));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// m_shown is read from the sheet only for a table in 1..kTables, which keeps the index table - 1
// inside Prenotazioni. For example, table 1 reads Prenotazioni[0], while table 0 gets an empty
// TableBooking. The date, file, record number and entry are copied once here, so runAction
// compares against the sheet as it was when the dialog opened.
BookingDialog::BookingDialog(MealService service, Kind kind, const QString &name, const QString &caption,
                             QWidget *owner, BookingDay &day, int table)
    : ui::Dialog(name, caption, 648, 403, owner), m_service(service), m_day(day), m_table(table),
      m_date(day.day().Data), m_yearFile(day.yearFile()), m_recordNumber(day.recordNumber()),
      m_shown(table >= 1 && table <= kTables ? day.day().Prenotazioni[table - 1] : TableBooking{})
{
    ui::setFormatSettings();
    centreOnOwner();
    setGradient(Qt::white, QColor(0x83, 0x9C, 0xB4));
    ui::Panel *pan = makePanel(626, 374);
    const bool entry = kind == Kind::Entry;
    const bool lunch = service == MealService::Lunch;

    new ui::Shape(QStringLiteral("shpSfondo"), pan, 4, 4, 618, 365, QColor(0xA7, 0xC2, 0xD7), {}, Qt::white);
    new ui::Shape(QStringLiteral("bkgUtente"), pan, 8, 8, 75, 47, Qt::white);
    new ui::Shape(QStringLiteral("sfoUtente"), pan, 88, 8, 530, 25, QColor(0x2C, 0x43, 0x5B), {}, Qt::white);
    new ui::Shape(QStringLiteral("shpCampi"), pan, 8, 58, 610, 306, QColor(0xD6, 0xE2, 0xEE), {}, Qt::white);
    const MealServiceValues &v = mealValues(service);
    new ui::Shape(v.serviceBox, pan, 456, 72, 150, 86, Qt::white);

    icoTavolo = new ui::Picture(QStringLiteral("icoTavolo"), pan, 14, 12, 63, 40, pictures::laidTable(63, 40));
    // Lunch uses a 108x81 picture at x 478. Dinner uses a 131x80 picture centred in the 150-wide
    // service box: 456 + (150 - 131) / 2 = 456 + 9 = 465, with integer division.
    const int picW = lunch ? 108 : 131, picH = lunch ? 81 : 80;
    icoServizio = new ui::Picture(v.servicePicture, pan, lunch ? 478 : 456 + (150 - picW) / 2, 75, picW, picH,
                                  bookingPictures::serviceScene(service, picW, picH));

    titTitolo = ui::makeLabel(QStringLiteral("titTitolo"),
                              entry ? QStringLiteral("CONFERMA PRENOTAZIONE TAVOLO")
                                    : QStringLiteral("ANNULLA / MODIFICA PRENOTAZIONE TAVOLO"),
                              pan, 96, 12, QStringLiteral("Verdana"), 10, true);
    titTitolo->setStyleSheet(QStringLiteral("color: white;"));
    lblInfo = ui::makeLabel(
        QStringLiteral("lblInfo"),
        entry ? QStringLiteral("Premere il pulsante Salva per completare la registrazione della prenotazione.")
              : QStringLiteral("Servirsi dei pulsanti in basso per annullare o modificare la prenotazione."),
        pan, 88, 36, QStringLiteral("Verdana"), 9);
    lblInfo->setStyleSheet(entry ? QStringLiteral("color: #8B4513;") : QStringLiteral("color: #B8860B;"));

    // Captures the panel, so each call adds one 9-point Verdana label to it.
    auto label = [pan](const char *id, const char *text, int x, int y) {
        ui::makeLabel(QString::fromLatin1(id), QString::fromUtf8(text), pan, x, y, QStringLiteral("Verdana"), 9);
    };
    label("lblCampo01", "Tavolo n.", 20, 68);
    label("lblCampo07", "Prenotazione per giorno:", 254, 68);
    label("lblCampo08", "Ora arrivo (hh:mm):", 20, 116);
    label("lblCampo09", "Totale persone n.", 254, 116);
    label("lblCampo02", "Nome Cliente:", 20, 164);
    label("lblCampo03", "Tel. cellulare:", 456, 164);
    label("lblCampo04", "Menu richiesto:", 20, 212);
    label("lblCampo05", "Note:", 20, 260);
    label("lblCampo06", "Stato attuale:", 20, 308);

    const QString brown = QStringLiteral("#8B4513");
    // Table number, date and state are read-only and coloured. The typed fields have limits such
    // as 5 characters for the hh:mm arrival time and 3 for the number of persons.
    txtNumTavolo = makeEdit(QStringLiteral("txtNumTavolo"), pan, 20, 88, 154, 3, true, brown, true);
    txtData = makeEdit(QStringLiteral("txtData"), pan, 254, 88, 180, 10, true, brown, true);
    txtOra = makeEdit(QStringLiteral("txtOra"), pan, 22, 136, 180, 5, false, QString(), true);
    txtTotPersone = makeEdit(QStringLiteral("txtTotPersone"), pan, 254, 136, 180, 3, false, QString(), true);
    txtCliente = makeEdit(QStringLiteral("txtCliente"), pan, 20, 184, 414, 50, false);
    txtTelCel = makeEdit(QStringLiteral("txtTelCel"), pan, 456, 184, 150, 30, false);
    txtMenu = makeEdit(QStringLiteral("txtMenu"), pan, 20, 232, 586, 250, false);
    txtNote = makeEdit(QStringLiteral("txtNote"), pan, 20, 280, 586, 250, false);
    txtStato = makeEdit(QStringLiteral("txtStato"), pan, 20, 328, 180, 10, true,
                        entry ? QStringLiteral("#228B22") : QStringLiteral("#CC0000"), true);
    // An entry dialog starts as kLibero and a change dialog as kPrenotato. For a change dialog,
    // the shown entry's Stato then replaces this text below.
    txtStato->setText(entry ? kLibero : kPrenotato);
    // Only digits can be typed into the number of persons.
    ui::setKeyFilter(txtTotPersone, ui::KeyFilter::Digits);

    infTavolo = new ui::Picture(QStringLiteral("infTavolo"), pan, 178, 88, 22, 22, pictures::info(22, 22));
    infTavolo->setClickable(true);
    connect(infTavolo, &ui::Picture::clicked, this, &BookingDialog::infTavoloClick);

    // The hidden labels hold the year file path and the record number. lblPosizione is empty while
    // the day has no record (0) and is updated by runAction after a write.
    lblFile = ui::makeHiddenLabel(QStringLiteral("lblFile"), pan);
    lblFile->move(566, 76);
    lblPosizione = ui::makeHiddenLabel(QStringLiteral("lblPosizione"), pan);
    lblPosizione->setGeometry(486, 120, 108, 24);

    txtNumTavolo->setText(QString::number(m_table));
    txtData->setText(m_date);
    lblFile->setText(m_yearFile);
    lblPosizione->setText(m_recordNumber > 0 ? QString::number(m_recordNumber) : QString());
    // These are the same values runAction later passes to applyAction as the entry the dialog
    // showed.
    if (!entry) { // the booking as the sheet shows it
        txtOra->setText(m_shown["Ora"]);
        txtTotPersone->setText(m_shown["TotPersone"]);
        txtCliente->setText(m_shown["Cliente"]);
        txtTelCel->setText(m_shown["TelCel"]);
        txtMenu->setText(m_shown["Menu"]);
        txtNote->setText(m_shown["Note"]);
        txtStato->setText(m_shown["Stato"]);
    }
}

// Return moves through the fields top to bottom and ends on `last`. Both subclasses pass their
// btnAnnulla here.
void BookingDialog::finishFields(QWidget *last)
{
    ui::setReturnChain(
        {txtNumTavolo, txtData, txtOra, txtTotPersone, txtCliente, txtTelCel, txtMenu, txtNote, txtStato, last}, false);
    ui::enableButtonKeys(this);
}

// The file is opened and closed inside one lambda, so no handle stays open while the user types.
void BookingDialog::FormShow()
{
    ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [this] {
        records::RecordFile file(m_yearFile, kRecordSize);
        file.openOrCreate();
        file.close();
    });
}

void BookingDialog::infTavoloClick() { ShowTableInformation(this, QString::number(m_table)); }

// Persons is checked before the customer, so when both are empty only the persons warning appears
// and the focus goes there. Text that is only spaces counts as empty, because it is trimmed first.
bool BookingDialog::requiredFilled()
{
    if (trimText(txtTotPersone->text()).isEmpty()) {
        ui::warning(kNoPersons, this);
        txtTotPersone->setFocus();
        return false;
    }
    if (trimText(txtCliente->text()).isEmpty()) {
        ui::warning(kNoCustomer, this);
        txtCliente->setFocus();
        return false;
    }
    return true;
}

// Every typed value is trimmed, and the entry always carries kPrenotato as its state whatever the
// action. applyAction decides what happens to it for each action.
bool BookingDialog::runAction(BookingAction action)
{
    // A pointer, so the reload lambda below can capture it by value.
    BookingDay *day = &m_day;
    TableBooking entry;
    entry["NumTavolo"] = QString::number(m_table);
    entry["Ora"] = trimText(txtOra->text());
    entry["Cliente"] = trimText(txtCliente->text());
    entry["TotPersone"] = trimText(txtTotPersone->text());
    entry["TelCel"] = trimText(txtTelCel->text());
    entry["Menu"] = trimText(txtMenu->text());
    entry["Stato"] = kPrenotato;
    entry["Note"] = trimText(txtNote->text());
    // Keeps its default value unless the lambda finishes. It is read only when the action was
    // reached.
    ActionResult result;
    const ui::ActionOutcome reached = ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] {
        // The day is built from the sheet at this moment; the file's own
        // record of the day, when it has one, takes its place under the lock.
        // A change or cancellation is written only while the year file still
        // holds the entry as the dialog showed it.
        result = applyAction(m_yearFile, m_date, day->day(), m_table, action, entry, m_shown);
    });
    if (!reached) {
        // A failed write may be in the file all the same (its close failed, or
        // it could not be taken back): the sheet shows what the file holds;
        // when even that cannot be read, it stays as it was. A lock never had
        // wrote nothing, and waiting for it again would only keep the user
        // waiting.
        if (!reached.busy())
            ui::archiveAction(this, ui::FailurePolicy::Silent, [day] { day->reloadDay(); });
        return false;
    }
    switch (result.status) {
    // Updating m_recordNumber means a day that had no record (0) now carries the number just
    // written. A later recordKnown then passes, and the hidden label matches.
    case ActionResult::Written:
        day->showDay(result.day, result.recordNumber);
        m_recordNumber = result.recordNumber;
        lblPosizione->setText(QString::number(m_recordNumber));
        return true;
    case ActionResult::TakenElsewhere:
        // Show the day as the file holds it, with the other booking.
        day->showDay(result.day, result.recordNumber);
        ui::warning(kTakenElsewhere, this);
        return false;
    // The sheet shows the other workstation's version, and false keeps the dialog open over it.
    case ActionResult::ChangedElsewhere:
        day->showDay(result.day, result.recordNumber);
        ui::warning(kChangedElsewhere, this);
        return false;
    // The sheet is left unchanged here, since the result carries no day to show.
    case ActionResult::DayMissing:
        ui::warning(kUnexpected, this);
        return false;
    }
    // Reached only for a status outside the four cases above.
    return false;
}

// The Return chain ends on "Chiudi senza salvare", not on the save button.
BookingEntryDialog::BookingEntryDialog(MealService service, const QString &name, QWidget *owner, BookingDay &day,
                                       int table)
    : BookingDialog(service, Kind::Entry, name, QStringLiteral(" Conferma prenotazione tavolo"), owner, day, table)
{
    btnAnnulla =
        makeDialogButton(QStringLiteral("btnAnnulla"), QStringLiteral("Chiudi senza salvare"), panel(), 250, 169);
    btnConferma =
        makeDialogButton(QStringLiteral("btnConferma"), QStringLiteral("Salva prenotazione"), panel(), 437, 169);
    connect(btnAnnulla, &QPushButton::clicked, this, &BookingEntryDialog::btnAnnullaClick);
    connect(btnConferma, &QPushButton::clicked, this, &BookingEntryDialog::btnConfermaClick);
    finishFields(btnAnnulla);
}

void BookingEntryDialog::btnAnnullaClick() { reject(); }

// requiredFilled runs first, so an incomplete booking never reaches the file. The dialog closes
// only when the write succeeded.
void BookingEntryDialog::btnConfermaClick()
{
    if (requiredFilled() && runAction(BookingAction::Book))
        accept();
}

// Here too the Return chain ends on btnAnnulla, which in this dialog is "Annulla prenotazione".
BookingChangeDialog::BookingChangeDialog(MealService service, const QString &name, QWidget *owner, BookingDay &day,
                                         int table)
    : BookingDialog(service, Kind::Change, name, QStringLiteral(" Annulla / Modifica prenotazione tavolo"), owner, day,
                    table)
{
    btnChiudi = makeDialogButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), panel(), 214, 110);
    btnAnnulla =
        makeDialogButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla prenotazione"), panel(), 332, 136);
    btnConferma =
        makeDialogButton(QStringLiteral("btnConferma"), QStringLiteral("Modifica prenotazione"), panel(), 476, 140);
    connect(btnChiudi, &QPushButton::clicked, this, &BookingChangeDialog::btnChiudiClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &BookingChangeDialog::btnAnnullaClick);
    connect(btnConferma, &QPushButton::clicked, this, &BookingChangeDialog::btnConfermaClick);
    finishFields(btnAnnulla);
}

// A record number of 0 means the day has no record in the year file, so there is nothing to change
// or cancel. That case is shown as the unexpected-error warning.
bool BookingDialog::recordKnown()
{
    if (m_recordNumber > 0)
        return true;
    ui::warning(kUnexpected, this);
    return false;
}

void BookingChangeDialog::btnChiudiClick() { reject(); }

// The question comes before recordKnown, so the user is asked even when the record check then
// fails. Cancelling does not check the required fields.
void BookingChangeDialog::btnAnnullaClick()
{
    if (!ui::ask(kAskCancel, this))
        return;
    if (recordKnown() && runAction(BookingAction::Cancel))
        accept();
}

// Checks run in this order: required fields, then the day's record, then the write.
void BookingChangeDialog::btnConfermaClick()
{
    if (requiredFilled() && recordKnown() && runAction(BookingAction::Change))
        accept();
}

TfrmPrenotaPranzo::TfrmPrenotaPranzo(QWidget *owner, BookingDay &day, int table)
    : BookingEntryDialog(MealService::Lunch, QStringLiteral("frmPrenotaPranzo"), owner, day, table)
{}
TfrmPrenotaCena::TfrmPrenotaCena(QWidget *owner, BookingDay &day, int table)
    : BookingEntryDialog(MealService::Dinner, QStringLiteral("frmPrenotaCena"), owner, day, table)
{}
TfrmAnnullaPranzo::TfrmAnnullaPranzo(QWidget *owner, BookingDay &day, int table)
    : BookingChangeDialog(MealService::Lunch, QStringLiteral("frmAnnullaPranzo"), owner, day, table)
{}
TfrmAnnullaCena::TfrmAnnullaCena(QWidget *owner, BookingDay &day, int table)
    : BookingChangeDialog(MealService::Dinner, QStringLiteral("frmAnnullaCena"), owner, day, table)
{}

// Any service other than Lunch gets the dinner dialog.
BookingEntryDialog *makeEntryDialog(MealService service, QWidget *owner, BookingDay &day, int table)
{
    if (service == MealService::Lunch)
        return new TfrmPrenotaPranzo(owner, day, table);
    return new TfrmPrenotaCena(owner, day, table);
}

BookingChangeDialog *makeChangeDialog(MealService service, QWidget *owner, BookingDay &day, int table)
{
    if (service == MealService::Lunch)
        return new TfrmAnnullaPranzo(owner, day, table);
    return new TfrmAnnullaCena(owner, day, table);
}
