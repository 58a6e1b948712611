// The day list: the sheet's day in a grid of 100 rows and its export.

#include "bookings/DayList.h"
#include "Services.h"
#include "app/TfrmAvvio.h"
#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"
#include "bookings/MealValues.h"
#include "records/Cp1252.h"
#include "support/GridColumns.h"
#include "support/VelmoraTest.h"
#include "ui/Navigation.h"
#include "ui/Widgets.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Checks the summary list of one day, for lunch and for dinner: the test opens 1 May 2026 through
// the date chooser and changes two tables on the sheet in memory only. It then opens the list from
// the sheet's summary button. The handler given to fake.onModal reads three rows while the list is
// open, types into one cell and exports. The assertions that follow compare the gathered rows with
// the sheet. They then read the exported file in cp1252, checking that its text is escaped, that
// every row is there and that the grid edit went into the file but not onto the sheet.
class DayListTest : public ServiceTest, public ::testing::WithParamInterface<MealService> {};

TEST_P(DayListTest, ListsTheSheetsDayAndExportsItEscaped)
{
    const MealService service = GetParam();
    DateChooser *chooser = chooserOf(service);
    ui::switchWindow(frmAvvio, chooser);
    chooser->calAppuntamenti->setSelectedDate(QDate(2026, 5, 1));
    chooser->btnApriPreventivi->click();
    DaySheet *sheet = sheetOf(service);

    // The sheet's day as the dialogs leave it (not read from the file by the list).
    bookings::DayBookings day = sheet->day();
    // Index 3 is table 4. The ampersand, angle brackets and quotes test the export's escaping, and
    // the accented letter tests its encoding.
    day.Prenotazioni[3] = bookings::TableBooking::of(
        {"4", "20:00", "Rossi & <Figli>", "5", "333", "Men\u00f9 \"fisso\"", "Prenotato", "note"});
    // Table 9 is free and has only its number, so the list must show an empty table's number and
    // state.
    day.Prenotazioni[8] = bookings::TableBooking::of({"9", "", "", "", "", "", "Libero", ""});
    sheet->showDay(day, 1);

    QStringList row0, row3, row8;
    // The list is a modal dialog, so its cells can only be read, and its export started, from
    // inside this handler while it is open.
    fake.onModal([&](QDialog *d) {
        auto *list = qobject_cast<DayList *>(d);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->rowCount(), 100);
        // Column 0 is the list's own row number and column 1 the table's number. Row 0 shows "1"
        // and an empty table number, because table 1 was never written.
        for (int c = 0; c < 10; ++c) {
            row0 << list->cell(0, c);
            row3 << list->cell(3, c);
            row8 << list->cell(8, c);
        }
        // Rows are numbered from 1, so the last of the 100 rows reads "100".
        EXPECT_EQ(list->cell(99, 0), QStringLiteral("100"));
        QAbstractItemModel *model = list->grdRecords->model();
        // The people column takes an edit, but the client column after it does not. The "7" typed
        // here is looked for in the export and on the sheet further down.
        EXPECT_TRUE(
            model->setData(model->index(0, columnOf(*list, QStringLiteral("colTotPersone"))), QStringLiteral("7")));
        EXPECT_FALSE(model->flags(model->index(0, columnOf(*list, QStringLiteral("colCliente")))) & Qt::ItemIsEditable);
        list->cmdEsportaClick();
    });
    sheet->cmdRiepilogoClick();
    EXPECT_EQ(fake.modalsShown.back(),
              service == MealService::Lunch ? QStringLiteral("TfrmExpPranzi") : QStringLiteral("TfrmExpCene"));
    EXPECT_EQ(row0, (QStringList{"1", "", "01/05/2026", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row3, (QStringList{"4", "4", "01/05/2026", "20:00", "Rossi & <Figli>", "5", "333", "Men\u00f9 \"fisso\"",
                                 "Prenotato", "note"}));
    EXPECT_EQ(row8[1], QStringLiteral("9"));
    EXPECT_EQ(row8[8], QStringLiteral("Libero"));

    const QString name = mealValues(service).exportFile;
    // Decoding from cp1252 lets the accented "Menù" compare as text.
    const QString xls = records::fromCp1252(readFile(name));
    ASSERT_FALSE(xls.isEmpty());
    EXPECT_TRUE(xls.contains(mealValues(service).worksheet));
    EXPECT_TRUE(xls.contains(QStringLiteral("Rossi &amp; &lt;Figli&gt;")));
    EXPECT_FALSE(xls.contains(QStringLiteral("<Figli>")));
    EXPECT_TRUE(xls.contains(QStringLiteral("Men\u00f9")));
    EXPECT_FALSE(xls.contains(QStringLiteral(">N.<"))) << "the row number is not exported";
    // There is one more table row than the list's 100 rows.
    EXPECT_EQ(xls.count(QStringLiteral("<tr>")), 101);
    EXPECT_TRUE(xls.contains(QStringLiteral(">7<"))) << "a typed grid edit reaches the export";
    EXPECT_EQ(sheet->table(1).txtTotPersone()->text(), QString()) << "but never the sheet";
    ASSERT_FALSE(fake.opened.empty());
    EXPECT_TRUE(fake.opened.back().toString().contains(name));
}

// The third argument names each instance by its service, so the test names end in "Lunch" or
// "Dinner".
INSTANTIATE_TEST_SUITE_P(Services, DayListTest, ::testing::Values(MealService::Lunch, MealService::Dinner),
                         [](const auto &param) { return param.param == MealService::Lunch ? "Lunch" : "Dinner"; });

} // namespace
