// The four check windows: their shape, typing in their edits, and what the
// user sees when a card opens one and presses "Controlla".

#include "checks/CheckWindows.h"
#include "customers/TfrmFornitori.h"
#include "quotes/TfrmPrescrizioni.h"
#include "staff/TfrmIstruttori.h"
#include "support/Registers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// One row per check window: how to make it, the caption and instruction it must show, the object
// name of its edit, the keys to type and what the edit must hold afterwards. The pair shows the
// edit's filtering: in the VAT window "12a3 4-5678901234" loses the letter, blank and dash and
// stops at eleven digits, giving "12345678901".
struct ShapeCase {
    // Returns a window with no parent, which the test then owns and deletes through the
    // unique_ptr.
    std::function<checks::CheckWindow *()> make;
    const char *caption;
    const char *instruction;
    const char *edit;
    const char *typed;
    const char *afterTyping;
};

// Lets gtest print a case by its edit name, so a failure shows which window it came from.
std::ostream &operator<<(std::ostream &os, const ShapeCase &c) { return os << c.edit; }

class CheckShape : public VelmoraTest, public ::testing::WithParamInterface<ShapeCase> {};

} // namespace

TEST_P(CheckShape, ControlsAndTyping)
{
    const ShapeCase &c = GetParam();
    // The window has no parent, so only this pointer deletes it when the test ends.
    std::unique_ptr<checks::CheckWindow> w(c.make());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w->findChild<QLabel *>("lblTitolo")->text(), QString::fromUtf8(c.instruction));
    EXPECT_EQ(w->findChild<QPushButton *>("btnControlla")->text(), "Controlla");
    EXPECT_EQ(w->findChild<QPushButton *>("btnChiudi")->text(), "Chiudi");
    auto *edit = w->findChild<QLineEdit *>(c.edit);
    // Stops the test here so a missing edit is never dereferenced below.
    ASSERT_NE(edit, nullptr);
    // edit() must return this very widget, since the card tests read the window's text only
    // through edit().
    EXPECT_EQ(edit, w->edit());
    EXPECT_TRUE(edit->font().fixedPitch());
    EXPECT_EQ(edit->font().family(), "Courier New");
    EXPECT_TRUE(edit->font().bold());
    // QFont::pixelSize gives -1 when the size was set in points, so this also proves the size was
    // set in pixels.
    EXPECT_EQ(edit->font().pixelSize(), 20); // whatever the screen's resolution

    // The window is shown before typing so the keys reach the edit as a user's would.
    w->show();
    // Each character goes through the edit's key filtering: the card row turns 32 digits mixed
    // with blanks, dashes and an x into the first 30 digits, and the IBAN row upper-cases, keeps
    // 27 characters and drops "zz".
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.afterTyping));

    // The limit holds for typing only: a longer text set by the opener stays whole.
    const QString longer(40, QLatin1Char('1'));
    // setText is how a card's value reaches the window: in the card cases a 16-digit code arrives
    // whole in the VAT window, whose typing stops at eleven.
    edit->setText(longer);
    EXPECT_EQ(edit->text(), longer);
}

// Every caption starts with a blank, and each window names its edit differently.
INSTANTIATE_TEST_SUITE_P(
    Windows, CheckShape,
    ::testing::Values(ShapeCase{[] { return new TfrmPartitaIva; }, " Controllo partita IVA",
                                "Immettere il numero di partita IVA e premere il pulsante di controllo.",
                                "txtPartitaIva", "12a3 4-5678901234", "12345678901"},
                      ShapeCase{[] { return new TfrmCodFisc; }, " Controllo codice fiscale",
                                "Immettere il codice fiscale e premere il pulsante di controllo.", "txtCodFisc",
                                " rssmra85t10a562sXY", "RSSMRA85T10A562S"},
                      ShapeCase{[] { return new TfrmCarta; }, " Controllo carta di credito",
                                "Immettere il numero di carta di credito e premere il pulsante di controllo.",
                                "txtNumero", "4111 1111-1111-1111 x 9999 8888 7777 6666",
                                "411111111111111199998888777766"},
                      ShapeCase{[] { return new TfrmIban; }, " Controllo IBAN",
                                "Immettere l'IBAN e premere il pulsante di controllo.", "txtIban",
                                "it60x0542811101000000123456zz", "IT60X0542811101000000123456"}));

// ---------------------------------------------------------------------------
// Opened from the cards

namespace {

// The fixture supplies fake, card() and the card members the tests below use.
class CardChecks : public RegistersTest {};

// What the modal handler notes while the window is open; after the card's click returns the window
// no longer exists, as the last test shows.
struct Seen {
    QString window;
    QString owner;
    QString edit;
    // True when the window is still visible after Controlla, which the cases expect only for a
    // form warning.
    bool openAfter = false;
    bool focusInEdit = false;
};

// Presses "Controlla" in the check window the card opens and notes what became of it.
Seen pressControlla(FakeWorld &fake, QWidget *card, const char *field, const char *button, const QString &value)
{
    // The handler is registered before the card's button is clicked, because it runs inside that
    // click while the dialog is modal, and so fills seen before the function returns.
    Seen seen;
    // The card hands its current field text to the window it opens, so the value is set first.
    card->findChild<QLineEdit *>(field)->setText(value);
    fake.onModal([&seen](QDialog *d) {
        auto *w = qobject_cast<checks::CheckWindow *>(d);
        // ASSERT inside the lambda returns only from the handler; a dialog of another class leaves
        // seen with its defaults and the caller's checks fail.
        ASSERT_NE(w, nullptr);
        // The concrete class is recorded because a tax code of digits opens the VAT window instead
        // of the tax-code one.
        seen.window = QString::fromLatin1(d->metaObject()->className());
        // Empty when the dialog has no parent; the cases expect the opening card's object name.
        seen.owner = d->parentWidget() ? d->parentWidget()->objectName() : QString();
        seen.edit = w->edit()->text();
        w->btnControlla->click();
        // Read after the click: a valid or wrong verdict closes the window, a form warning keeps
        // it open.
        seen.openAfter = w->isVisible();
        // After a form warning the focus must come back to the edit so the user can correct it.
        seen.focusInEdit = w->focusWidget() == w->edit();
    });
    card->findChild<QPushButton *>(button)->click();
    return seen;
}

// One press of a card's check button and everything expected from it; card, field and button are
// object names, since each card names its fields differently.
struct OpenCase {
    const char *card;
    const char *field;
    const char *button;
    const char *value;
    const char *window;
    const char *edit; // what the window's edit holds
    ui::BoxKind kind;
    const char *message; // start of the message
    // True for an empty or wrong-length value, where the window waits for a correction.
    bool staysOpen;
};

// Prints card.button("value") so the failing row can be found among the many that share a card.
std::ostream &operator<<(std::ostream &os, const OpenCase &c)
{
    return os << c.card << "." << c.button << "(\"" << c.value << "\")";
}

class CardCheckCases : public CardChecks, public ::testing::WithParamInterface<OpenCase> {};

// Short names to keep the rows of the table on few lines.
constexpr auto Info = ui::BoxKind::Information;
constexpr auto Warn = ui::BoxKind::Warning;

} // namespace

TEST_P(CardCheckCases, MessageAndWindow)
{
    const OpenCase &c = GetParam();
    const Seen seen = pressControlla(fake, card(c.card), c.field, c.button, QString::fromUtf8(c.value));
    EXPECT_EQ(seen.window, c.window);
    EXPECT_EQ(seen.owner, card(c.card)->objectName());
    EXPECT_EQ(seen.edit, QString::fromUtf8(c.edit));
    // Each press of Controlla must show exactly one message.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, c.kind);
    // Only the start of the message is in the table; on failure the whole text is streamed.
    EXPECT_TRUE(fake.messages[0].text.startsWith(QString::fromUtf8(c.message))) << fake.messages[0].text.toStdString();
    EXPECT_EQ(seen.openAfter, c.staysOpen);
    // Focus is checked only when the window stayed open.
    if (c.staysOpen) {
        EXPECT_TRUE(seen.focusInEdit);
    }
    // Nothing comes back into the card.
    EXPECT_EQ(card(c.card)->findChild<QLineEdit *>(c.field)->text(), QString::fromUtf8(c.value));
}

// The fornitori tax code arrives trimmed but in its own case ("  rssmra85t10a562s " becomes
// "rssmra85t10a562s", "   " becomes ""), while the grouped IBAN arrives whole, 33 characters with
// blanks, and is refused for its length. istruttori names its VAT field txtIva.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardCheckCases,
    ::testing::Values(
        OpenCase{"fornitori", "txtCodFisc", "btnCodFisc", "  rssmra85t10a562s ", "TfrmCodFisc", "rssmra85t10a562s",
                 Info, "Il codice fiscale digitato è VALIDO.", false},
        OpenCase{"fornitori", "txtCodFisc", "btnCodFisc", "RSSMRA85T10A562T", "TfrmCodFisc", "RSSMRA85T10A562T", Warn,
                 "Attenzione: il codice fiscale digitato è ERRATO.", false},
        OpenCase{"fornitori", "txtCodFisc", "btnCodFisc", "   ", "TfrmCodFisc", "", Warn,
                 "Attenzione: il codice fiscale deve essere composto da 16 caratteri", true},
        // A tax code of digits only is a VAT number.
        OpenCase{"istruttori", "txtCodFisc", "btnCodFisc", "01234561205", "TfrmPartitaIva", "01234561205", Info,
                 "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio IVA del "
                 "Comune di Bologna 2.",
                 false},
        OpenCase{"prescrizioni", "txtCodFisc", "btnCodFisc", "1234567890123456", "TfrmPartitaIva", "1234567890123456",
                 Warn, "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.", true},
        OpenCase{"fornitori", "txtPartitaIva", "btnPartitaIva", "12345670018", "TfrmPartitaIva", "12345670018", Warn,
                 "Attenzione: il numero di partita IVA digitato risulta ERRATO!", false},
        OpenCase{"istruttori", "txtIva", "btnIva", "00000000000", "TfrmPartitaIva", "00000000000", Info,
                 "Il numero di partita IVA digitato risulta VALIDO.", false},
        OpenCase{"prescrizioni", "txtPartitaIva", "btnPartitaIva", "", "TfrmPartitaIva", "", Warn,
                 "Attenzione: la partita IVA deve essere composta", true},
        OpenCase{"fornitori", "txtCarta", "btnCarta", "378282246310005", "TfrmCarta", "378282246310005", Info,
                 "Il numero di carta di credito 378282246310005 risulta valido.\r\n\r\nLa carta di credito è del "
                 "tipo American Express.",
                 false},
        OpenCase{"istruttori", "txtCarta", "btnCarta", "32000000000002", "TfrmCarta", "32000000000002", Warn,
                 "Attenzione: il numero digitato risulta ERRATO!", false},
        OpenCase{"istruttori", "txtCarta", "btnCarta", "", "TfrmCarta", "", Warn,
                 "Attenzione: immettere il numero di carta di credito", true},
        OpenCase{"fornitori", "txtIban", "btnIban", "it60x0542811101000000123456", "TfrmIban",
                 "it60x0542811101000000123456", Info, "L'IBAN digitato è VALIDO.", false},
        OpenCase{"istruttori", "txtIban", "btnIban", "IT60X0542811101000000123457", "TfrmIban",
                 "IT60X0542811101000000123457", Warn, "Attenzione: l'IBAN digitato è ERRATO!", false},
        OpenCase{"istruttori", "txtIban", "btnIban", "IT60 X054 2811 1010 0000 0123 456", "TfrmIban",
                 "IT60 X054 2811 1010 0000 0123 456", Warn,
                 "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.", true}));

// A 15-character code first draws the length warning; the user appends the missing letter in the
// same window and checks again, and only then does it close.
TEST_F(CardChecks, CorrectedAfterTheLengthWarningAndCheckedAgain)
{
    frmFornitori->findChild<QLineEdit *>("txtCodFisc")->setText("RSSMRA85T10A562");
    bool closedAtLast = false;
    fake.onModal([&](QDialog *d) {
        // The tax-code button of this card opens TfrmCodFisc, as the table shows, so the cast
        // needs no check.
        auto *w = static_cast<TfrmCodFisc *>(d);
        EXPECT_TRUE(w->focusWidget() == w->txtCodFisc);
        // Return in the edit moves the focus to Controlla without running the check.
        QTest::keyClick(w->txtCodFisc, Qt::Key_Return);
        EXPECT_TRUE(w->focusWidget() == w->btnControlla);
        QTest::keyClick(w->btnControlla, Qt::Key_Return); // the second Return presses it
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->focusWidget() == w->txtCodFisc);
        // The cursor goes to the end without selecting, so the typed "s" follows the 15 characters
        // and makes 16; the edit upper-cases it.
        w->txtCodFisc->end(false);
        QTest::keyClicks(w->txtCodFisc, "s");
        QTest::keyClick(w->txtCodFisc, Qt::Key_Return);
        QTest::keyClick(w->btnControlla, Qt::Key_Return);
        // Read inside the handler, since after the card's click the window is gone.
        closedAtLast = !w->isVisible();
    });
    frmFornitori->findChild<QPushButton *>("btnCodFisc")->click();
    // Two presses of Controlla, two messages: the length warning, then the verdict.
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[1].text, "Il codice fiscale digitato è VALIDO.");
    EXPECT_TRUE(closedAtLast);
}

// Chiudi closes the window with no verdict and no message.
TEST_F(CardChecks, ChiudiClosesWithoutAWord)
{
    frmIstruttori->findChild<QLineEdit *>("txtIban")->setText("IT60X0542811101000000123456");
    bool closed = false;
    fake.onModal([&](QDialog *d) {
        d->findChild<QPushButton *>("btnChiudi")->click();
        // Read inside the handler, before the window is destroyed.
        closed = !d->isVisible();
    });
    frmIstruttori->findChild<QPushButton *>("btnIban")->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(fake.messages.empty());
    // Each opening makes a new window and destroys it afterwards.
    EXPECT_EQ(frmIstruttori->findChildren<checks::CheckWindow *>().size(), 0);
}
