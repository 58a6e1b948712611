// The road of one booking through the windows, for lunch and dinner: date
// chooser, day sheet, entry, change and cancellation dialogs, as a user
// drives them, checked on the screen and in the year file.

#include "bookings/DaySheet.h"
#include "Services.h"
#include "app/TfrmAvvio.h"
#include "bookings/BookingDialogs.h"
#include "bookings/DateChooser.h"
#include "bookings/MealValues.h"
#include "core/BookingYearFile.h"
#include "records/RecordFile.h"
#include "support/FaultGuard.h"
#include "support/Gui.h"
#include "support/LockHeld.h"
#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"
#include "tables/TableInformation.h"
#include "tables/TfrmTavoli.h"
#include "ui/Guida.h"
#include "ui/MessageBox.h"
#include "ui/Navigation.h"
#include "ui/Widgets.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace bookings;
using namespace std::chrono_literals;

namespace {

// Drives one booking service, chosen by the test parameter, through its windows the way a user
// would: the date chooser, the day sheet and the entry, change and table-card dialogs. Each dialog
// is worked by a handler given to fake.onModal before the click that opens it. The dialog's
// assertions and clicks run inside that handler, and fake.messages collects the message boxes
// shown. The fixture's helpers open a day, type a Typed set of six fields into a dialog, read back
// what a table shows and load a day straight from the year file. Each test then compares the
// screen, the messages and the year file's bytes. Faults come from records::setFaultInjector and
// FaultGuard, and TearDown clears the injector.
struct Typed {
    QString ora, persone, cliente, tel, menu, note;
};

class BookingRoadTest : public ServiceTest, public ::testing::WithParamInterface<MealService> {
protected:
    void TearDown() override
    {
        // Clearing the injector here as well covers an ASSERT that leaves a test before it resets
        // the injector itself, so later tests never run with faults on.
        records::setFaultInjector({});
        ServiceTest::TearDown();
    }
    MealService service() const { return GetParam(); }
    QString ext() const { return yearFileExtension(service()); }
    QString other() const { return service() == MealService::Lunch ? QStringLiteral(".cen") : QStringLiteral(".pra"); }

    // The main menu's tile, a day in the calendar, "Visualizza prenotazioni".
    DaySheet *openDay(const QDate &date)
    {
        if (sheetOf(service())->isVisible())
            sheetOf(service())->close(); // back to the main menu first, as a person goes
        DateChooser *chooser = chooserOf(service());
        ui::switchWindow(frmAvvio, chooser);
        chooser->calAppuntamenti->setSelectedDate(date);
        chooser->btnApriPreventivi->click();
        // Events queued by the click run before the sheet is returned.
        QCoreApplication::processEvents();
        return sheetOf(service());
    }
    static void fill(BookingDialog *d, const Typed &t)
    {
        for (auto [edit, text] :
             {std::pair{d->txtOra, t.ora}, std::pair{d->txtTotPersone, t.persone}, std::pair{d->txtCliente, t.cliente},
              std::pair{d->txtTelCel, t.tel}, std::pair{d->txtMenu, t.menu}, std::pair{d->txtNote, t.note}}) {
            // Clearing first makes the typed text replace what a change dialog already shows.
            // keyClicks then types key by key, so the field's input rules apply as they do for a
            // user.
            edit->clear();
            QTest::keyClicks(edit, text);
        }
    }
    void book(DaySheet *sheet, int n, const Typed &t)
    {
        // The handler copies t, because it may run after this call's arguments are gone. The click
        // that follows opens the entry dialog that the handler fills and confirms.
        fake.onModal([t](QDialog *d) {
            auto *dialog = qobject_cast<BookingEntryDialog *>(d);
            ASSERT_TRUE(dialog);
            fill(dialog, t);
            dialog->btnConferma->click();
        });
        QTest::mouseClick(sheet->table(n).picLibero, Qt::LeftButton);
    }
    void change(DaySheet *sheet, int n, const Typed &t)
    {
        fake.onModal([t](QDialog *d) {
            auto *dialog = qobject_cast<BookingChangeDialog *>(d);
            ASSERT_TRUE(dialog);
            fill(dialog, t);
            dialog->btnConferma->click();
        });
        QTest::mouseClick(sheet->table(n).picPrenotato, Qt::LeftButton);
    }
    void cancel(DaySheet *sheet, int n)
    {
        fake.onModal([](QDialog *d) { qobject_cast<BookingChangeDialog *>(d)->btnAnnulla->click(); });
        QTest::mouseClick(sheet->table(n).picPrenotato, Qt::LeftButton);
    }
    // What a person sees of table N and what the sheet holds for it.
    static QStringList shown(DaySheet *sheet, int n)
    {
        const DaySheet::Table &t = sheet->table(n);
        QStringList v;
        // The fields are in the sheet's order, which differs from Typed. A booking typed as
        // {"20:30","4","  Rossi Mario ",...} on table 12 shows {"12","20:30","Rossi
        // Mario","4",...}: first the number, then the time, the client, the people, the phone, the
        // menu, the state and the note.
        for (QLineEdit *e : t.fields)
            v << e->text();
        // Exactly one of the two icons may be visible. "red" means the booked icon is shown.
        v << (t.picPrenotato->isVisibleTo(sheet) ? QStringLiteral("red") : QStringLiteral("green"));
        EXPECT_NE(t.picPrenotato->isVisibleTo(sheet), t.picLibero->isVisibleTo(sheet));
        return v;
    }
    static QStringList values(const TableBooking &entry) { return entry.list(); }
    // Dates are "dd/MM/yyyy", so mid(6, 4) takes the year: "05/03/2026" gives "2026", the name of
    // that year's file for this service.
    DayBookings fileDay(const QString &date) { return loadDay(path(date.mid(6, 4) + ext()), date).day; }
    QStringList dirEntries() const { return QDir(fake.folder).entryList(QDir::Files, QDir::Name); }
};

TEST_P(BookingRoadTest, BookChangeCancelAndFindThemAfterRestart)
{
    DaySheet *sheet = openDay(QDate(2026, 3, 5));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(chooserOf(service())->isVisible());
    EXPECT_EQ(sheet->titData->text(), mealValues(service()).titlePrefix + QStringLiteral("05/03/2026"));
    EXPECT_EQ(sheet->lblFile->text(), path(QStringLiteral("2026") + ext()));
    EXPECT_EQ(sheet->lblPosizione->text(), QString());
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()).size(), 0) << "showing the day created the year file empty";

    // The client's spaces are trimmed before showing and saving.
    book(sheet, 12, {"20:30", "4", "  Rossi Mario ", "333 111", "Pesce", "Anniversario"});
    EXPECT_EQ(fake.modalsShown.back(), service() == MealService::Lunch ? QStringLiteral("TfrmPrenotaPranzo")
                                                                       : QStringLiteral("TfrmPrenotaCena"));
    EXPECT_EQ(shown(sheet, 12),
              (QStringList{"12", "20:30", "Rossi Mario", "4", "333 111", "Pesce", "Prenotato", "Anniversario", "red"}));
    // lblPosizione is the day's record number in the year file, counted from 1. The first day
    // booked is record 1, and the next day booked further down is record 2, when the file is 2 *
    // kRecordSize long.
    EXPECT_EQ(sheet->lblPosizione->text(), QStringLiteral("1"));
    // Prenotazioni is indexed from 0, so table 12 is index 11.
    EXPECT_EQ(fileDay("05/03/2026").Prenotazioni[11]["Cliente"], QStringLiteral("Rossi Mario"));

    // No time and "0" people are still taken. Only an empty number of people or a blank client is
    // refused, as the next test shows.
    book(sheet, 100, {"", "0", "Bianchi", "", "", ""});
    change(sheet, 12, {"21:00", "6", "Rossi Mario", "333 111", "Carne", ""});
    EXPECT_EQ(shown(sheet, 12),
              (QStringList{"12", "21:00", "Rossi Mario", "6", "333 111", "Carne", "Prenotato", "", "red"}));
    cancel(sheet, 100);
    EXPECT_EQ(shown(sheet, 100), (QStringList{"100", "", "", "", "", "", "Libero", "", "green"}));
    // Only the start of the warning after a cancellation is compared.
    EXPECT_EQ(fake.messages.back().text.left(31), QStringLiteral("Attenzione: i dati cancellati n"));

    // Another day of the same year gets its own record.
    sheet->close();
    EXPECT_TRUE(frmAvvio->isVisible());
    sheet = openDay(QDate(2026, 3, 6));
    EXPECT_EQ(shown(sheet, 12).last(), QStringLiteral("green"));
    book(sheet, 1, {"13:00", "2", "Verdi", "", "", ""});
    EXPECT_EQ(sheet->lblPosizione->text(), QStringLiteral("2"));
    // Two days booked give two whole records.
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()).size(), 2 * kRecordSize);
    EXPECT_EQ(dirEntries(), QStringList{QStringLiteral("2026") + ext()})
        << "the other service's files are never touched";

    // Close and reopen the program.
    restart();
    sheet = openDay(QDate(2026, 3, 5));
    EXPECT_EQ(shown(sheet, 12),
              (QStringList{"12", "21:00", "Rossi Mario", "6", "333 111", "Carne", "Prenotato", "", "red"}));
    EXPECT_EQ(shown(sheet, 100), (QStringList{"100", "", "", "", "", "", "Libero", "", "green"}));
    // After the restart the day is found again at the same record.
    EXPECT_EQ(sheet->lblPosizione->text(), QStringLiteral("1"));
    sheet = openDay(QDate(2026, 3, 6));
    EXPECT_EQ(shown(sheet, 1).last(), QStringLiteral("red"));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_P(BookingRoadTest, RequiredFieldsAreCheckedFirstAndNothingIsWritten)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    struct Case {
        Typed typed;
        QString warning;
        const char *focus;
    };
    // The first case leaves everything empty. The second has only spaces for the people, and the
    // third a client of spaces only. Each case expects the text that ends its warning and the
    // field that must take the focus.
    const Case cases[] = {
        {{"", "", "", "", "", ""}, "numero totale delle persone.", "txtTotPersone"},
        {{"", "   ", "Rossi", "", "", ""}, "numero totale delle persone.", "txtTotPersone"},
        {{"", "2", "  ", "", "", ""}, "nome del Cliente.", "txtCliente"},
    };
    for (const Case &c : cases) {
        fake.messages.clear();
        QString focus;
        bool stillOpen = false;
        fake.onModal([&](QDialog *d) {
            auto *dialog = static_cast<BookingEntryDialog *>(d);
            fill(dialog, c.typed);
            // The people field takes digits only, so spaces typed by keys would not arrive.
            // setText puts the blank value in directly.
            if (c.typed.persone.trimmed().isEmpty())
                dialog->txtTotPersone->setText(c.typed.persone);
            dialog->btnConferma->click();
            // Read inside the handler, right after the click: a refused confirm leaves the dialog
            // open.
            stillOpen = dialog->isVisible();
            focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        QTest::mouseClick(sheet->table(7).picLibero, Qt::LeftButton);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        EXPECT_TRUE(fake.messages[0].text.endsWith(c.warning));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, QString::fromLatin1(c.focus));
    }
    // No case wrote anything: the year file stays as empty as showing the day left it.
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()).size(), 0);
    EXPECT_EQ(shown(sheet, 7).last(), QStringLiteral("green"));
}

TEST_P(BookingRoadTest, PersonsTakeDigitsOnlyAndReturnEndsOnTheCloseButton)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    QString persons, last;
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingEntryDialog *>(d);
        QTest::keyClicks(dialog->txtTotPersone, "1a -,2");
        QTest::keyClicks(dialog->txtTotPersone, "34");
        persons = dialog->txtTotPersone->text();
        dialog->txtNumTavolo->setFocus();
        // Nine Returns from the table number field walk the dialog's Return chain to its last
        // control. The tenth Return is pressed on that control, and table 3 stays free, as checked
        // below.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        last = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::mouseClick(sheet->table(3).picLibero, Qt::LeftButton);
    // From "1a -,2" only the digits 1 and 2 stay, and of "34" only the 3.
    EXPECT_EQ(persons, QStringLiteral("123"));
    EXPECT_EQ(last, QStringLiteral("btnAnnulla"));
    EXPECT_EQ(shown(sheet, 3).last(), QStringLiteral("green"));
}

TEST_P(BookingRoadTest, BothDialogsShowTheTablesCardAndChiudiLeavesEverythingAsItWas)
{
    // This gives table 12 a name and a capacity, which both cards must show.
    writeFile(QStringLiteral("Velmora.ini"), "[Descrizione Tavolo 12]\nNome=Veranda\nCapienza=6\n");
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    QStringList cards;
    // The card opens as a modal of its own on top of the booking dialog, so its handler is
    // registered just before the info icon is clicked.
    auto lookAtCard = [&](BookingDialog *dialog) {
        fake.onModal([&](QDialog *d) {
            auto *info = qobject_cast<TfrmInfoTavoloPranzo *>(d);
            ASSERT_TRUE(info);
            cards << info->titTitolo->text() + QLatin1Char('|') + info->txtNome->text() + QLatin1Char('|')
                         + info->txtCapienza->text();
        });
        QTest::mouseClick(dialog->infTavolo, Qt::LeftButton);
    };
    // This entry dialog is only used to look at the card and books nothing. book() then opens it
    // again to make the booking that the change dialog below needs.
    fake.onModal([&](QDialog *d) { lookAtCard(static_cast<BookingDialog *>(d)); });
    QTest::mouseClick(sheet->table(12).picLibero, Qt::LeftButton);
    book(sheet, 12, {"20:00", "2", "Rossi", "", "", ""});
    const QStringList before = shown(sheet, 12);
    const QByteArray file = readFile(QStringLiteral("2026") + ext());

    // The change dialog: its Return chain ends on "Annulla prenotazione", and
    // "Chiudi" after editing every field changes nothing.
    QString last;
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingChangeDialog *>(d);
        lookAtCard(dialog);
        fill(dialog, {"21:00", "9", "Bianchi", "1", "2", "3"});
        dialog->txtNumTavolo->setFocus();
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        last = dialog->focusWidget()->objectName();
        dialog->btnChiudi->click();
    });
    QTest::mouseClick(sheet->table(12).picPrenotato, Qt::LeftButton);
    EXPECT_EQ(last, QStringLiteral("btnAnnulla"));
    // Two cards were seen, one from the entry dialog and one from the change dialog, and they are
    // the same.
    EXPECT_EQ(cards, QStringList(2, QStringLiteral("INFORMAZIONI TAVOLO 12|Veranda|6")));
    EXPECT_EQ(shown(sheet, 12), before);
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()), file);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_P(BookingRoadTest, AFailedWriteShowsTheArchiveTextAndTheDayAsTheFileHoldsIt)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    book(sheet, 5, {"20:00", "2", "Rossi", "", "", ""});
    const QStringList before5 = shown(sheet, 5), before6 = shown(sheet, 6);
    const QByteArray file = readFile(QStringLiteral("2026") + ext());

    // Each file operation of a write fails in turn: open, lock, write and the final flush.
    for (records::FileOp op :
         {records::FileOp::Open, records::FileOp::Lock, records::FileOp::Write, records::FileOp::Sync}) {
        // Putting back the bytes from before the fault makes every operation start from the same
        // day.
        writeFile(QStringLiteral("2026") + ext(), file); // each fault starts from the same day
        sheet = openDay(QDate(2026, 12, 12));
        // The injector answers true, so a fault is made, for the chosen operation on any file.
        records::setFaultInjector([op](records::FileOp o, const QString &) { return o == op; });
        fake.messages.clear();
        bool open6 = false, open5 = false;
        fake.onModal([&](QDialog *d) {
            auto *dialog = static_cast<BookingEntryDialog *>(d);
            fill(dialog, {"21:00", "3", "Verdi", "", "", ""});
            dialog->btnConferma->click();
            open6 = dialog->isVisible();
        });
        QTest::mouseClick(sheet->table(6).picLibero, Qt::LeftButton);
        fake.onModal([&](QDialog *d) {
            static_cast<BookingChangeDialog *>(d)->btnAnnulla->click();
            open5 = d->isVisible();
        });
        QTest::mouseClick(sheet->table(5).picPrenotato, Qt::LeftButton);
        records::setFaultInjector({});

        // Both the booking of table 6 and the cancellation of table 5 keep their dialogs open
        // after the failure.
        EXPECT_TRUE(open6 && open5) << int(op);
        ASSERT_FALSE(fake.messages.empty());
        EXPECT_EQ(fake.messages.back().kind, ui::BoxKind::Error);
        EXPECT_EQ(fake.messages.back().text, ui::kArchiveError);
        // Whatever failed, also the flush, the file holds the day as it was and
        // the sheet shows it so.
        const DayBookings onDisk = fileDay("12/12/2026");
        for (int n : {5, 6})
            EXPECT_EQ(shown(sheet, n).mid(0, 8), values(onDisk.Prenotazioni[n - 1])) << int(op) << " table " << n;
        EXPECT_EQ(shown(sheet, 6), before6) << int(op);
        EXPECT_EQ(shown(sheet, 5), before5) << int(op);
        EXPECT_EQ(readFile(QStringLiteral("2026") + ext()), file) << int(op);
    }
}

TEST_P(BookingRoadTest, ADayThatCannotBeLoadedReturnsToTheMainMenu)
{
    // A folder where the year file should be: said naming it.
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("2027") + ext()));
    DaySheet *sheet = openDay(QDate(2027, 1, 10));
    ASSERT_EQ(fake.messages.size(), 1u);
    // The message names the full path of the folder that took the year file's name.
    EXPECT_EQ(fake.messages[0].text, records::NotAFile(path(QStringLiteral("2027") + ext())).message());
    // The sheet is checked as gone only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST_P(BookingRoadTest, AYearFileInUseElsewhereIsReportedAndNothingIsWritten)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    book(sheet, 5, {"20:00", "2", "Rossi", "", "", ""});
    const QByteArray file = readFile(QStringLiteral("2026") + ext());
    fake.messages.clear();
    // Another holder keeps the year file's lock for 400 ms.
    LockHeld other(path(QStringLiteral("2026") + ext()), 400ms);

    // A booking on the sheet loaded before the other workstation took the
    // file: one wait, and no second one to reload a day that nothing changed.
    bool open = false;
    // SchedulingDelay gives the allowance a loaded machine adds to the time bound below.
    const SchedulingDelay delay;
    QElapsedTimer clock;
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingEntryDialog *>(d);
        fill(dialog, {"21:00", "3", "Verdi", "", "", ""});
        clock.start();
        dialog->btnConferma->click();
        open = dialog->isVisible();
    });
    QTest::mouseClick(sheet->table(6).picLibero, Qt::LeftButton);
    // The bound is on the whole confirm, from the click to the refusal: 750 ms plus the allowance.
    EXPECT_LT(clock.elapsed(), 750 + delay.allowanceMs());
    EXPECT_TRUE(open);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveBusy);
    // Nothing was booked: table 6 is free, and the file keeps the bytes from before the lock.
    EXPECT_EQ(shown(sheet, 6).last(), QStringLiteral("green"));
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()), file);

    // A day that cannot be loaded while the file is in use: back to the main menu.
    sheet->close();
    fake.messages.clear();
    sheet = openDay(QDate(2026, 12, 12));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveBusy);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()), file);
}

TEST_P(BookingRoadTest, TwoWorkstationsOnOneFolderKeepBothBookings)
{
    DaySheet *mine = openDay(QDate(2026, 12, 12));
    // The other workstation: a second sheet of the same service over the same folder.
    std::unique_ptr<DaySheet> theirs(service() == MealService::Lunch ? static_cast<DaySheet *>(new TfrmPranzi)
                                                                     : static_cast<DaySheet *>(new TfrmCene));
    theirs->setDay(QDate(2026, 12, 12));
    theirs->show(); // loads the same, still empty, day
    EXPECT_EQ(theirs->lblPosizione->text(), QString());

    book(mine, 3, {"20:00", "2", "Mine", "", "", ""});
    book(theirs.get(), 7, {"21:00", "4", "Theirs", "", "", ""});
    // The other sheet appended nothing. It wrote into record 1, which the first sheet made.
    EXPECT_EQ(theirs->lblPosizione->text(), QStringLiteral("1")) << "found the record the other appended";
    // After its own write, the other sheet shows table 3 booked by the first sheet as well.
    EXPECT_EQ(shown(theirs.get(), 3).last(), QStringLiteral("red")) << "the sheet shows the whole day as written";

    // Their sheet still showed table 3 green before the last action: now try it on a stale sheet.
    fake.messages.clear();
    bool stillOpen = false;
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingEntryDialog *>(d);
        fill(dialog, {"22:00", "5", "Late", "", "", ""});
        dialog->btnConferma->click();
        stillOpen = dialog->isVisible();
    });
    // The first sheet still shows table 7 free, but the file has it booked. The confirm is
    // refused, the dialog stays open and the sheet reloads.
    QTest::mouseClick(mine->table(7).picLibero, Qt::LeftButton);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kTakenElsewhere);
    EXPECT_EQ(shown(mine, 7)[2], QStringLiteral("Theirs")) << "the sheet now shows the other booking";

    theirs->hide();
    // The second sheet is destroyed before the file is read, so nothing of it is open any more.
    theirs.reset();
    const DayBookings onDisk = fileDay("12/12/2026");
    EXPECT_EQ(onDisk.Prenotazioni[2]["Cliente"], QStringLiteral("Mine"));
    EXPECT_EQ(onDisk.Prenotazioni[6]["Cliente"], QStringLiteral("Theirs"));
    // Both sheets wrote the one record of that day.
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()).size(), kRecordSize);
}

TEST_P(BookingRoadTest, LoadingShowsTheLaterOfTwoRecordsAndOnlyPrenotatoIsRed)
{
    DayBookings earlier, later;
    earlier.Data = later.Data = QStringLiteral("12/12/2026");
    earlier.Prenotazioni[0] = TableBooking::of({"1", "", "Vecchio", "2", "", "", "Prenotato", ""});
    later.Prenotazioni[1] = TableBooking::of({"2", "", "Nuovo", "2", "", "", " Prenotato ", ""});
    later.Prenotazioni[2] = TableBooking::of({"3", "", "Minuscolo", "2", "", "", "prenotato", ""});
    // The file holds two records for the same date, then 10 stray bytes.
    writeFile(QStringLiteral("2026") + ext(), encodeDay(earlier) + encodeDay(later) + QByteArray(10, 'z'));
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    // The later record is the one loaded, and the stray tail does not stop the load.
    EXPECT_EQ(sheet->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(shown(sheet, 1), (QStringList{"", "", "", "", "", "", "", "", "green"}))
        << "icons follow the record that wins";
    EXPECT_EQ(shown(sheet, 2).last(), QStringLiteral("red"));
    // Only the exact word turns the icon red: " Prenotato " with spaces does, lower-case
    // "prenotato" does not, and the text is shown as it is stored.
    EXPECT_EQ(shown(sheet, 3), (QStringList{"3", "", "Minuscolo", "2", "", "", "prenotato", "", "green"}));
}

TEST_P(BookingRoadTest, ChooserReturnsToTheMainMenuAndStartsOnTodayEachTime)
{
    DateChooser *chooser = chooserOf(service());
    ui::switchWindow(frmAvvio, chooser);
    // The fixture's today is 12 December 2026, and the calendar starts on it.
    EXPECT_EQ(chooser->calAppuntamenti->selectedDate(), QDate(2026, 12, 12));
    EXPECT_EQ(chooser->lblMemory->text(), QStringLiteral("avvio"));
    chooser->calAppuntamenti->setSelectedDate(QDate(2020, 1, 1));
    chooser->imgEsciClick();
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_FALSE(sheetOf(service())->isVisible());
    // Leaving the chooser writes no file, whatever date was chosen.
    EXPECT_TRUE(dirEntries().isEmpty());

    ui::switchWindow(frmAvvio, chooser);
    // The date chosen before is forgotten: back to today.
    EXPECT_EQ(chooser->calAppuntamenti->selectedDate(), QDate(2026, 12, 12));
    QString title, text;
    fake.onModal([&](QDialog *d) {
        auto *guida = qobject_cast<TfrmGuida *>(d);
        ASSERT_TRUE(guida);
        title = guida->lblTitolo->text();
        text = guida->txtGuida->toPlainText();
    });
    chooser->imgGuidaClick();
    EXPECT_EQ(title, QStringLiteral("Applicazioni Prenotazioni Pranzo e Cena.")) << "the same for both services";
    EXPECT_TRUE(text.startsWith(QStringLiteral("Le applicazioni Prenotazioni Pranzo e Prenotazioni Cene")));
    chooser->close(); // the title bar's close control
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_FALSE(sheetOf(service())->isVisible());

    // Return on the focused "Visualizza prenotazioni" opens today's sheet.
    ui::switchWindow(frmAvvio, chooser);
    chooser->btnApriPreventivi->setFocus();
    QTest::keyClick(chooser->btnApriPreventivi, Qt::Key_Return);
    ASSERT_TRUE(sheetOf(service())->isVisible());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(sheetOf(service())->txtData->text(), QStringLiteral("12/12/2026"));
}

TEST_P(BookingRoadTest, StatusLineNamesWhatAClickDoesAndTheBackgroundClearsIt)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    // The headless screen is smaller than the sheet: give it its designed size.
    sheet->setWindowState(Qt::WindowNoState);
    sheet->resize(1016, 713);
    const QString kept = QStringLiteral("kept");
    // Each control comes with the status text that pointing at it must leave. An empty text means
    // the line is cleared, and "kept" means it is left alone.
    const struct {
        const char *control;
        QString text;
    } cases[] = {
        {"picLibero012", QStringLiteral("Registra la prenotazione del tavolo n. 12.")},
        {"picLibero100", QStringLiteral("Registra la prenotazione del tavolo n. 100.")},
        {"cmdRiepilogo", QStringLiteral("Visualizza un elenco riepilogativo di tutte le prenotazioni del giorno.")},
        {"cmdEsci", QStringLiteral("Esci da questo ambiente di lavoro.")},
        {"panContainer", QString()},
        {"shpContainer", QString()},
        {"shpIstruzioni", QString()},
        {"shpTavoli", QString()},
        {"shpInfo", QString()},
        {"bkgData", QString()},
        // Labels and the picture of the instruction strip leave the line alone.
        {"lblInfo01", kept},
        {"titData", kept},
        {"icoCuoco", kept},
    };
    for (const auto &c : cases) {
        QWidget *control = sheet->findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        // The line is reset before each control, so that a "kept" case proves the control left it
        // alone.
        sheet->panInfo->setText(kept);
        // A background is touched near its bottom right corner, where nothing lies on it.
        const bool background = QByteArray(c.control).startsWith("sh") || QByteArray(c.control).startsWith("pan")
                                || QByteArray(c.control).startsWith("bkg");
        const QPoint at = background ? control->rect().bottomRight() - QPoint(3, 3) : control->rect().center();
        // The point must hit this very control, or the case would measure whatever lies on top of
        // it.
        ASSERT_EQ(sheet->childAt(control->mapTo(sheet, at)), control) << c.control;
        QTest::mouseMove(control, at);
        // The second move, one pixel on, makes the pointer move while it is already over the
        // control.
        QTest::mouseMove(control, at + QPoint(1, 1));
        EXPECT_EQ(sheet->panInfo->text(), c.text) << c.control;
    }
}

TEST_P(BookingRoadTest, TheInstructionLinesEndBeforeTheDateBox)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    const QWidget *box = sheet->findChild<QWidget *>(QStringLiteral("bkgData"));
    ASSERT_NE(box, nullptr);
    for (QLabel *line : {sheet->lblInfo01, sheet->lblInfo02}) {
        // This is where the text ends in the label's own font, which may be short of the label's
        // frame. The frame is checked on the next line.
        const int end = line->x() + QFontMetrics(line->font()).horizontalAdvance(line->text());
        EXPECT_LT(end, box->x()) << line->objectName().toStdString();
        EXPECT_LT(line->geometry().right(), box->x()) << line->objectName().toStdString();
    }
}

TEST_P(BookingRoadTest, AChangeOrCancelOnAStaleSheetIsRefusedAndTheSheetShowsTheFile)
{
    for (const bool cancelling : {false, true}) {
        // The two rounds use different days, so the second round does not meet the first round's
        // bookings.
        const QDate date(2026, 12, cancelling ? 13 : 12);
        const QString day = date.toString(QStringLiteral("dd/MM/yyyy"));
        DaySheet *mine = openDay(date);
        book(mine, 5, {"20:00", "2", "Rossi", "", "", ""});
        // Another workstation cancels Rossi and books table 5 for Bianchi.
        const QString year = path(QStringLiteral("2026") + ext());
        const DayBookings rossi = fileDay(day);
        // The cancellation is made against the day as loaded, with Rossi's entry for table 5 as
        // the one expected there.
        applyAction(year, day, rossi, 5, BookingAction::Cancel, {}, rossi.Prenotazioni[4]);
        // The book action is given no table number and no state, yet the sheet later shows "5" and
        // "Prenotato".
        applyAction(year, day, rossi, 5, BookingAction::Book,
                    TableBooking::of({"", "21:00", "Bianchi", "4", "", "", "", ""}));
        const QByteArray theirs = readFile(QStringLiteral("2026") + ext());

        fake.messages.clear();
        bool stillOpen = false;
        fake.onModal([&](QDialog *d) {
            auto *dialog = static_cast<BookingChangeDialog *>(d);
            if (cancelling) {
                dialog->btnAnnulla->click();
            } else {
                fill(dialog, {"20:30", "3", "Rossi", "", "", ""});
                dialog->btnConferma->click();
            }
            stillOpen = dialog->isVisible();
        });
        QTest::mouseClick(mine->table(5).picPrenotato, Qt::LeftButton);
        EXPECT_TRUE(stillOpen) << cancelling;
        ASSERT_FALSE(fake.messages.empty());
        EXPECT_EQ(fake.messages.back().kind, ui::BoxKind::Warning);
        EXPECT_EQ(fake.messages.back().text, kChangedElsewhere);
        EXPECT_EQ(readFile(QStringLiteral("2026") + ext()), theirs) << "Bianchi's booking is kept";
        // The refused sheet reloads and shows the other workstation's booking.
        EXPECT_EQ(shown(mine, 5), (QStringList{"5", "21:00", "Bianchi", "4", "", "", "Prenotato", "", "red"}));
    }
}

TEST_P(BookingRoadTest, AFailedFlushLeavesTheDayAsItWasAndTheRetrySaves)
{
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    struct Attempt {
        bool openAfterFailure = false, openAfterRetry = true;
        QString sheetAfterFailure;
    };
    // The FaultGuard lives only for the first click, so the flush fails once and the second click
    // saves normally.
    auto twice = [&](Attempt &a, QPushButton *save) {
        {
            FaultGuard flush(records::FileOp::Sync);
            save->click();
        }
        a.openAfterFailure = save->window()->isVisible();
        a.sheetAfterFailure = shown(sheet, 9).join(QLatin1Char('|'));
        save->click();
        a.openAfterRetry = save->window()->isVisible();
    };
    Attempt booking, changing;
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingEntryDialog *>(d);
        fill(dialog, {"20:00", "2", "Rossi", "", "", ""});
        twice(booking, dialog->btnConferma);
    });
    QTest::mouseClick(sheet->table(9).picLibero, Qt::LeftButton);
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingChangeDialog *>(d);
        fill(dialog, {"21:00", "6", "Rossi", "", "", ""});
        twice(changing, dialog->btnConferma);
    });
    QTest::mouseClick(sheet->table(9).picPrenotato, Qt::LeftButton);

    // A write whose flush failed is taken back: the file and the sheet hold the
    // day as it was (the first booking made the day's record, the change found
    // the booking), and saving again writes it and closes.
    EXPECT_TRUE(booking.openAfterFailure);
    // The day had no record yet, so taking the write back leaves table 9's eight fields empty and
    // the icon green.
    EXPECT_EQ(booking.sheetAfterFailure, QStringLiteral("||||||||green"));
    EXPECT_FALSE(booking.openAfterRetry);
    EXPECT_TRUE(changing.openAfterFailure);
    // The change was taken back, so the booking made just before still shows.
    EXPECT_EQ(changing.sheetAfterFailure, QStringLiteral("9|20:00|Rossi|2|||Prenotato||red"));
    EXPECT_FALSE(changing.openAfterRetry);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    EXPECT_EQ(fake.messages[1].text, ui::kArchiveError);
    // The retries wrote one record and added no second one.
    EXPECT_EQ(readFile(QStringLiteral("2026") + ext()).size(), kRecordSize);
    EXPECT_EQ(fileDay("12/12/2026").Prenotazioni[8]["TotPersone"], QStringLiteral("6"));
}

TEST_P(BookingRoadTest, TheCalendarOffersOnlyFourDigitYears)
{
    DateChooser *chooser = chooserOf(service());
    ui::switchWindow(frmAvvio, chooser);
    // The calendar's range is years 1 to 9999, so every year has four digits.
    EXPECT_EQ(chooser->calAppuntamenti->minimumDate(), QDate(1, 1, 1));
    EXPECT_EQ(chooser->calAppuntamenti->maximumDate(), QDate(9999, 12, 31));
    chooser->imgEsciClick();

    // Year 1 works like any other: its bookings are found again.
    DaySheet *sheet = openDay(QDate(1, 1, 1));
    EXPECT_EQ(sheet->txtData->text(), QStringLiteral("01/01/0001"));
    // Year 1's file name is padded to four digits.
    EXPECT_EQ(sheet->lblFile->text(), path(QStringLiteral("0001") + ext()));
    book(sheet, 1, {"20:00", "2", "Rossi", "", "", ""});
    // Opening again reads the booking back from the file.
    sheet = openDay(QDate(1, 1, 1));
    EXPECT_EQ(shown(sheet, 1)[2], QStringLiteral("Rossi"));
}

TEST_P(BookingRoadTest, TheSecondInstructionLineIsAsLargeAsTheTableRegisters)
{
    // The tables window is built first, so its label exists to compare with.
    frmTavoli->ensureBuilt();
    DaySheet *sheet = openDay(QDate(2026, 12, 12));
    const auto size = [](QWidget *w) { return child<QLabel>(w, "lblInfo02")->font().pixelSize(); };
    EXPECT_EQ(size(sheet), size(frmTavoli));
    // QFont::pixelSize gives -1 for a size set in points, so this also checks the size was set in
    // pixels.
    EXPECT_GT(size(sheet), 8);
}

// The third argument names each instance by its service, so the test names end in "Lunch" or
// "Dinner".
INSTANTIATE_TEST_SUITE_P(Services, BookingRoadTest, ::testing::Values(MealService::Lunch, MealService::Dinner),
                         [](const auto &param) { return param.param == MealService::Lunch ? "Lunch" : "Dinner"; });

} // namespace
