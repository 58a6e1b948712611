// The program on a folder the user may only read (a read-only share, a
// write-protected stick, files of another user): the login, the registers,
// a day sheet and a grid show what the folder holds; a save says in Italian
// that it failed and writes nothing, no leftover either. The test runs again
// in a child process that cannot write the folder (support/ReadOnlyFolder.h);
// the parent prepares the folder and finds it unchanged afterwards.

#include "support/ReadOnlyFolder.h"
#include "app/Crypt.h"
#include "app/TfrmPassword.h"
#include "bookings/BookingDialogs.h"
#include "bookings/DaySheet.h"
#include "core/BookingYearFile.h"
#include "core/CustomerCard.h"
#include "core/QuoteRecord.h"
#include "core/StaffCard.h"
#include "customers/TfrmExpFornitori.h"
#include "customers/TfrmFornitori.h"
#include "quotes/TfrmPrescrizioni.h"
#include "records/Archive.h"
#include "records/IniFile.h"
#include "staff/TfrmIstruttori.h"
#include "support/Gui.h"
#include "support/GridColumns.h"
#include "support/Records.h"
#include "support/VelmoraTest.h"
#include "tables/TfrmTavoli.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using readonly::Way;

namespace {

// The refusal a wrong password gets: seeing it shows the login read the password store instead of
// finding it unreadable.
const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
// What a password change says when it cannot rewrite the store; it comes as a plain box, unlike
// the archive errors of the other saves.
const QString kPasswordNotChanged =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                   "modifica della password. Si consiglia di reinstallare il software.");

// Each test runs once per Way in readonly::kWays, and wayName gives each instance its name.
class ReadOnlyFolderTest : public VelmoraTest, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override
    {
        // In the child run, the fake's folder is the one the parent filled, so path() and every
        // window read those files.
        if (readonly::inChild())
            fake.folder = readonly::childFolder();
    }
    // Runs the test again where the folder, filled as a restaurant has it,
    // cannot be written. True in that run.
    bool readOnlyRun()
    {
        // Each test body passes through here twice: the parent fills the folder, starts the child
        // and gets false, so it skips the body; the child gets true and runs it.
        if (readonly::inChild())
            return true;
        // The folder is filled before the child starts, because the child cannot write it.
        fill();
        readonly::runInChild(fake.folder, GetParam());
        return false;
    }
    void fill()
    {
        // The stored password is written encrypted and in capitals; the login later accepts it
        // typed in lower case.
        records::TIniFile store(path(QStringLiteral("unins000.dll")));
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                          TCrypt::Encripta(QStringLiteral("PONDERAVOLISCO")));
        store.close();
        // Table 12's section gives the name the tables window shows at list row 11, and quote
        // numbering starts at 101.
        writeFile(QStringLiteral("Velmora.ini"), "\xEF\xBB\xBF[Descrizione Tavolo 12]\nNome=Veranda\nCapienza=6\n\n"
                                                 "[Numerazione Preventivi]\nInizio=101\nAnnoSolare=No\n");
        // The two cards go in this order, so cmdPrimo shows the first and cmdAvanti moves to the
        // second, at position 2.
        append(customers::kCustomerCard, customers::kCustomerArchive,
               {{{"Ditta", "Rossi Mario"}, {"ComuneRes", "Roma"}}, {{"Ditta", "Bianchi Srl"}}});
        append(staff::kStaffLayout, staff::kStaffArchiveName,
               {{{"Cognome", "Verdi"}, {"Nome", "Anna"}}, {{"Cognome", "Neri"}, {"Nome", "Luca"}}});
        // The year's quotes are numbered 101 and 102, so a new quote is expected to get 103.
        append(quotes::kQuoteLayout, QStringLiteral("2026.mnu"),
               {{{"NumFatt", "101"}, {"Cliente", "Rossi Mario"}}, {{"NumFatt", "102"}, {"Cliente", "Gialli"}}});
        bookings::DayBookings day;
        day.Data = QStringLiteral("12/12/2026");
        // Slot 11 holds the booking whose first field names table 12, which the sheet shows as
        // booked with the client in fields[2].
        day.Prenotazioni[11] = bookings::TableBooking::of({"12", "20:30", "Ferri", "4", "", "", "Prenotato", ""});
        writeFile(QStringLiteral("2026.pra"), bookings::encodeDay(day));
    }
    void append(const records::LayoutView &layout, const QString &file, const QList<FieldValues> &cards)
    {
        // Each record is sized by the layout, and the cards are appended in list order.
        records::Archive archive(path(file), layout.size());
        for (const FieldValues &card : cards)
            archive.append(recordOf(layout, card));
    }
    // Clicks a workspace button found by its object name.
    static void click(ui::CardWorkspace &w, const char *button) { clickOn(w.button(QString::fromLatin1(button))); }
};

TEST_P(ReadOnlyFolderTest, TheWindowsShowWhatTheFolderHolds)
{
    // The parent stops here; only the child checks the windows.
    if (!readOnlyRun())
        return;
    {
        // The store was read: a wrong password is refused, not reported unreadable...
        TfrmPassword login;
        login.show();
        typeInto(login.txtPassword, QStringLiteral("sbagliata"));
        pressReturn(login.txtPassword);
        EXPECT_EQ(fake.lastMessage(), kWrongPassword);
        // Cleared so that the check at the end sees only messages raised after the expected
        // refusal.
        fake.messages.clear();
        // ...and the right one opens the main menu.
        QWidget mainMenu;
        // Gives the login the window it shows once the password is accepted.
        login.setWindows(&mainMenu, nullptr);
        login.txtPassword->clear();
        typeInto(login.txtPassword, QStringLiteral("ponderavolisco"));
        pressReturn(login.txtPassword);
        EXPECT_TRUE(mainMenu.isVisible());
        EXPECT_FALSE(login.isVisible());
    }
    {
        TfrmFornitori w;
        w.show();
        click(w, "cmdPrimo");
        EXPECT_EQ(w.text(QStringLiteral("txtDitta")), QStringLiteral("Rossi Mario"));
        click(w, "cmdAvanti");
        EXPECT_EQ(w.text(QStringLiteral("txtDitta")), QStringLiteral("Bianchi Srl"));
        EXPECT_EQ(w.lblPosizione->text(), QStringLiteral("2"));
    }
    {
        TfrmIstruttori w;
        w.show();
        click(w, "cmdUltimo");
        EXPECT_EQ(w.text(QStringLiteral("txtCognome")), QStringLiteral("Neri"));
    }
    {
        TfrmPrescrizioni w;
        w.setArchive(path(QStringLiteral("2026.mnu")));
        w.show();
        click(w, "cmdPrimo");
        EXPECT_EQ(w.text(QStringLiteral("txtCliente")), QStringLiteral("Rossi Mario"));
        click(w, "cmdNuovo");
        // The new number follows the highest of the year's two quotes, 102.
        EXPECT_EQ(w.text(QStringLiteral("txtNumFatt")), QStringLiteral("103")) << "after the year's two quotes";
    }
    {
        TfrmTavoli w;
        w.show();
        QListWidgetItem *item = w.lstTavoli->item(11);
        // The row is scrolled into view first, so the centre of its rectangle is a point the click
        // can reach.
        w.lstTavoli->scrollToItem(item);
        QTest::mouseClick(w.lstTavoli->viewport(), Qt::LeftButton, {}, w.lstTavoli->visualItemRect(item).center());
        EXPECT_EQ(w.txtNome->text(), QStringLiteral("Veranda"));
    }
    {
        TfrmPranzi sheet;
        sheet.setDay(QDate(2026, 12, 12));
        sheet.show();
        EXPECT_TRUE(sheet.table(12).picPrenotato->isVisibleTo(&sheet));
        EXPECT_EQ(sheet.table(12).fields[2]->text(), QStringLiteral("Ferri"));
        EXPECT_EQ(sheet.lblPosizione->text(), QStringLiteral("1"));
        // Hiding and showing the sheet again makes it show the 2027 day, which has no file, so
        // every table is free.
        sheet.setDay(QDate(2027, 1, 5)); // a year without a file: free tables, and no file made
        sheet.hide();
        sheet.show();
        EXPECT_TRUE(sheet.table(12).picLibero->isVisibleTo(&sheet));
    }
    {
        TfrmExpFornitori grid;
        grid.show();
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cell(1, columnOf(grid, QStringLiteral("colDitta"))), QStringLiteral("Bianchi Srl"));
    }
    // None of the windows above raised a message.
    EXPECT_TRUE(fake.messages.empty()) << fake.lastMessage().toStdString();
}

TEST_P(ReadOnlyFolderTest, ASaveSaysItFailedAndWritesNothing)
{
    if (!readOnlyRun())
        return;
    // Requires at least one message. Questions are skipped, and every other message must have the
    // given kind and text. The list is then cleared for the next save.
    const auto expectOnly = [this](ui::BoxKind kind, const QString &text, const char *what) {
        ASSERT_FALSE(fake.messages.empty()) << what;
        for (const ShownMessage &m : fake.messages) {
            if (m.kind != ui::BoxKind::Question) {
                EXPECT_EQ(m.kind, kind) << what;
                EXPECT_EQ(m.text, text) << what;
            }
        }
        fake.messages.clear();
    };
    {
        TfrmFornitori w;
        w.show();
        click(w, "cmdPrimo");
        w.setText(QStringLiteral("txtDitta"), QStringLiteral("Rossi Mario e figli"));
        click(w, "cmdSalva");
        // Saving a changed card fails with the archive error.
        expectOnly(ui::BoxKind::Error, ui::kArchiveError, "a changed card");
        click(w, "cmdNuovo");
        w.setText(QStringLiteral("txtDitta"), QStringLiteral("Neri"));
        click(w, "cmdSalva");
        expectOnly(ui::BoxKind::Error, ui::kArchiveError, "a new card");
        // A new card that failed to save gets no position in the archive.
        EXPECT_EQ(w.lblPosizione->text(), QString()) << "the card has no number in the archive";
    }
    {
        TfrmPranzi sheet;
        sheet.setDay(QDate(2026, 12, 12));
        sheet.show();
        // Clicking a free table opens the booking dialog. This handler fills in the party size and
        // client and confirms.
        fake.onModal([](QDialog *d) {
            auto *dialog = qobject_cast<BookingEntryDialog *>(d);
            ASSERT_TRUE(dialog);
            typeInto(dialog->txtTotPersone, QStringLiteral("2"));
            typeInto(dialog->txtCliente, QStringLiteral("Sala"));
            dialog->btnConferma->click();
        });
        QTest::mouseClick(sheet.table(5).picLibero, Qt::LeftButton);
        expectOnly(ui::BoxKind::Error, ui::kArchiveError, "a booking");
        // After the failed write, table 5 still shows free, because the sheet shows what the file
        // holds.
        EXPECT_TRUE(sheet.table(5).picLibero->isVisibleTo(&sheet)) << "the sheet shows what the file holds";
        EXPECT_EQ(sheet.table(12).fields[2]->text(), QStringLiteral("Ferri"));
    }
    {
        TfrmTavoli w;
        w.show();
        QListWidgetItem *item = w.lstTavoli->item(11);
        w.lstTavoli->scrollToItem(item);
        QTest::mouseClick(w.lstTavoli->viewport(), Qt::LeftButton, {}, w.lstTavoli->visualItemRect(item).center());
        w.txtNome->setText(QStringLiteral("Giardino"));
        // Renaming the table and saving fails with the archive error.
        clickOn(w.btnSalva);
        expectOnly(ui::BoxKind::Error, ui::kArchiveError, "a table card");
    }
    {
        TfrmCambiaPassword w;
        w.show();
        typeInto(w.txtPasswordOld, QStringLiteral("ponderavolisco"));
        typeInto(w.txtPasswordNew, QStringLiteral("Segreta99"));
        typeInto(w.txtConferma, QStringLiteral("Segreta99"));
        clickOn(w.cmdOK);
        // The change is typed with the right old password and a matching confirmation, so only the
        // failed write can refuse it.
        expectOnly(ui::BoxKind::Plain, kPasswordNotChanged, "a password change");
    }
    {
        TfrmExpFornitori grid;
        grid.show();
        clickOn(grid.cmdEsporta);
        expectOnly(ui::BoxKind::Plain, ui::kExportError, "an export");
        // After the failed export nothing was opened.
        EXPECT_TRUE(fake.opened.empty());
    }
    // The parent finds every file as it was, and nothing added.
}

// One instance per way of making the folder unwritable.
INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyFolderTest, readonly::kWays, readonly::wayName);

} // namespace
