/*
 * Builds and runs the window that asks for a day before a day sheet opens, for lunch or dinner
 * depending on the service given. The constructor sets the form's size and colours, and build lays
 * out the shapes, pictures, calendar and buttons. FormShow clears the previous choice and selects
 * today. Clicking "Visualizza prenotazioni" sets m_openSheet and the hidden word, then closes the
 * window. FormClose reads the flag to hand the chosen date to the paired DaySheet and switch to
 * it, or otherwise returns to the main menu, so setDaySheet must have been called for the sheet
 * ever to open.
 */
#include "bookings/DateChooser.h"

#include "bookings/BookingPictures.h"
#include "bookings/MealValues.h"
#include "ui/Fields.h"
#include "ui/Guida.h"
#include "ui/HelpTexts.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

using pictures::Figure;

DateChooser::DateChooser(MealService service, QWidget *parent)
    : ui::Form(mealValues(service).chooserName, mealValues(service).caption, 1016, 713, parent), m_service(service)
{
    ui::setFormatSettings();
    setWorkspace();
    setGradient(QColor(0x70, 0x80, 0x90), Qt::white);
}

void DateChooser::build()
{
    const MealService service = m_service;
    const MealServiceValues &v = mealValues(service);
    // The service picks the title width, the figures and their object names below: cook figures
    // for lunch, waiter figures for dinner.
    const bool lunch = service == MealService::Lunch;
    ui::Panel *pan = makePanel(995, 692);

    const QColor blue(0x52, 0x73, 0xAE), teal(0x39, 0x67, 0x81), slate(0x77, 0x88, 0x99);
    new ui::Shape(QStringLiteral("shpContainer"), pan, 8, 8, 977, 675, Qt::white, {}, Qt::white);
    new ui::Shape(QStringLiteral("shpBody"), pan, 16, 128, 961, 550, Qt::black, Qt::white, Qt::white);
    new ui::Shape(QStringLiteral("bkgBianco"), pan, 23, 136, 946, 428, blue, Qt::white, Qt::white);
    new ui::Shape(QStringLiteral("bkgCentro"), pan, 80, 176, 830, 345, Qt::white, {}, Qt::white);
    new ui::Shape(QStringLiteral("bkgCalce"), pan, 24, 570, 945, 103, Qt::white, {}, Qt::white);
    new ui::Shape(QStringLiteral("shpTitle"), pan, 16, 16, 961, 114, slate, {}, Qt::white);
    new ui::Shape(QStringLiteral("bkgTitle"), pan, 24, 26, 945, 95, Qt::white, {}, Qt::white);
    new ui::Shape(QStringLiteral("bkgSfondoPreventivi"), pan, 368, 224, 258, 233, blue, Qt::white, Qt::white);
    new ui::Shape(QStringLiteral("shpAnnoPreventivi"), pan, 396, 246, 205, 190, blue, Qt::white, Qt::white);
    new ui::Shape(QStringLiteral("shpBottom"), pan, 96, 504, 800, 8, teal, Qt::white, Qt::white);
    new ui::Shape(QStringLiteral("shpTop"), pan, 96, 208, 800, 8, teal, Qt::white, Qt::white);

    // The lunch title gets a wider box (725 against 641 pixels), and the title picture is drawn at
    // exactly that width.
    const int titleWidth = lunch ? 725 : 641;
    imgTitolo = new ui::Picture(QStringLiteral("imgTitolo"), pan, 118, 52, titleWidth, 54,
                                pictures::title(v.chooserTitle, titleWidth, 54));
    // The logo plate is drawn by service: pasta for lunch, vegetables for dinner.
    imgLogo01 =
        new ui::Picture(QStringLiteral("imgLogo01"), pan, 860, 30, 104, 86, bookingPictures::plate(service, 104, 86));
    imgLogo02 = new ui::Picture(QStringLiteral("imgLogo02"), pan, 28, 31, 81, 85,
                                pictures::person(lunch ? Figure::Cook : Figure::Waiter, 81, 85));
    icoLeft = new ui::Picture(lunch ? QStringLiteral("icoCuoco") : QStringLiteral("icoCameriere"), pan, 122, 238, 197,
                              258, pictures::person(lunch ? Figure::Cook : Figure::Waiter, 197, 258));
    icoRight = new ui::Picture(lunch ? QStringLiteral("icoCuoca") : QStringLiteral("icoCameriera"), pan, 700, 272, 129,
                               222, pictures::person(lunch ? Figure::FemaleCook : Figure::Waitress, 129, 222));

    lblInfo = ui::makeLabel(
        QStringLiteral("lblInfo"),
        QStringLiteral("Selezionare una data dal calendario e premere il pulsante Visualizza prenotazioni."), pan, 96,
        188, QStringLiteral("Verdana"), 12);
    // Made here, not in the constructor, so until build runs the pointer is null, which
    // selectedDate allows for.
    calAppuntamenti = new QCalendarWidget(pan);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setGeometry(408, 260, 182, 164);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weeks start on Monday, and the week-number column is hidden to fit the 182 by 164 box.
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // A day's text holds a four-digit year: a date before year 1 would need
    // more characters than the record's date field, and be found no more.
    calAppuntamenti->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));

    btnApriPreventivi = ui::makeButton(QStringLiteral("btnApriPreventivi"), QStringLiteral("Visualizza prenotazioni"),
                                       pan, 368, 462, 258, 32);
    // The button takes the Verdana family used by the instruction label above the calendar.
    btnApriPreventivi->setFont(QFont(QStringLiteral("Verdana")));
    btnApriPreventivi->setCursor(Qt::PointingHandCursor);
    connect(btnApriPreventivi, &QPushButton::clicked, this, &DateChooser::btnApriPreventiviClick);

    // The bar pictures act as buttons: once clickable, their clicked signal leads to help or to
    // closing.
    imgGuida = new ui::Picture(QStringLiteral("imgGuida"), pan, 34, 604, 141, 67,
                               bookingPictures::barButton(QStringLiteral("Guida"), 141, 67));
    imgGuida->setClickable(true);
    connect(imgGuida, &ui::Picture::clicked, this, &DateChooser::imgGuidaClick);
    imgEsci = new ui::Picture(QStringLiteral("imgEsci"), pan, 818, 604, 140, 67,
                              bookingPictures::barButton(QStringLiteral("Esci"), 140, 67));
    imgEsci->setClickable(true);
    connect(imgEsci, &ui::Picture::clicked, this, &DateChooser::imgEsciClick);

    // The hidden label starts with "avvio", the word that means the main menu comes next.
    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    lblMemory->setGeometry(201, 638, 36, 19);
    lblMemory->setText(QStringLiteral("avvio"));
    ui::enableButtonKeys(this);
}

// Before build has made the calendar, today stands in as the selected date.
QDate DateChooser::selectedDate() const { return calAppuntamenti ? calAppuntamenti->selectedDate() : ui::today(); }

// Uses the label and calendar that build makes, so build must have run before the first showing.
void DateChooser::FormShow()
{
    // Every showing starts afresh, whatever was picked the last time.
    m_openSheet = false;
    lblMemory->setText(QStringLiteral("avvio"));
    // The sheet opens on today unless the user picks another day before asking for it.
    calAppuntamenti->setSelectedDate(ui::today());
}

void DateChooser::btnApriPreventiviClick()
{
    // Set before closing, because FormClose reads this flag to choose the next window.
    m_openSheet = true;
    // The hidden word switches from "avvio" to the service's word, showing that the sheet comes
    // next.
    lblMemory->setText(mealValues(m_service).chooserWord);
    close();
}

// The flag stays false, so FormClose goes back to the main menu.
void DateChooser::imgEsciClick() { close(); }

void DateChooser::imgGuidaClick()
{
    showHelp(this, QStringLiteral("Applicazioni Prenotazioni Pranzo e Cena."), help::menuPrenotazioni());
}

void DateChooser::FormClose()
{
    // Both are needed: with no paired sheet, even a requested sheet falls back to the main menu.
    if (m_openSheet && m_sheet) {
        // Set before switching, because the sheet's FormShow builds its title, date and year-file
        // path from this day.
        m_sheet->setDay(selectedDate());
        ui::switchWindow(this, m_sheet);
    } else
        ui::returnToMainMenu(this);
}

// The two window classes differ only in the service they fix.
TfrmMenuPranzi::TfrmMenuPranzi(QWidget *parent) : DateChooser(MealService::Lunch, parent) {}
TfrmMenuCene::TfrmMenuCene(QWidget *parent) : DateChooser(MealService::Dinner, parent) {}
