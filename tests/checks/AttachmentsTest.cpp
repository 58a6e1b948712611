// The attachments dialog, opened from the cards' attachment picture: filling,
// browsing, clearing, opening, and writing back into the right card.

#include "checks/TfrmAllegaCartella.h"
#include "core/AttachmentPath.h"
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

// Label names of a card's three attachment slots, file then description for each slot; values and
// setValues both use this order.
const char *const kLabels[] = {"lblFile01", "lblDesc01", "lblFile02", "lblDesc02", "lblFile03", "lblDesc03"};

class Attachments : public RegistersTest {
protected:
    static QStringList values(QWidget *card)
    {
        QStringList out;
        for (const char *name : kLabels) {
            auto *label = card->findChild<QLabel *>(name);
            // A missing label yields a marker string, so the comparison fails instead of
            // dereferencing null.
            out << (label ? label->text() : QStringLiteral("<missing>"));
        }
        return out;
    }
    // The card's attachments as a load or an earlier dialog left them.
    static void setValues(QWidget *card, const QStringList &v)
    {
        // The card must be a ui::AttachmentReceiver, else the reference cast throws; v needs six
        // entries, taken in pairs of path and description for slots 1 to 3.
        dynamic_cast<ui::AttachmentReceiver &>(*card).receiveAttachments({{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}}});
    }
    // Clicks the card's attachment picture and runs `inside` in the dialog.
    void openFrom(QWidget *card, std::function<void(TfrmAllegaCartella *)> inside)
    {
        // The handler is registered before the click so it runs when the dialog is shown; an
        // ASSERT failing inside it only leaves the lambda.
        fake.onModal([inside](QDialog *d) {
            auto *dialog = qobject_cast<TfrmAllegaCartella *>(d);
            ASSERT_NE(dialog, nullptr);
            inside(dialog);
        });
        QTest::mouseClick(card->findChild<QWidget *>("cmdFile"), Qt::LeftButton);
        // Checks that the click showed exactly one modal, so a click that opens nothing does not
        // pass silently.
        ASSERT_EQ(fake.modalsShown.size(), 1u);
    }
    // Enabled state of the three "Apri" buttons, slot 1 first.
    static QList<bool> openButtons(TfrmAllegaCartella *d)
    {
        QList<bool> out;
        for (int i = 1; i <= 3; ++i)
            out << d->findChild<QPushButton *>(QStringLiteral("btnApri0%1").arg(i))->isEnabled();
        return out;
    }
    static QLineEdit *path(TfrmAllegaCartella *d, int slot)
    {
        return d->findChild<QLineEdit *>(QStringLiteral("txtFile0%1").arg(slot));
    }
    static QPushButton *button(TfrmAllegaCartella *d, const QString &name) { return d->findChild<QPushButton *>(name); }
};

} // namespace

// Values are trimmed on the way into the dialog, and only slot 2 has a path, so only its "Apri"
// button is enabled.
TEST_F(Attachments, OpensWithTheCardsValues)
{
    setValues(frmFornitori, {"", " Contratto ", "  /srv/doc/patente.pdf ", "Patente", "", ""});
    openFrom(frmFornitori, [](TfrmAllegaCartella *d) {
        EXPECT_EQ(d->windowTitle(), " Allega file");
        EXPECT_EQ(path(d, 1)->text(), "");
        EXPECT_EQ(d->findChild<QLineEdit *>("txtDesc01")->text(), "Contratto");
        EXPECT_EQ(path(d, 2)->text(), "/srv/doc/patente.pdf");
        EXPECT_TRUE(path(d, 2)->isReadOnly());
        EXPECT_EQ(openButtons(d), (QList<bool>{false, true, false}));
    });
}

TEST_F(Attachments, EmptyCardOpensEmpty)
{
    openFrom(frmIstruttori, [](TfrmAllegaCartella *d) {
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(path(d, i)->text(), "");
        EXPECT_EQ(openButtons(d), (QList<bool>{false, false, false}));
    });
}

TEST_F(Attachments, BrowseClearAndOpen)
{
    setValues(frmPrescrizioni, {"/home/menu/vecchio.doc", "Menu", "", "", "", ""});
    // A path full of shell metacharacters; the opener must get exactly the URL of this one local
    // file.
    const QString odd = QStringLiteral("/tmp/a \"b\" $(touch x) `id` ; & \\ c.pdf");
    // Answers are used in order by successive browse clicks; an empty answer acts as a cancelled
    // file dialog.
    fake.fileAnswers = {"", "/home/menu/LEGGIMI", odd};
    openFrom(frmPrescrizioni, [&](TfrmAllegaCartella *d) {
        // Cancelled: the path already there stays.
        button(d, "btnSfoglia01")->click();
        EXPECT_EQ(path(d, 1)->text(), "/home/menu/vecchio.doc");
        // A file without an extension can be chosen.
        button(d, "btnSfoglia02")->click();
        EXPECT_EQ(path(d, 2)->text(), "/home/menu/LEGGIMI");
        EXPECT_EQ(openButtons(d), (QList<bool>{true, true, false}));
        // Clearing empties the path, keeps the description and disables "Apri".
        QTest::mouseClick(d->findChild<QWidget *>("imgCancella01"), Qt::LeftButton);
        EXPECT_EQ(path(d, 1)->text(), "");
        EXPECT_EQ(d->findChild<QLineEdit *>("txtDesc01")->text(), "Menu");
        EXPECT_EQ(openButtons(d), (QList<bool>{false, true, false}));
        // Quotes, "$" and backquotes reach the opener as that one file.
        button(d, "btnSfoglia03")->click();
        // Opening slot 3 then slot 2 fixes the order of fake.opened; the dialog stays open after
        // each.
        button(d, "btnApri03")->click();
        button(d, "btnApri02")->click();
        EXPECT_TRUE(d->isVisible());
    });
    // One file dialog per browse click, three in all, each with the same filter.
    EXPECT_EQ(fake.fileDialogFilters, (std::vector<QString>(3, TfrmAllegaCartella::kFilter)));
    EXPECT_EQ(TfrmAllegaCartella::kFilter, "Tutti i file (*)");
    ASSERT_EQ(fake.opened.size(), 2u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(odd));
    EXPECT_EQ(fake.opened[0].toLocalFile(), odd);
    EXPECT_EQ(fake.opened[1], QUrl::fromLocalFile("/home/menu/LEGGIMI"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Attachments, PathsTheCardCannotHoldAreRefused)
{
    // 1 + 245 + 4 = 250 characters, the most a card path may hold; tooLong has 251.
    const QString fits = QStringLiteral("/") + QString(245, QLatin1Char('a')) + QStringLiteral(".pdf"); // 250
    const QString tooLong = QStringLiteral("/") + QString(246, QLatin1Char('a')) + QStringLiteral(".pdf");
    // The first three answers are refused one by one at slot 1 (too long, Ł outside the code page,
    // trailing space), so its old path stays; the fourth fits slot 2 and the fifth slot 3.
    fake.fileAnswers = {tooLong, QStringLiteral("/home/Łódź/mappa.pdf"), QStringLiteral("/home/nota.txt "),
                        QStringLiteral("/home/città/€uro.pdf"), fits};
    setValues(frmFornitori, {"/home/vecchio.pdf", "", "", "", "", ""});
    openFrom(frmFornitori, [&](TfrmAllegaCartella *d) {
        for (int i = 0; i < 3; ++i) {
            button(d, "btnSfoglia01")->click();
            EXPECT_EQ(path(d, 1)->text(), "/home/vecchio.pdf") << i;
        }
        button(d, "btnSfoglia02")->click();
        EXPECT_EQ(path(d, 2)->text(), QStringLiteral("/home/città/€uro.pdf"));
        button(d, "btnSfoglia03")->click();
        EXPECT_EQ(path(d, 3)->text(), fits);
        button(d, "btnApplica")->click();
    });
    // One warning per refusal: the length message, then the same unstorable text for Łódź and for
    // the trailing space.
    ASSERT_EQ(fake.messages.size(), 3u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_TRUE(fake.messages[0].text.contains("250 caratteri"));
    EXPECT_TRUE(fake.messages[1].text.contains("contiene caratteri che non possono essere memorizzati"));
    EXPECT_EQ(fake.messages[2].text, fake.messages[1].text);
    // Index 4 is slot 3's path, written into the card by Apply.
    EXPECT_EQ(values(frmFornitori)[4], fits);

    using checks::PathProblem;
    EXPECT_EQ(checks::attachmentPathProblem(fits), PathProblem::None);
    EXPECT_EQ(checks::attachmentPathProblem(tooLong), PathProblem::TooLong);
    // Leading or trailing spaces count as unstorable, like characters outside Windows-1252.
    EXPECT_EQ(checks::attachmentPathProblem(QStringLiteral(" /a.pdf")), PathProblem::Unstorable);
    EXPECT_EQ(checks::attachmentPathProblem(QStringLiteral("/文書.pdf")), PathProblem::Unstorable);
}

namespace {
// Wraps the card name so gtest prints it through operator<< when naming or reporting a case.
struct Target {
    const char *name;
};
std::ostream &operator<<(std::ostream &os, const Target &t) { return os << t.name; }
class ApplyInto : public Attachments, public ::testing::WithParamInterface<Target> {};
} // namespace

TEST_P(ApplyInto, WritesSixTrimmedValuesIntoThatCardOnly)
{
    QWidget *target = card(GetParam().name);
    const QStringList before{"/a/uno.pdf", "Uno", "/a/due.pdf", "Due", "", "Tre"};
    // All three cards start alike so that a write into the wrong card shows up afterwards.
    for (QWidget *card : {static_cast<QWidget *>(frmFornitori), static_cast<QWidget *>(frmIstruttori),
                          static_cast<QWidget *>(frmPrescrizioni)})
        setValues(card, before);
    fake.fileAnswers = {"/b/tre.odt"};
    bool closed = false;
    openFrom(target, [&](TfrmAllegaCartella *d) {
        QTest::mouseClick(d->findChild<QWidget *>("imgCancella01"), Qt::LeftButton);
        button(d, "btnSfoglia03")->click();
        d->findChild<QLineEdit *>("txtDesc02")->setText("  Due  volte ");
        button(d, "btnApplica")->click();
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    // Slot 1 path cleared with its description kept, the edited description trimmed at the ends
    // but not inside, slot 3 filled from the browse answer.
    EXPECT_EQ(values(target), (QStringList{"", "Uno", "/a/due.pdf", "Due  volte", "/b/tre.odt", "Tre"}));
    for (QWidget *card : {static_cast<QWidget *>(frmFornitori), static_cast<QWidget *>(frmIstruttori),
                          static_cast<QWidget *>(frmPrescrizioni)}) {
        if (card != target) {
            EXPECT_EQ(values(card), before) << card->objectName().toStdString();
        }
    }
}

// Runs the test once for each card name.
INSTANTIATE_TEST_SUITE_P(Cards, ApplyInto,
                         ::testing::Values(Target{"fornitori"}, Target{"istruttori"}, Target{"preventivi"}));

// Apply writes back trimmed values even when nothing was edited; the tab before "Uno" goes too.
TEST_F(Attachments, ApplyWithNothingChangedStillWritesTrimmedValues)
{
    setValues(frmIstruttori, {" /a/uno.pdf ", "\tUno", "", "", "", ""});
    openFrom(frmIstruttori, [](TfrmAllegaCartella *d) { button(d, "btnApplica")->click(); });
    EXPECT_EQ(values(frmIstruttori), (QStringList{"/a/uno.pdf", "Uno", "", "", "", ""}));
}

TEST_F(Attachments, AnnullaWritesNothing)
{
    const QStringList before{"/a/uno.pdf", "Uno", "", "", "", ""};
    setValues(frmFornitori, before);
    fake.fileAnswers = {"/b/due.pdf"};
    bool closed = false;
    openFrom(frmFornitori, [&](TfrmAllegaCartella *d) {
        QTest::mouseClick(d->findChild<QWidget *>("imgCancella01"), Qt::LeftButton);
        button(d, "btnSfoglia02")->click();
        d->findChild<QLineEdit *>("txtDesc01")->setText("Altro");
        // Annulla closes the dialog and discards the cleared path, the browsed file and the new
        // description.
        button(d, "btnAnnulla")->click();
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(values(frmFornitori), before);
    // The dialog was destroyed with its showing.
    EXPECT_EQ(frmFornitori->findChildren<TfrmAllegaCartella *>().size(), 0);
}

TEST_F(Attachments, ACardStillReceivesThemAfterAnotherCustomerRegisterCameAndWent)
{
    // A second supplier register is built and destroyed in this one statement, since the
    // unique_ptr is a temporary; the global card must still receive the dialog's values
    // afterwards.
    std::make_unique<TfrmFornitori>()->ensureBuilt();
    fake.fileAnswers = {"/a/uno.pdf"};
    openFrom(frmFornitori, [](TfrmAllegaCartella *d) {
        button(d, "btnSfoglia01")->click();
        button(d, "btnApplica")->click();
    });
    EXPECT_EQ(values(frmFornitori), (QStringList{"/a/uno.pdf", "", "", "", "", ""}));
    // No error was reported while writing back.
    EXPECT_TRUE(fake.errors.empty());
}
