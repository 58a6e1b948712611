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

} // namespace
