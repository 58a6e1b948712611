// Field behaviours as a person types: filters, typing limits, Return chains,
// keys on buttons, highlights and the status line.

#include "support/Gui.h"
#include "support/VelmoraTest.h"
#include "ui/Fields.h"
#include "ui/Form.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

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
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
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
        QLineEdit edit(pan);
        ui::setKeyFilter(&edit, k.filter);
        typeInto(&edit, QString::fromLatin1(k.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(k.kept)) << k.typed;
    }
    // Editing keys still work on a filtered field.
    QLineEdit digits(pan);
    ui::setKeyFilter(&digits, ui::KeyFilter::Digits);
    typeInto(&digits, QStringLiteral("123"));
    QTest::keyClick(&digits, Qt::Key_Left);
    QTest::keyClick(&digits, Qt::Key_Backspace);
    EXPECT_EQ(digits.text(), QStringLiteral("13"));
}

TEST_F(FieldsTest, TypingLimitNeverCutsWhatTheProgramSets)
{
    ui::setTypingLimit(a, 4);
    typeInto(a, QStringLiteral("abcdef"));
    EXPECT_EQ(a->text(), QStringLiteral("abcd"));
    a->setText(QStringLiteral("un testo lungo messo dal programma"));
    EXPECT_EQ(a->text(), QStringLiteral("un testo lungo messo dal programma"));
    // Selected text is replaced by what is typed.
    a->setText(QStringLiteral("wxyz"));
    a->selectAll();
    typeInto(a, QStringLiteral("q"));
    EXPECT_EQ(a->text(), QStringLiteral("q"));

    QPlainTextEdit memo(pan);
    ui::setTypingLimit(&memo, 3);
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("abcd"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abc"));
}

TEST_F(FieldsTest, ReturnChainMovesTheFocusAndWraps)
{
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
    b->setFocus();
    a->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(effA->isVisible());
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
    QApplication::sendEvent(a, &enter);
    EXPECT_EQ(status->text(), QStringLiteral("Nome identificativo del tavolo."));
    QLabel *caption = ui::makeLabel(QStringLiteral("lblNome"), QStringLiteral("Nome:"), pan, 220, 10);
    QApplication::sendEvent(caption, &enter); // a plain label keeps the line
    EXPECT_EQ(status->text(), QStringLiteral("Nome identificativo del tavolo."));
    QApplication::sendEvent(pan, &enter);
    EXPECT_TRUE(status->text().isEmpty());
    ui::Rect band(QStringLiteral("shpTitolo"), pan, 0, 0, 10, 10);
    ui::setBackground(&band);
    ui::setHint(a, QStringLiteral("Di nuovo."));
    QApplication::sendEvent(a, &enter);
    QApplication::sendEvent(&band, &enter);
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(FieldsTest, PanelStaysCentredWhenTheWindowGrows)
{
    window.resize(1000, 800);
    QApplication::processEvents();
    EXPECT_EQ(pan->geometry().center(), window.rect().center());
}

} // namespace
