/*
 * Builds and runs the day sheet: a ten-by-ten grid of table icon pairs, eight hidden edits per
 * table named after the field and table number, and hidden fields for the date, file and record.
 * Each showing first clears the model to a day with every table free. FormShow then sets the
 * title, date and year-file path from m_day and loads the day through openingRead. showDay is the
 * one place that replaces the model (m_bookings, m_recordNumber) and refreshes every edit and
 * icon. The free and booked icons open the entry and change dialogs on the sheet itself as their
 * BookingDay, and the summary icon opens the day list; each is modal and is destroyed when its
 * handler returns.
 */
#include "bookings/DaySheet.h"

#include "bookings/BookingDialogs.h"
#include "bookings/BookingPictures.h"
#include "bookings/DayList.h"
#include "bookings/MealValues.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

using namespace bookings;

namespace {

// In the same order as Table::fields and the entry's values, so index f names the edit that shows
// value f.
const char *const kFieldNames[8] = {"txtNumTavolo", "txtOra",  "txtCliente", "txtTotPersone",
                                    "txtTelCel",    "txtMenu", "txtStato",   "txtNote"};

// The instruction lines start right of the picture and end before the date box.
constexpr int kInfoLeft = 68;
// Also the x of the bkgData shape, so the instruction room ends where the date box begins.
constexpr int kDateBoxLeft = 572;

// `f`, a percent narrower at a time (down to four fifths) while `text` runs wider than `room`.
QFont narrowedToFit(QFont f, const QString &text, int room)
{
    // The first try measures the font as it comes, so text that already fits is left unchanged.
    // Each step sets one percent less stretch and measures again. If even 80 is too wide, the font
    // stays at 80.
    for (int stretch = 99; stretch >= 80 && QFontMetrics(f).horizontalAdvance(text) > room; --stretch)
        f.setStretch(stretch);
    return f;
}

// Three digits with leading zeros: 7 gives "007" and 100 gives "100", as in txtCliente007 and
// picLibero100.
QString nnn(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

} // namespace

DaySheet::DaySheet(MealService service, QWidget *parent)
    : ui::Form(mealValues(service).sheetName, mealValues(service).caption, 1016, 713, parent), m_service(service)
{
    ui::setFormatSettings();
    setWorkspace();
    setGradient(QColor(0x9D, 0xB5, 0xCA), Qt::white);
}

void DaySheet::build()
{
    const MealServiceValues &v = mealValues(m_service);
    const MealService service = m_service;
    ui::Panel *pan = makePanel(995, 692);

    // The pointer over the background rectangles clears the status line.
    for (ui::Shape *shape : {new ui::Shape(QStringLiteral("shpContainer"), pan, 8, 8, 977, 675,
                                           QColor(0xC8, 0xD6, 0xE3), {}, QColor(0xC8, 0xD6, 0xE3)),
                             new ui::Shape(QStringLiteral("shpIstruzioni"), pan, 16, 16, 962, 41, Qt::white),
                             new ui::Shape(QStringLiteral("bkgData"), pan, kDateBoxLeft, 18, 333, 37,
                                           QColor(0x1A, 0x5D, 0xA0), Qt::white, Qt::white),
                             new ui::Shape(QStringLiteral("shpTavoli"), pan, 16, 64, 962, 570, Qt::white),
                             new ui::Shape(QStringLiteral("shpInfo"), pan, 16, 642, 962, 32, QColor(0x30, 0x30, 0xDD),
                                           {}, QColor(0x30, 0x30, 0xDD))})
        ui::setBackground(shape);

    // The box is 42 pixels wide for lunch and 44 for dinner, while the figure is drawn at 44 by 37
    // in both cases.
    icoCuoco = new ui::Picture(
        QStringLiteral("icoCuoco"), pan, 18, 18, service == MealService::Lunch ? 42 : 44, 37,
        pictures::person(service == MealService::Lunch ? pictures::Figure::Cook : pictures::Figure::Waiter, 44, 37));
    // The two lines end before the date box. They keep the size of the other
    // windows' instruction lines; one that would run into the box is drawn a
    // little narrower.
    const auto instruction = [pan](const QString &name, const QString &text, int y) {
        QLabel *label = ui::makeLabel(name, text, pan, kInfoLeft, y, QStringLiteral("Verdana"), 12);
        // The room is 572 - 68 - 4 = 500 pixels.
        label->setFont(narrowedToFit(label->font(), text, kDateBoxLeft - kInfoLeft - 4));
        // Resized after the font change, so the label's width follows the narrowed font.
        label->adjustSize();
        return label;
    };
    lblInfo01 = instruction(QStringLiteral("lblInfo01"), v.info01, 20);
    lblInfo01->setStyleSheet(QStringLiteral("color: #8B4513;"));
    lblInfo02 = instruction(
        QStringLiteral("lblInfo02"),
        QStringLiteral("Fare clic sull'icona di un tavolo per registrare, modificare o annullare la prenotazione."),
        37);
    // The date placeholder shows until FormShow writes the real day.
    titData = ui::makeLabel(QStringLiteral("titData"), v.titlePrefix + QStringLiteral("GG/MM/AAAA"), pan, 576, 26,
                            QStringLiteral("Verdana"), 12, true);
    titData->setGeometry(576, 26, 325, 24);
    titData->setAlignment(Qt::AlignCenter);

    cmdRiepilogo = new ui::Picture(QStringLiteral("cmdRiepilogo"), pan, 914, 24, 25, 26, pictures::spreadsheet(25, 26));
    cmdRiepilogo->setClickable(true);
    connect(cmdRiepilogo, &ui::Picture::clicked, this, &DaySheet::cmdRiepilogoClick);
    cmdEsci = new ui::Picture(QStringLiteral("cmdEsci"), pan, 948, 24, 21, 26, pictures::exitDoor(21, 26));
    cmdEsci->setClickable(true);
    connect(cmdEsci, &ui::Picture::clicked, this, &DaySheet::cmdEsciClick);

    panInfo =
        ui::makeLabel(QStringLiteral("panInfo"), QStringLiteral("Pronto per registrare una nuova prenotazione..."), pan,
                      22, 650, QStringLiteral("Tahoma"), 12);
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setFixedWidth(940);

    // The hidden fields that show the open day.
    panCampi = new QWidget(pan);
    panCampi->setObjectName(QStringLiteral("panCampi"));
    panCampi->hide();
    // Every edit is a child of the hidden panCampi, so none of the 801 edits is ever seen.
    auto hiddenEdit = [this](const QString &name) {
        auto *edit = new QLineEdit(panCampi);
        edit->setObjectName(name);
        return edit;
    };
    txtData = hiddenEdit(QStringLiteral("txtData"));
    lblFile = ui::makeHiddenLabel(QStringLiteral("lblFile"), panCampi);
    lblPosizione = ui::makeHiddenLabel(QStringLiteral("lblPosizione"), pan);

    for (int n = 1; n <= kTables; ++n) {
        Table &t = table(n);
        for (int f = 0; f < 8; ++f)
            t.fields[f] = hiddenEdit(QString::fromLatin1(kFieldNames[f]) + nnn(n));
        // Ten icons per row, 96 pixels apart, and rows 56 pixels apart: table 1 sits at (24, 72),
        // table 11 at (24, 128) and table 100 at (888, 576).
        const int x = 24 + 96 * ((n - 1) % 10), y = 72 + 56 * ((n - 1) / 10);
        t.picLibero = new ui::Picture(QStringLiteral("picLibero") + nnn(n), pan, x, y, 81, 49,
                                      bookingPictures::tableIcon(n, false));
        // Both icons share one spot, and setTable shows exactly one of them; the booked one starts
        // hidden.
        t.picPrenotato = new ui::Picture(QStringLiteral("picPrenotato") + nnn(n), pan, x, y, 81, 49,
                                         bookingPictures::tableIcon(n, true));
        t.picPrenotato->hide();
        for (ui::Picture *p : {t.picLibero, t.picPrenotato})
            p->setClickable(true);
        // n is captured by value, so each icon reports its own table.
        connect(t.picLibero, &ui::Picture::clicked, this, [this, n] { picLiberoClick(n); });
        connect(t.picPrenotato, &ui::Picture::clicked, this, [this, n] { picPrenotatoClick(n); });
        ui::setHint(t.picLibero, QStringLiteral("Registra la prenotazione del tavolo n. %1.").arg(n));
        ui::setHint(t.picPrenotato, QStringLiteral("Annulla o modifica la prenotazione del tavolo n. %1.").arg(n));
    }
    ui::setHint(cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro."));
    ui::setHint(cmdRiepilogo,
                QStringLiteral("Visualizza un elenco riepilogativo di tutte le prenotazioni del giorno."));
    ui::attachStatusLine(this, panInfo);
}

void DaySheet::subNuovoRecord()
{
    // An empty date and record 0; FormShow then fills in the date.
    DayBookings free; // every table free, no date
    showDay(free, 0);
}

void DaySheet::setTable(int n, const TableBooking &entry)
{
    Table &t = table(n);
    // Writes all eight values into the table's edits in field order.
    for (std::size_t f = 0; f < TableBooking::count(); ++f)
        t.fields[f]->setText(entry.at(f));
    // Only "Prenotato" shows the table booked; a cancelled or never-booked
    // entry shows it free.
    const bool booked = isBooked(entry);
    t.picLibero->setVisible(!booked);
    t.picPrenotato->setVisible(booked);
}

void DaySheet::showDay(const DayBookings &day, int recordNumber)
{
    // The model is replaced before the widgets, so the dialogs and the list read the same day that
    // the icons show.
    m_bookings = day;
    m_recordNumber = recordNumber;
    txtData->setText(day.Data);
    for (int n = 1; n <= kTables; ++n)
        setTable(n, day.Prenotazioni[n - 1]);
    // A day with no record shows an empty position instead of 0.
    lblPosizione->setText(recordNumber > 0 ? QString::number(recordNumber) : QString());
}

void DaySheet::FormShow()
{
    // Clearing first means nothing from the previous showing survives if the load fails.
    subNuovoRecord();
    const QString day = m_day.toString(QStringLiteral("dd/MM/yyyy"));
    titData->setText(mealValues(m_service).titlePrefix + day);
    // The model's date is the key reloadDay looks up, and the date a new record will carry.
    m_bookings.Data = day;
    txtData->setText(day);
    // For "25/12/2024" the year file is the program folder, then "2024", then the service's
    // extension.
    m_yearFile = yearFilePath(ui::programFolder(), day, m_service);
    lblFile->setText(m_yearFile);
    // Nobody may book on a sheet that was not loaded: back to the main menu.
    ui::openingRead(this, [this] { reloadDay(); });
}

void DaySheet::reloadDay()
{
    // The key is the open day's date, not m_day, so a reload always reads the day already shown.
    const QString date = m_bookings.Data;
    // If loadDay throws, showDay is never reached and the sheet keeps what it showed.
    const DayLookup found = loadDay(m_yearFile, date);
    if (found.recordNumber > 0) {
        showDay(found.day, found.recordNumber);
        return;
    }
    // With no record for the day, every table shows free with record 0, and the first booking of
    // the day appends the record.
    DayBookings free; // the day has no record: every table free
    free.Data = date;
    showDay(free, 0);
}

// The sheet always returns to the main menu, never to the date chooser.
void DaySheet::FormClose() { ui::returnToMainMenu(this); }

void DaySheet::cmdEsciClick() { close(); }

void DaySheet::cmdRiepilogoClick()
{
    // The list reads this sheet's day by reference and is destroyed when this method returns.
    std::unique_ptr<DayList> list(makeDayList(m_service, this, *this));
    ui::showModal(list.get());
}

void DaySheet::picLiberoClick(int n)
{
    // The dialog gets the sheet as its BookingDay and the table number it is for.
    std::unique_ptr<BookingEntryDialog> dialog(makeEntryDialog(m_service, this, *this, n));
    ui::showModal(dialog.get());
}

void DaySheet::picPrenotatoClick(int n)
{
    // A booked icon opens the change dialog for table n instead of the entry dialog.
    std::unique_ptr<BookingChangeDialog> dialog(makeChangeDialog(m_service, this, *this, n));
    ui::showModal(dialog.get());
}

// The two sheet classes differ only in the service they fix.
TfrmPranzi::TfrmPranzi(QWidget *parent) : DaySheet(MealService::Lunch, parent) {}
TfrmCene::TfrmCene(QWidget *parent) : DaySheet(MealService::Dinner, parent) {}
