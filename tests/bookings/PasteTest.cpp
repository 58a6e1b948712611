// Text pasted into the booking dialogs obeys the rules of typed text, so the
// day record holds what the dialog showed; only fields that go into a record
// refuse characters Windows-1252 cannot hold.

#include "Services.h"
#include "app/TfrmAvvio.h"
#include "bookings/BookingDialogs.h"
#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"
#include "checks/TfrmAllegaCartella.h"
#include "core/BookingYearFile.h"
#include "support/Gui.h"
#include "support/VelmoraTest.h"
#include "tables/TfrmTavoli.h"
#include "ui/MessageBox.h"
#include "ui/Navigation.h"
#include "ui/Widgets.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bookings;

namespace {

// Puts the text on the clipboard, focuses the field and moves the cursor to the end without
// selecting, then sends Ctrl+V, so the pasted text is appended to what the field holds and goes
// through the field's own paste handling.
void pasteInto(QLineEdit *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    field->end(false);
    QTest::keySequence(field, QKeySequence(QStringLiteral("Ctrl+V")));
}

class PasteTest : public ServiceTest {};

// Opens the lunch day sheet for 5 March 2026 through its date chooser, then books table 12 through
// the entry dialog, whose fields are filled by the handler given to fake.onModal.
TEST_F(PasteTest, ABookingIsStoredAsTheDialogShowedIt)
{
    DateChooser *chooser = chooserOf(MealService::Lunch);
    ui::switchWindow(frmAvvio, chooser);
    chooser->calAppuntamenti->setSelectedDate(QDate(2026, 3, 5));
    chooser->btnApriPreventivi->click();
    // Runs pending events so that what the click set going has happened before the sheet is used.
    QCoreApplication::processEvents();
    DaySheet *sheet = sheetOf(MealService::Lunch);

    // 400 characters, so the note shows only the 250 it keeps, as the check after the handler
    // expects.
    const QString longNote = QString(400, QLatin1Char('n'));
    QStringList shown;
    fake.onModal([&](QDialog *d) {
        auto *dialog = static_cast<BookingEntryDialog *>(d);
        pasteInto(dialog->txtTotPersone, QStringLiteral("dodici persone"));
        // A paste that breaks the field's rules is refused whole: nothing of "dodici persone" is
        // kept.
        EXPECT_EQ(dialog->txtTotPersone->text(), QString());
        pasteInto(dialog->txtTotPersone, QStringLiteral("12"));
        // Ł is outside Windows-1252, so the whole name is refused; "Nicolò" is then taken because
        // ò fits.
        pasteInto(dialog->txtCliente, QStringLiteral("Łukasz Nowak"));
        EXPECT_EQ(dialog->txtCliente->text(), QString());
        pasteInto(dialog->txtCliente, QStringLiteral("Nicolò Rossi"));
        pasteInto(dialog->txtNote, longNote);
        // What the dialog shows just before confirming, compared later with the stored record.
        for (QLineEdit *e : {dialog->txtTotPersone, dialog->txtCliente, dialog->txtNote})
            shown << e->text();
        dialog->btnConferma->click();
    });
    QTest::mouseClick(sheet->table(12).picLibero, Qt::LeftButton);

    EXPECT_EQ(shown, (QStringList{"12", "Nicolò Rossi", longNote.left(250)}));
    // Table 12 is read back as entry 11 of the day's bookings in the year file.
    const TableBooking stored =
        loadDay(path(QStringLiteral("2026.pra")), QStringLiteral("05/03/2026")).day.Prenotazioni[11];
    EXPECT_EQ((QStringList{stored["TotPersone"], stored["Cliente"], stored["Note"]}), shown);
    // Refused pastes raise no message box.
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PasteTest, OnlyRecordFieldsRefuseWhatTheCodePageCannotHold)
{
    TfrmPrenotaCena entry(nullptr, *frmCene, 1);
    TfrmAnnullaPranzo change(nullptr, *frmPranzi, 1);
    TfrmAllegaCartella attachments(*frmFornitori);
    frmTavoli->show(); // its fields are made when it is first shown
    const struct {
        QWidget *window;
        const char *field;
        bool record;
    } cases[] = {
        {&entry, "txtCliente", true},      {&entry, "txtTelCel", true},   {&entry, "txtMenu", true},
        {&change, "txtMenu", true},        {&change, "txtNote", true},    {&attachments, "txtDesc01", true},
        {&attachments, "txtDesc03", true}, {frmTavoli, "txtNome", false}, {frmTavoli, "txtCameriere", false},
        {frmTavoli, "txtNote", false},
    };
    for (const auto &c : cases) {
        auto *edit = child<QLineEdit>(c.window, c.field);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        // Typing drops Ł character by character, leaving "ukasz" in record fields, while the paste
        // " Łódź" is refused whole there; fields outside records take both.
        typeInto(edit, QStringLiteral("Łukasz"));
        pasteInto(edit, QStringLiteral(" Łódź"));
        EXPECT_EQ(edit->text(), c.record ? QStringLiteral("ukasz") : QStringLiteral("Łukasz Łódź")) << c.field;
        // What the code page holds comes in whichever way it is entered.
        edit->clear();
        typeInto(edit, QStringLiteral("Città"));
        // Curly quotes and € are in Windows-1252, so every field takes them, typed or pasted.
        pasteInto(edit, QStringLiteral(" “5 €”"));
        EXPECT_EQ(edit->text(), QStringLiteral("Città “5 €”")) << c.field;
    }
}

TEST_F(PasteTest, AnAttachmentDescriptionIsCutWhenEnteredNotWhenStored)
{
    TfrmAllegaCartella attachments(*frmFornitori);
    auto *description = child<QLineEdit>(&attachments, "txtDesc02");
    pasteInto(description, QString(300, QLatin1Char('d')));
    // Entering cuts at 250 characters, while setText afterwards is not cut.
    EXPECT_EQ(description->text(), QString(250, QLatin1Char('d')));
    // A description that the program puts there stays whole.
    description->setText(QString(260, QLatin1Char('e')));
    EXPECT_EQ(description->text().size(), 260);
}

} // namespace
