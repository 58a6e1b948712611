// The code fields of the three cards (tax code, IBAN, province, sex): a text
// the program put there in lower case, from an older record or from the
// customer picker, is in capitals after the user's next key, whichever key,
// and a save stores what the screen then shows.

#include "records/Archive.h"
#include "support/CustomerPicker.h"
#include "support/Gui.h"
#include "support/Records.h"
#include "support/Registers.h"
#include "ui/CardWorkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

struct CodeCase {
    const char *card; // as RegistersTest names it
    const char *control;
    const char *field;
    const char *loaded;
    // What the user does once the field has the focus.
    enum Key { End, Letter, ShiftLeft, Backspace } key;
    const char *shown;
    int cursor;
};

void PrintTo(const CodeCase &c, std::ostream *os) { *os << c.card << ' ' << c.control << ' ' << c.loaded; }

void press(QWidget *focus, CodeCase::Key key)
{
    switch (key) {
    case CodeCase::End:
        QTest::keyClick(focus, Qt::Key_End);
        break;
    case CodeCase::Letter:
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClicks(focus, QStringLiteral("x"));
        break;
    case CodeCase::ShiftLeft:
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClick(focus, Qt::Key_Left, Qt::ShiftModifier);
        break;
    case CodeCase::Backspace:
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClick(focus, Qt::Key_Backspace);
        break;
    }
}

class CodeFieldsTest : public RegistersTest, public ::testing::WithParamInterface<CodeCase> {
protected:
    ui::CardWorkspace *workspace() { return static_cast<ui::CardWorkspace *>(card(GetParam().card)); }
    void show(ui::CardWorkspace *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The field takes the focus as a click gives it, then the user's key.
    void touch(ui::CardWorkspace *w)
    {
        QWidget *field = w->findChild<QWidget *>(QString::fromLatin1(GetParam().control));
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        press(w->focusWidget(), GetParam().key);
    }
    void expectShown(ui::CardWorkspace *w)
    {
        QLineEdit *line = w->edit(QString::fromLatin1(GetParam().control));
        EXPECT_EQ(line->text(), QString::fromLatin1(GetParam().shown));
        EXPECT_EQ(line->cursorPosition(), GetParam().cursor);
        if (GetParam().key == CodeCase::ShiftLeft) {
            EXPECT_EQ(line->selectedText(), QString(QLatin1Char(GetParam().shown[line->cursorPosition()])))
                << "the selection stays on its character";
        }
    }
};

TEST_P(CodeFieldsTest, ALowerCaseCodeOfAnOlderRecordIsInCapitalsAtTheNextKey)
{
    const CodeCase &c = GetParam();
    ui::CardWorkspace *w = workspace();
    if (w == frmPrescrizioni)
        prescrizioni.setArchive(path(QStringLiteral("2026.mnu")));
    const records::LayoutView &layout = w->shape().record;
    // What each card needs for a save.
    FieldValues values = std::string(c.card) == "fornitori"    ? FieldValues{{"Ditta", "Rossi"}}
                         : std::string(c.card) == "istruttori" ? FieldValues{{"Cognome", "Rossi"},
                                                                             {"Nome", "Mario"},
                                                                             {"Decorrenza", "01/01/2026"},
                                                                             {"Scadenza", "01/02/2026"},
                                                                             {"Preavviso", "30"}}
                                                               : FieldValues{{"Ristorante", "Da Mario"},
                                                                             {"NumFatt", "1"},
                                                                             {"Data", "10/12/2026"},
                                                                             {"Cliente", "Rossi"},
                                                                             {"TotPersone", "4"}};
    values.insert(QString::fromLatin1(c.field), QString::fromLatin1(c.loaded));
    records::Archive(w->archivePath(), layout.size()).append(recordOf(layout, values));
    show(w);
    clickOn(w->button(QStringLiteral("cmdPrimo")));
    ASSERT_EQ(w->text(QString::fromLatin1(c.control)), QString::fromLatin1(c.loaded));
    touch(w);
    expectShown(w);

    // What the save stores is what the screen shows.
    w->button(QStringLiteral("cmdSalva"))->setFocus();
    w->cmdSalvaClick();
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
    records::Archive archive(w->archivePath(), layout.size());
    EXPECT_EQ(fieldOf(layout, archive.read(1), QString::fromLatin1(c.field)), w->text(QString::fromLatin1(c.control)));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CodeFieldsTest,
    ::testing::Values(
        CodeCase{"fornitori", "txtCodFisc", "CodFisc", "rssmra80a01h501", CodeCase::Letter, "RSSMRA80A01H501X", 16},
        CodeCase{"fornitori", "txtIban", "Iban", "it60x0542811101000000123456", CodeCase::End,
                 "IT60X0542811101000000123456", 27},
        CodeCase{"fornitori", "txtProvRes", "ProvRes", "mi", CodeCase::ShiftLeft, "MI", 1},
        CodeCase{"istruttori", "txtCodFisc", "CodFisc", "rssmra80a01h501x", CodeCase::Backspace, "RSSMRA80A01H501", 15},
        CodeCase{"istruttori", "txtSesso", "Sesso", "f", CodeCase::End, "F", 1},
        CodeCase{"istruttori", "txtProvNasc", "ProvNasc", "rm", CodeCase::End, "RM", 2},
        CodeCase{"istruttori", "txtProvRes", "ProvRes", "to", CodeCase::ShiftLeft, "TO", 1},
        CodeCase{"istruttori", "txtIban", "Iban", "it60x054", CodeCase::Letter, "IT60X054X", 9},
        CodeCase{"preventivi", "txtCodFisc", "CodFisc", "rss mra", CodeCase::End, "RSS MRA", 7},
        // A full field refuses the letter; its release still counts.
        CodeCase{"preventivi", "txtProvRes", "ProvRes", "na", CodeCase::Letter, "NA", 2}),
    [](const auto &param) {
        return std::string(param.param.card) + "_" + param.param.control + "_" + std::to_string(param.index);
    });

// The customer picker of the quote editor brings the customer's values as
// the customer card holds them; the next key puts the codes in capitals.
class PickedCodeTest : public RegistersTest {};

TEST_F(PickedCodeTest, ALowerCaseCodeFromThePickerIsInCapitalsAtTheNextKey)
{
    prescrizioni.setArchive(path(QStringLiteral("2026.mnu")));
    const records::LayoutView &customer = fornitori.shape().record;
    records::Archive(fornitori.archivePath(), customer.size())
        .append(recordOf(customer, {{"Ditta", "Rossi"}, {"CodFisc", "rssmra80a01h501"}, {"ProvRes", "mi"}}));
    fake.onModal(pickTheOnlyCustomer);
    prescrizioni.show();
    prescrizioni.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prescrizioni));
    clickOn(prescrizioni.button(QStringLiteral("impCliente")));
    ASSERT_EQ(prescrizioni.text(QStringLiteral("txtCodFisc")), QStringLiteral("rssmra80a01h501"));

    const struct {
        const char *control;
        const char *shown;
    } cases[] = {{"txtCodFisc", "RSSMRA80A01H501X"}, {"txtProvRes", "MI"}};
    for (const auto &c : cases) {
        prescrizioni.findChild<QWidget *>(QString::fromLatin1(c.control))->setFocus(Qt::MouseFocusReason);
        press(prescrizioni.focusWidget(), CodeCase::Letter);
        EXPECT_EQ(prescrizioni.text(QString::fromLatin1(c.control)), QString::fromLatin1(c.shown)) << c.control;
    }
}

// Typing in the code fields of the three cards: what the user does is kept
// while the field tidies itself at each key released.
class TypingInCodeFieldsTest : public RegistersTest {
protected:
    ui::CardWorkspace *shown(const char *cardName)
    {
        auto *w = static_cast<ui::CardWorkspace *>(card(cardName));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Gives the field the focus as a click does; the keys then go where a
    // person's keys would.
    QWidget *clickInto(ui::CardWorkspace *w, const char *control)
    {
        QWidget *field = w->findChild<QWidget *>(QString::fromLatin1(control));
        EXPECT_NE(field, nullptr) << control;
        field->setFocus(Qt::MouseFocusReason);
        return w->focusWidget();
    }
};

TEST_F(TypingInCodeFieldsTest, CtrlZUndoesWhatWasTyped)
{
    const struct {
        const char *card, *control, *typed, *shown;
    } cases[] = {
        {"fornitori", "txtCodFisc", "rss", "RSS"},
        {"fornitori", "txtIban", "it60", "IT60"},
        {"fornitori", "txtProvRes", "mi", "MI"},
        {"istruttori", "txtSesso", "f", "F"},
        {"istruttori", "txtProvNasc", "rm", "RM"},
        {"preventivi", "txtCodFisc", "vrd", "VRD"},
        // The blank the field refuses takes nothing typed before it out of reach.
        {"istruttori", "txtCodFisc", "rss mra", "RSSMRA"},
    };
    for (const auto &c : cases) {
        ui::CardWorkspace *w = shown(c.card);
        const QString name = QString::fromLatin1(c.control);
        const QString typed = QString::fromLatin1(c.shown);
        QWidget *focus = clickInto(w, c.control);
        QTest::keyClicks(focus, QString::fromLatin1(c.typed));
        QTest::keyClick(focus, Qt::Key_Backspace);
        ASSERT_EQ(w->text(name), typed.chopped(1)) << c.card << ' ' << c.control;
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w->text(name), typed) << c.card << ' ' << c.control;
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w->text(name), QString()) << c.card << ' ' << c.control;
    }
}

// A text the program set, with blanks and small letters, is tidied at the key
// released: the cursor or the selection stays on the characters it was on,
// and nothing is tidied while the key is still down.
TEST_F(TypingInCodeFieldsTest, TheKeyReleasedTidiesTheFieldAndTheCursorStaysOnItsCharacters)
{
    const struct {
        const char *card, *control, *set;
        int cursor, anchor; // where the user left them before the key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *whileDown, *shown;
        int cursorAfter;
        const char *selected;
    } cases[] = {
        // Selecting leftwards: the selection and its direction stay.
        {"fornitori", "txtCodFisc", " rssmra80a01h501", 4, 4, Qt::Key_Left, Qt::ShiftModifier, " rssmra80a01h501",
         "RSSMRA80A01H501", 2, "S"},
        {"fornitori", "txtEmail", " mario@x.it ", 6, 6, Qt::Key_Left, {}, " mario@x.it ", "mario@x.it", 4, ""},
        {"preventivi", "txtCodFisc", "rss mra  ", 2, 2, Qt::Key_Right, {}, "rss mra  ", "RSS MRA", 3, ""},
        // A letter typed in the middle tidies the field as it comes in.
        {"istruttori", "txtIban", " it60x054", 3, 3, Qt::Key_K, {}, "ITK60X054", "ITK60X054", 3, ""},
        // A modifier alone is a key too.
        {"istruttori", "txtProvNasc", " rm", 3, 0, Qt::Key_Shift, {}, " rm", "RM", 2, "RM"},
    };
    for (const auto &c : cases) {
        ui::CardWorkspace *w = shown(c.card);
        const QString name = QString::fromLatin1(c.control);
        w->setText(name, QString::fromLatin1(c.set));
        QWidget *focus = clickInto(w, c.control);
        QLineEdit *line = w->edit(name);
        line->setSelection(c.anchor, c.cursor - c.anchor);
        const QString letter = c.key == Qt::Key_K ? QStringLiteral("k") : QString();
        QTest::sendKeyEvent(QTest::Press, focus, c.key, letter, c.modifiers);
        EXPECT_EQ(line->text(), QString::fromLatin1(c.whileDown)) << c.card << ' ' << c.control;
        QTest::sendKeyEvent(QTest::Release, focus, c.key, letter, c.modifiers);
        EXPECT_EQ(line->text(), QString::fromLatin1(c.shown)) << c.card << ' ' << c.control;
        EXPECT_EQ(line->cursorPosition(), c.cursorAfter) << c.card << ' ' << c.control;
        EXPECT_EQ(line->selectedText(), QString::fromLatin1(c.selected)) << c.card << ' ' << c.control;
    }
}

// Leaving tidies the customer card's province and e-mail and the quote's
// province, also a text the program set; entering a field tidies nothing,
// and the other code fields keep what the program set until a key.
TEST_F(TypingInCodeFieldsTest, OnlyTheFieldsMeantToBeTidiedOnLeavingAreTidiedAndOnlyWhenLeft)
{
    const struct {
        const char *card, *control, *set, *left;
    } cases[] = {
        {"fornitori", "txtProvRes", " mi", "MI"},     {"fornitori", "txtEmail", " a@b.it ", "a@b.it"},
        {"fornitori", "txtCodFisc", " rss", " rss"},  {"fornitori", "txtIban", "it60 ", "it60 "},
        {"istruttori", "txtCodFisc", "rss ", "rss "}, {"istruttori", "txtSesso", "f", "f"},
        {"istruttori", "txtProvNasc", "rm", "rm"},    {"istruttori", "txtProvRes", " to", " to"},
        {"istruttori", "txtIban", " it60", " it60"},  {"istruttori", "txtEmail", " a@b.it", " a@b.it"},
        {"preventivi", "txtProvRes", "na ", "NA"},    {"preventivi", "txtCodFisc", " vrd", " vrd"},
    };
    for (const auto &c : cases) {
        ui::CardWorkspace *w = shown(c.card);
        const QString name = QString::fromLatin1(c.control);
        w->setText(name, QString::fromLatin1(c.set));
        clickInto(w, c.control);
        EXPECT_EQ(w->text(name), QString::fromLatin1(c.set)) << "entering " << c.card << ' ' << c.control;
        clickInto(w, "txtComuneRes");
        EXPECT_EQ(w->text(name), QString::fromLatin1(c.left)) << "leaving " << c.card << ' ' << c.control;
    }
}

} // namespace
