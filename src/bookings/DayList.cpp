/*
 * Fills the day list grid from the owning sheet's in-memory day. daySpec builds the grid's shape
 * from the service: name, captions, ten columns, 100 rows, the export layout and the help text.
 * The GridWindow base takes that shape in the constructor, and fill writes one row per table.
 * makeDayList picks the lunch or dinner class.
 */
#include "bookings/DayList.h"

#include "bookings/MealValues.h"
#include "records/Text.h"
#include "ui/HelpTexts.h"

#include <QLineEdit>

namespace {

// The grid has ten columns, while the export layout lists nine, leaving out the row number "N.".
GridShape daySpec(MealService service)
{
    const MealServiceValues &v = mealValues(service);
    GridShape s;
    s.name = service == MealService::Lunch ? QStringLiteral("frmExpPranzi") : QStringLiteral("frmExpCene");
    s.caption = v.listCaption;
    s.heading = v.listHeading;
    s.headingX = 122;
    s.status = v.listStatus;
    s.columns = {
        {QStringLiteral("colNum"), QStringLiteral("N."), 50, false},
        {QStringLiteral("colTavolo"), QStringLiteral("Tavolo prenotato n."), 150, false},
        {QStringLiteral("colData"), QStringLiteral("Data prenotazione"), 130, true},
        {QStringLiteral("colOra"), QStringLiteral("Ora arrivo"), 120, false},
        {QStringLiteral("colCliente"), QStringLiteral("Nome Cliente"), 230, false},
        {QStringLiteral("colTotPersone"), QStringLiteral("Tot. persone n."), 120, true},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 150, false},
        {QStringLiteral("colMenu"), QStringLiteral("Menu richiesto"), 400, false},
        {QStringLiteral("colStato"), QStringLiteral("Stato attuale"), 130, false},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 400, false},
    };
    // One row for each table, so row r shows table r + 1.
    s.rows = bookings::kTables;
    s.exportLayout = {v.exportFile,
                      v.worksheet,
                      {{QStringLiteral("Tavolo prenotato n."), 200},
                       {QStringLiteral("Data prenotazione"), 180},
                       {QStringLiteral("Ora arrivo"), 150},
                       {QStringLiteral("Nome Cliente"), 250},
                       {QStringLiteral("Tot. persone n."), 180},
                       {QStringLiteral("Tel. cellulare"), 200},
                       {QStringLiteral("Menu richiesto"), 400},
                       {QStringLiteral("Stato attuale"), 180},
                       {QStringLiteral("Note"), 400}}};
    s.helpTitle = v.listStatus;
    s.help = service == MealService::Lunch ? help::expPranzi() : help::expCene();
    return s;
}

} // namespace

// Only a reference to the day is kept, so the BookingDay must outlive the list; the sheet's list
// lives only inside its click handler.
DayList::DayList(MealService service, QWidget *owner, const BookingDay &day)
    : GridWindow(daySpec(service), owner), m_service(service), m_day(day)
{}

void DayList::fill()
{
    // A copy taken when fill runs, so later changes to the sheet do not reach rows already filled.
    const bookings::DayBookings day = m_day.day();
    for (int n = 1; n <= bookings::kTables; ++n) {
        const bookings::TableBooking &entry = day.Prenotazioni[n - 1];
        const int r = n - 1;
        // Column 0 always shows the table number, while column 1 shows the stored NumTavolo, which
        // is empty for a table never booked on a day with no record.
        setCell(r, 0, QString::number(n));
        setCell(r, 1, entry["NumTavolo"]);
        setCell(r, 2, day.Data);
        // Index 0 (NumTavolo) is already in column 1, so value f goes to column f + 2: Ora at 1
        // lands in column 3, Note at 7 in column 9.
        for (std::size_t f = 1; f < bookings::TableBooking::count(); ++f) // Ora .. Note, in the grid's order
            setCell(r, int(f) + 2, entry.at(f));
    }
}

TfrmExpPranzi::TfrmExpPranzi(QWidget *owner, const BookingDay &day) : DayList(MealService::Lunch, owner, day) {}
TfrmExpCene::TfrmExpCene(QWidget *owner, const BookingDay &day) : DayList(MealService::Dinner, owner, day) {}

DayList *makeDayList(MealService service, QWidget *owner, const BookingDay &day)
{
    // Every service other than Lunch gets the dinner list.
    if (service == MealService::Lunch)
        return new TfrmExpPranzi(owner, day);
    return new TfrmExpCene(owner, day);
}
