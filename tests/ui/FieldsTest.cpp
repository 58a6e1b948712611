// Field behaviours as a person types: filters, typing limits, Return chains,
// keys on buttons, highlights and the status line.

#include "ui/Fields.h"
#include "support/Gui.h"
#include "support/TextEntry.h"
#include "support/VelmoraTest.h"
#include "ui/Form.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

namespace {

// The roads by which a person brings text into a field besides typing.
enum class Way { KeysCtrlV, ContextMenu, Insert, Drop };
const Way kWays[] = {Way::KeysCtrlV, Way::ContextMenu, Way::Insert, Way::Drop};
const char *wayName(Way way)
{
    switch (way) {
    case Way::KeysCtrlV:
        return "Ctrl+V";
    case Way::ContextMenu:
        return "menu";
    case Way::Insert:
        return "insert";
    case Way::Drop:
        return "drop";
    }
    return "";
}

// Brings `text` into a line edit at the end of what it holds.
void enter(QLineEdit *edit, Way way, const QString &text)
{
    // Focus and a cursor at the end put the brought text after what the field already holds, so
    // every expected result reads as the earlier text followed by what was let in.
    edit->setFocus();
    edit->end(false);
    // The clipboard is filled for every road, but only Ctrl+V and the context menu read it; Insert
    // and Drop take `text` directly.
    QGuiApplication::clipboard()->setText(text);
    switch (way) {
    case Way::KeysCtrlV:
        QTest::keySequence(edit, QKeySequence(QStringLiteral("Ctrl+V")));
        break;
    case Way::ContextMenu:
        pasteFromContextMenu(edit);
        break;
    case Way::Insert:
        // insert() is a call the program makes, not a user's action, yet the cases expect it to
        // obey the same rules as a paste.
        edit->insert(text);
        break;
    case Way::Drop:
        dropText(edit, text);
        break;
    }
}

// Builds a window whose panel holds three line edits, a, b and c, at heights 10, 50 and 90. It
// waits until the window is active so that focus moves and key events land as they would in use.
class FieldsTest : public VelmoraTest {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        pan = window.makePanel(380, 280);
        a = field("txtA", 10);
        b = field("txtB", 50);
        c = field("txtC", 90);
        window.show();
        window.activateWindow();
        // ASSERT in SetUp stops the test when the window never becomes active, since every focus
        // expectation would otherwise fail for a reason that has nothing to do with the fields.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Each field is parented to the panel, which deletes it with the window, so the fixture keeps
    // raw pointers and never frees them.
    QLineEdit *field(const char *name, int y)
    {
        auto *f = new QLineEdit(pan);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(10, y, 200, 24);
        return f;
    }
    ui::Form window{QStringLiteral("frmProva"), QStringLiteral(" Prova"), 400, 300};
    ui::Panel *pan = nullptr;
    QLineEdit *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(FieldsTest, KeyFiltersLetOnlyTheirKeysThrough)
{
    // Each case types `typed` key by key and expects only `kept`: Digits turns "12a,3 -4" into
    // "1234" by dropping the letter, comma, blank and minus; DigitsComma keeps the comma, giving
    // "12,34"; Upper capitalises and keeps blanks.
    struct Case {
        ui::KeyFilter filter;
        const char *typed;
        const char *kept;
    };
    const Case cases[] = {
        {ui::KeyFilter::Digits, "12a,3 -4", "1234"},
        {ui::KeyFilter::DigitsComma, "12a,3 -4", "12,34"},
        {ui::KeyFilter::Upper, "rss mra 80a01", "RSS MRA 80A01"},
    };
    for (const Case &k : cases) {
        // A fresh stack edit per case keeps one filter from carrying into the next; its destructor
        // removes it from the panel at the end of each pass.
        QLineEdit edit(pan);
        ui::setKeyFilter(&edit, k.filter);
        typeInto(&edit, QString::fromLatin1(k.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(k.kept)) << k.typed;
    }
    // Editing keys still work on a filtered field.
    QLineEdit digits(pan);
    ui::setKeyFilter(&digits, ui::KeyFilter::Digits);
    typeInto(&digits, QStringLiteral("123"));
    // Left puts the cursor between 2 and 3 and Backspace deletes the 2, so "123" becomes "13":
    // editing keys pass the Digits filter.
    QTest::keyClick(&digits, Qt::Key_Left);
    QTest::keyClick(&digits, Qt::Key_Backspace);
    EXPECT_EQ(digits.text(), QStringLiteral("13"));
    // Tab still leaves a digits field.
    digits.show();
    // The field is shown first because a hidden widget cannot take focus; the check is only that
    // focus left the field, not where it went.
    digits.setFocus();
    QTest::keyClick(&digits, Qt::Key_Tab);
    EXPECT_NE(window.focusWidget(), &digits);
}

TEST_F(FieldsTest, PastedAndDroppedTextObeysTheFieldsRules)
{
    // 33 characters, so a limit of 27 keeps exactly its first 27.
    const QString iban33 = QStringLiteral("IT60X0542811101000000123456ABCDEF");
    const struct Case {
        const char *what;
        std::function<void(QLineEdit *)> rules;
        QString before, brought, after;
    } kCases[] = {
        {"letters in a digits field", [](QLineEdit *e) { ui::setKeyFilter(e, ui::KeyFilter::Digits); }, "1",
         "ABCDEFGHIJ", "1"},
        {"a sign among digits", [](QLineEdit *e) { ui::setKeyFilter(e, ui::KeyFilter::Digits); }, "", "12,5", ""},
        {"a copied cell's blanks and line end", [](QLineEdit *e) { ui::setKeyFilter(e, ui::KeyFilter::Digits); }, "1",
         " 23\r\n", "123"},
        {"an amount", [](QLineEdit *e) { ui::setKeyFilter(e, ui::KeyFilter::DigitsComma); }, "", "12,50", "12,50"},
        {"an IBAN longer than the field", [](QLineEdit *e) { ui::setTypingLimit(e, 27); }, "", iban33, iban33.left(27)},
        {"what fits of the rest", [](QLineEdit *e) { ui::setTypingLimit(e, 3); }, "12", "345", "123"},
        {"a full field", [](QLineEdit *e) { ui::setTypingLimit(e, 3); }, "123", "4", "123"},
        {"a code field",
         [](QLineEdit *e) {
             // The limit and the Code filter work together: outer blanks go and letters become
             // capitals, so "  rssmra80a01h501u " becomes sixteen capitals that just fill the
             // limit.
             ui::setTypingLimit(e, 16);
             ui::setKeyFilter(e, ui::KeyFilter::Code);
         },
         "", "  rssmra80a01h501u ", "RSSMRA80A01H501U"},
        // A code the program set in lower case is all capitals once something comes in.
        {"a lower-case code the program set",
         [](QLineEdit *e) {
             // The filter is set before `before` is written, and the program's lower-case text is
             // let in as it is; the expected result shows the whole field upper-cased once the
             // user brings more.
             ui::setTypingLimit(e, 16);
             ui::setKeyFilter(e, ui::KeyFilter::Code);
         },
         "rssmra80a01", "h501u", "RSSMRA80A01H501U"},
        {"upper case keeps blanks inside", [](QLineEdit *e) { ui::setKeyFilter(e, ui::KeyFilter::Upper); }, "A", "bc d",
         "ABC D"},
        {"an e-mail trimmed", [](QLineEdit *e) { ui::setKeyFilter(e, ui::KeyFilter::Trimmed); }, "",
         " mario@rossi.it\n", "mario@rossi.it"},
        {"a letter a record cannot hold", [](QLineEdit *e) { ui::setRecordField(e); }, "", "Łukasz", ""},
        {"what Windows-1252 holds", [](QLineEdit *e) { ui::setRecordField(e); }, "Lu", "ca Nicolò “5 €”",
         "Luca Nicolò “5 €”"},
        {"a character beyond the 16-bit plane", [](QLineEdit *e) { ui::setRecordField(e); }, "a",
         QString::fromUtf8("\xF0\x9F\x8D\x95"), "a"},
        // A tab or a line break becomes a blank, other control characters go.
        {"control characters", [](QLineEdit *e) { ui::setTypingLimit(e, 50); }, "x",
         QStringLiteral("a\tb\0c\x7F\x1B[31m"), "xa bc[31m"},
        {"a row copied from a spreadsheet", [](QLineEdit *e) { ui::setRecordField(e); }, "", "Rossi\tMario\r\nVerdi",
         "Rossi Mario Verdi"},
        {"control characters alone", [](QLineEdit *e) { ui::setTypingLimit(e, 50); }, "ab", "\x1B", "ab"},
    };
    // Each case runs through all four roads on a new edit, so a rule that guards typing but misses
    // pasting, the menu, insert() or a drop shows up with the road's name.
    for (const Case &k : kCases) {
        for (const Way way : kWays) {
            QLineEdit edit(pan);
            // A visible edit with real size is needed for the drop and the context menu to have a
            // place to act on.
            edit.setGeometry(10, 130, 300, 24);
            edit.show();
            k.rules(&edit);
            // `before` goes in through setText after the rules are set, so it is the program's
            // text; several cases expect it kept even where the rules would refuse it.
            edit.setText(k.before);
            enter(&edit, way, k.brought);
            EXPECT_EQ(edit.text(), k.after) << k.what << " by " << wayName(way);
        }
    }
}

TEST_F(FieldsTest, MemosKeepTheirLimitAndTheirCharactersForEveryEntry)
{
    // Both memo kinds are built in turn; the unique_ptr deletes each memo before the next one is
    // made.
    const std::function<QAbstractScrollArea *()> makers[] = {[this] { return new QPlainTextEdit(pan); },
                                                             [this] { return new QTextEdit(pan); }};
    // QPlainTextEdit and QTextEdit share no toPlainText base, so the lambda picks one; the
    // static_cast holds only because `makers` builds just these two kinds.
    const auto text = [](QAbstractScrollArea *memo) {
        if (auto *plain = qobject_cast<QPlainTextEdit *>(memo))
            return plain->toPlainText();
        return static_cast<QTextEdit *>(memo)->toPlainText();
    };
    const auto setText = [](QAbstractScrollArea *memo, const QString &t) {
        if (auto *plain = qobject_cast<QPlainTextEdit *>(memo))
            plain->setPlainText(t);
        else
            static_cast<QTextEdit *>(memo)->setPlainText(t);
        // Ctrl+End after each set moves the cursor to the end, so later typing and pasting append
        // rather than insert at the start.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    };
    for (const auto &make : makers) {
        std::unique_ptr<QAbstractScrollArea> memo(make());
        const char *kind = memo->metaObject()->className();
        memo->setGeometry(10, 130, 300, 100);
        memo->show();
        memo->setFocus();
        ui::setTypingLimit(memo.get(), 10);
        ui::setRecordField(memo.get());

        // The program's own text is kept whole, and the user may shorten it.
        setText(memo.get(), QStringLiteral("un testo di ventisette car"));
        QTest::keyClick(memo.get(), Qt::Key_Backspace);
        QTest::keyClicks(memo.get(), QStringLiteral("xy"));
        EXPECT_EQ(text(memo.get()), QStringLiteral("un testo di ventisette ca")) << kind;

        setText(memo.get(), QString());
        // Nine letters plus Return make ten, the line break counting as one character; "jk" and
        // the second Return find the memo full.
        QTest::keyClicks(memo.get(), QStringLiteral("abcdefghi"));
        QTest::keyClick(memo.get(), Qt::Key_Return);
        QTest::keyClicks(memo.get(), QStringLiteral("jk"));
        QTest::keyClick(memo.get(), Qt::Key_Return);
        EXPECT_EQ(text(memo.get()), QStringLiteral("abcdefghi\n")) << kind << " typed";

        setText(memo.get(), QStringLiteral("Nota"));
        // "Nota" takes 4 of the 10, so the paste is cut to its first 6 digits, giving
        // "Nota012345".
        QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
        QTest::keySequence(memo.get(), QKeySequence(QStringLiteral("Ctrl+V")));
        EXPECT_EQ(text(memo.get()), QStringLiteral("Nota012345")) << kind << " Ctrl+V";
        // Blanks a save trims take no room in an empty memo either.
        setText(memo.get(), QString());
        // The leading line end and tab are dropped in an empty memo, so all ten digits fit.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n\t0123456789"));
        QTest::keySequence(memo.get(), QKeySequence(QStringLiteral("Ctrl+V")));
        EXPECT_EQ(text(memo.get()), QStringLiteral("0123456789")) << kind << " leading blanks";

        setText(memo.get(), QStringLiteral("Nota"));
        // A record field refuses text with letters outside Windows-1252, and the refusal is whole:
        // the memo stays "Nota".
        QGuiApplication::clipboard()->setText(QStringLiteral("Łódź"));
        // The context menu belongs to the viewport, so the menu paste is aimed there and not at
        // the memo itself.
        pasteFromContextMenu(memo->viewport());
        EXPECT_EQ(text(memo.get()), QStringLiteral("Nota")) << kind << " menu";
        // In a memo that is not empty, the line end is kept as a single "\n", then è follows.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\nè"));
        pasteFromContextMenu(memo->viewport());
        EXPECT_EQ(text(memo.get()), QStringLiteral("Nota\nè")) << kind << " menu";

        setText(memo.get(), QStringLiteral("Nota"));
        // Twelve characters are dropped on "Nota", but only 6 fit, so " lungh" is kept.
        dropText(memo->viewport(), QStringLiteral(" lunghissima"));
        EXPECT_EQ(text(memo.get()), QStringLiteral("Nota lungh")) << kind << " drop";
        dropText(memo->viewport(), QStringLiteral("x"));
        EXPECT_EQ(text(memo.get()), QStringLiteral("Nota lungh")) << kind << " drop on a full memo";
    }
}

TEST_F(FieldsTest, MemosKeepLineBreaksAndNoOtherControlCharacter)
{
    QPlainTextEdit memo(pan);
    memo.setGeometry(10, 130, 300, 100);
    memo.show();
    memo.setFocus();
    ui::setTypingLimit(&memo, 100);
    // Tab becomes a blank, NUL and ESC go, and both "\r\n" and a lone "\r" become "\n":
    // "a\tb\0c\r\nd\re\x1B" ends as "a bc\nd\ne".
    const QString brought = QStringLiteral("a\tb\0c\r\nd\re\x1B");
    const QString kept = QStringLiteral("a bc\nd\ne");
    QGuiApplication::clipboard()->setText(brought);
    QTest::keySequence(&memo, QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(memo.toPlainText(), kept) << "Ctrl+V";
    memo.clear();
    pasteFromContextMenu(memo.viewport());
    EXPECT_EQ(memo.toPlainText(), kept) << "menu";
    memo.clear();
    dropText(memo.viewport(), brought);
    EXPECT_EQ(memo.toPlainText(), kept) << "drop";
    memo.clear();
    // An input method's commit is one more road for text, and the same characters must come out of
    // it.
    QInputMethodEvent composed;
    composed.setCommitString(brought);
    QApplication::sendEvent(&memo, &composed);
    EXPECT_EQ(memo.toPlainText(), kept) << "input method";
    // Tab typed in a memo that takes it brings a blank.
    memo.clear();
    // This memo takes Tab as a key rather than moving focus on, and the tab it would type becomes
    // a blank.
    QTest::keyClicks(&memo, QStringLiteral("x"));
    QTest::keyClick(&memo, Qt::Key_Tab);
    QTest::keyClicks(&memo, QStringLiteral("y"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("x y")) << "Tab";
}

// Blanks a save would trim bring nothing at the start of a field, but the
// selection they are pasted over gives way, in a memo as in a line edit.
TEST_F(FieldsTest, BlanksPastedOverASelectionReplaceIt)
{
    // Each case selects four characters of "Nota bene" from `start`, then pastes over them.
    const struct {
        int start;
        QString pasted, after;
    } cases[] = {
        {0, QStringLiteral(" \t "), QStringLiteral(" bene")},
        {5, QStringLiteral("  "), QStringLiteral("Nota   ")},
        {0, QStringLiteral("Łódź"), QStringLiteral("Nota bene")}, // refused whole: the selection stays
    };
    const std::function<QWidget *()> makers[] = {[this] { return new QLineEdit(pan); },
                                                 [this] { return new QPlainTextEdit(pan); },
                                                 [this] { return new QTextEdit(pan); }};
    for (const auto &make : makers) {
        for (const auto &k : cases) {
            for (const bool menu : {false, true}) {
                // Every kind, case and road gets a new field, so no selection or undo state
                // carries over.
                std::unique_ptr<QWidget> field(make());
                const char *kind = field->metaObject()->className();
                field->setGeometry(10, 130, 300, 100);
                field->show();
                field->setFocus();
                ui::setTypingLimit(field.get(), 50);
                ui::setRecordField(field.get());
                // The target is the line edit itself, or a memo's viewport, where the context menu
                // opens.
                QWidget *target = field.get();
                QString text;
                if (auto *line = qobject_cast<QLineEdit *>(field.get())) {
                    line->setText(QStringLiteral("Nota bene"));
                    line->setSelection(k.start, 4);
                } else {
                    auto *memo = static_cast<QAbstractScrollArea *>(field.get());
                    target = memo->viewport();
                    auto *plain = qobject_cast<QPlainTextEdit *>(memo);
                    auto *rich = qobject_cast<QTextEdit *>(memo);
                    plain ? plain->setPlainText(QStringLiteral("Nota bene"))
                          : rich->setPlainText(QStringLiteral("Nota bene"));
                    QTextCursor cursor = plain ? plain->textCursor() : rich->textCursor();
                    // Anchor at `start`, position at `start + 4`: a forward selection of four
                    // characters, as setSelection makes for the line edit.
                    cursor.setPosition(k.start);
                    cursor.setPosition(k.start + 4, QTextCursor::KeepAnchor);
                    plain ? plain->setTextCursor(cursor) : rich->setTextCursor(cursor);
                }
                QGuiApplication::clipboard()->setText(k.pasted);
                if (menu)
                    pasteFromContextMenu(target);
                else
                    QTest::keySequence(field.get(), QKeySequence(QStringLiteral("Ctrl+V")));
                if (auto *line = qobject_cast<QLineEdit *>(field.get()))
                    text = line->text();
                else if (auto *plain = qobject_cast<QPlainTextEdit *>(field.get()))
                    text = plain->toPlainText();
                else
                    text = static_cast<QTextEdit *>(field.get())->toPlainText();
                EXPECT_EQ(text, k.after) << kind << (menu ? " menu " : " Ctrl+V ") << k.start;
            }
        }
    }
}

TEST_F(FieldsTest, TypingLimitNeverCutsWhatTheProgramSets)
{
    ui::setTypingLimit(a, 4);
    // With a limit of 4, typing stops after "abcd". A longer setText that follows is not cut,
    // since the limit guards only what the user brings.
    typeInto(a, QStringLiteral("abcdef"));
    EXPECT_EQ(a->text(), QStringLiteral("abcd"));
    a->setText(QStringLiteral("un testo lungo messo dal programma"));
    EXPECT_EQ(a->text(), QStringLiteral("un testo lungo messo dal programma"));
    // Selected text is replaced by what is typed.
    a->setText(QStringLiteral("wxyz"));
    // The limit counts the text after the selection is replaced, so typing over "wxyz" at the full
    // limit still works.
    a->selectAll();
    typeInto(a, QStringLiteral("q"));
    EXPECT_EQ(a->text(), QStringLiteral("q"));

    QPlainTextEdit memo(pan);
    ui::setTypingLimit(&memo, 3);
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("abcd"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abc"));

    // A longer text set by the program may be shortened, not lengthened.
    const QString iban33 = QStringLiteral("IT60X0542811101000000123456ABCDEF");
    // b holds 33 characters against a limit of 27. A typed X and a pasted Y are refused; Backspace
    // makes 32, still over, so Z is refused too and only one character is gone.
    ui::setTypingLimit(b, 27);
    b->setText(iban33);
    b->setFocus();
    b->end(false);
    typeInto(b, QStringLiteral("X"));
    enter(b, Way::KeysCtrlV, QStringLiteral("Y"));
    EXPECT_EQ(b->text(), iban33);
    QTest::keyClick(b, Qt::Key_Backspace);
    typeInto(b, QStringLiteral("Z"));
    EXPECT_EQ(b->text(), iban33.chopped(1));

    // A digits field may hold what the program wrote; the user still edits it.
    ui::setKeyFilter(c, ui::KeyFilter::Digits);
    c->setText(QStringLiteral("1234-5678"));
    c->setFocus();
    c->end(false);
    QTest::keyClick(c, Qt::Key_Backspace);
    typeInto(c, QStringLiteral("9-"));
    EXPECT_EQ(c->text(), QStringLiteral("1234-5679"));
    // Undo brings the program's dash back; the rules still hold afterwards.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(c, Qt::Key_Backspace);
    // Five Backspaces leave "1234". How much Ctrl+Z restores depends on how QLineEdit groups its
    // undo steps, so the test checks only that the dash is back.
    QTest::keySequence(c, QKeySequence(QStringLiteral("Ctrl+Z")));
    const QString undone = c->text();
    EXPECT_TRUE(undone.contains(QLatin1Char('-'))) << undone.toStdString();
    // After the undo, a pasted and an inserted letter are both refused, so the filter still holds
    // on restored text.
    enter(c, Way::KeysCtrlV, QStringLiteral("a"));
    enter(c, Way::Insert, QStringLiteral("b"));
    EXPECT_EQ(c->text(), undone);
}

TEST_F(FieldsTest, ReturnChainMovesTheFocusAndWraps)
{
    // Passing true wraps the chain, so Return on c goes back to a.
    ui::setReturnChain({a, b, c}, true);
    a->setFocus();
    pressReturn(a);
    EXPECT_EQ(window.focusWidget(), b);
    pressReturn(b);
    EXPECT_EQ(window.focusWidget(), c);
    pressReturn(c);
    EXPECT_EQ(window.focusWidget(), a);

    QLineEdit last(pan);
    last.show();
    // Passing false leaves focus on the chain's last field when Return is pressed there.
    ui::setReturnChain({a, &last}, false);
    last.setFocus();
    pressReturn(&last);
    EXPECT_EQ(window.focusWidget(), &last);
}

TEST_F(FieldsTest, ReturnOrSpaceOnAFocusedButtonPressesIt)
{
    QPushButton *button = ui::makeButton(QStringLiteral("cmdProva"), QStringLiteral("Prova"), pan, 10, 200, 80, 30);
    button->show();
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    // Return and a plain Space each press the button once, making 2; Ctrl+Space does not press it,
    // and a disabled button ignores Return.
    ui::enableButtonKeys(&window);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(presses, 2);
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(presses, 2);
}

TEST_F(FieldsTest, HighlightFollowsTheFocus)
{
    auto *effA = new ui::FocusRect(QStringLiteral("effA"), a);
    ui::attachHighlight(a, effA);
    // Focus goes to b before a, so that a truly gains focus; processEvents lets the highlight
    // react before it is checked.
    b->setFocus();
    a->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(effA->isVisible());
    // The highlight is expected to frame a with 3 pixels of margin on each side.
    EXPECT_EQ(effA->geometry(), a->geometry().adjusted(-3, -3, 3, 3));
    b->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(effA->isVisible());
}

TEST_F(FieldsTest, StatusLineShowsTheHintAndClearsOverTheBackground)
{
    QLabel *status = ui::makeLabel(QStringLiteral("panStato"), QString(), pan, 10, 250);
    ui::attachStatusLine(&window, status);
    ui::setHint(a, QStringLiteral("Nome identificativo del tavolo."));
    QTest::mouseMove(a);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // The enter event is sent by hand to each widget, so the status line reacts to exactly that
    // widget.
    QApplication::sendEvent(a, &enter);
    EXPECT_EQ(status->text(), QStringLiteral("Nome identificativo del tavolo."));
    QLabel *caption = ui::makeLabel(QStringLiteral("lblNome"), QStringLiteral("Nome:"), pan, 220, 10);
    QApplication::sendEvent(caption, &enter); // a plain label keeps the line
    EXPECT_EQ(status->text(), QStringLiteral("Nome identificativo del tavolo."));
    // Entering the panel itself clears the line.
    QApplication::sendEvent(pan, &enter);
    EXPECT_TRUE(status->text().isEmpty());
    ui::Rect band(QStringLiteral("shpTitolo"), pan, 0, 0, 10, 10);
    // A band marked as background clears the line as the panel does, even right after a hint was
    // shown.
    ui::setBackground(&band);
    ui::setHint(a, QStringLiteral("Di nuovo."));
    QApplication::sendEvent(a, &enter);
    QApplication::sendEvent(&band, &enter);
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(FieldsTest, StatusLineKeepsItsTextOverAControlThatPassesTheMoveOn)
{
    // A check box does not take a plain move, so Qt hands it on to the panel
    // underneath: the line must still keep its text, as over any other control.
    QLabel *status = ui::makeLabel(QStringLiteral("panStato"), QString(), pan, 10, 250);
    ui::attachStatusLine(&window, status);
    ui::setHint(a, QStringLiteral("Nome identificativo del tavolo."));
    auto *tick = new QCheckBox(QStringLiteral("Da ricontattare"), pan);
    tick->setObjectName(QStringLiteral("chkRicontatta"));
    tick->setGeometry(220, 200, 150, 22);
    window.show();
    tick->show();
    // Each spot gets two moves, so that at least one is a move inside the widget and not only the
    // pointer's arrival.
    QTest::mouseMove(a, QPoint(2, 2));
    QTest::mouseMove(a, QPoint(3, 3));
    ASSERT_EQ(status->text(), QStringLiteral("Nome identificativo del tavolo."));
    QTest::mouseMove(tick, QPoint(5, 5));
    QTest::mouseMove(tick, QPoint(6, 6));
    EXPECT_EQ(status->text(), QStringLiteral("Nome identificativo del tavolo."));
    // The panel's far corner is clear of every control, so the move lands on the panel and clears
    // the line.
    QTest::mouseMove(pan, QPoint(370, 270));
    QTest::mouseMove(pan, QPoint(371, 271));
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(FieldsTest, StatusLineOutlivesItsLabel)
{
    // Destroying the label while the line is attached, then moving the pointer
    // over the window, touches no destroyed or half-destroyed label.
    auto *status = ui::makeLabel(QStringLiteral("panStato"), QString(), pan, 10, 250);
    ui::attachStatusLine(&window, status);
    ui::setHint(a, QStringLiteral("Nome identificativo del tavolo."));
    // The label is destroyed while still attached; the moves that follow must find the line gone
    // and touch nothing.
    delete status;
    QTest::mouseMove(a);
    QTest::mouseMove(a, QPoint(3, 3));
    QTest::mouseMove(pan, QPoint(390, 290));
    QLabel *again = ui::makeLabel(QStringLiteral("panStato"), QString(), pan, 10, 250);
    // Attaching a new label after the old one was destroyed makes hints show again, now in the new
    // label.
    ui::attachStatusLine(&window, again);
    QTest::mouseMove(a, QPoint(4, 4));
    QTest::mouseMove(a, QPoint(5, 5));
    EXPECT_EQ(again->text(), QStringLiteral("Nome identificativo del tavolo."));
}

TEST_F(FieldsTest, PanelStaysCentredWhenTheWindowGrows)
{
    // processEvents lets the resize be laid out before the panel's centre is compared with the
    // window's.
    window.resize(1000, 800);
    QApplication::processEvents();
    EXPECT_EQ(pan->geometry().center(), window.rect().center());
}

} // namespace
