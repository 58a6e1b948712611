// A new user keeps a small staff register from the main menu, as a person
// would: adds and browses cards, is stopped by a wrong contract date, sees the
// contracts due, searches, previews and prints a card, exports the register,
// and picks a responsible waiter from the table register's card.

#include "app/TfrmAvvio.h"
#include "staff/TfrmDaRinnovare.h"
#include "staff/TfrmIstruttori.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "tables/TfrmTavoli.h"
#include "ui/GridWindow.h"
#include "ui/Widgets.h"

#include "support/FakePrinting.h"
#include "support/Gui.h"
#include "support/ProgramTest.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

class StaffScenario : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        frmAvvio->show();
    }
    void click(const char *name) { clickOn(frmIstruttori->button(QString::fromLatin1(name))); }
    void type(const char *field, const QString &text)
    {
        QLineEdit *edit = frmIstruttori->edit(QString::fromLatin1(field));
        edit->clear();
        typeInto(edit, text);
    }
    static void chooseFirstLine(ui::ListDialog *list)
    {
        ASSERT_GT(list->lstRecords->count(), 0);
        const QPoint at = list->lstRecords->visualItemRect(list->lstRecords->item(0)).center();
        QTest::mouseClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(StaffScenario, AddBrowseRenewSearchPrintExportAndPickAWaiter)
{
    clickOn(frmAvvio->imgPersonale);
    ASSERT_TRUE(frmIstruttori->isVisible());
    EXPECT_FALSE(frmAvvio->isVisible());
    frmIstruttori->activateWindow(); // the amounts are normalised as the focus leaves them
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmIstruttori));

    // Two cards: a waiter whose contract is due this month, a cook hired for longer.
    type("txtCognome", QStringLiteral("Rossi"));
    type("txtNome", QStringLiteral("Mario"));
    type("txtCodice", QStringLiteral("Cameriere"));
    type("txtTelCel", QStringLiteral("333 1234567"));
    type("txtScadenza", QStringLiteral("31/12/2026"));
    type("txtPreavviso", QStringLiteral("30"));
    type("txtTotale", QStringLiteral("18000"));
    type("txtRata", QStringLiteral("1500"));
    frmIstruttori->edit(QStringLiteral("txtCognome"))->setFocus();
    click("cmdSalva");
    EXPECT_EQ(frmIstruttori->lblPosizione->text(), "1");

    click("cmdNuovo");
    type("txtCognome", QStringLiteral("Bianchi"));
    type("txtNome", QStringLiteral("Anna"));
    type("txtCodice", QStringLiteral("Cuoca"));
    type("txtScadenza", QStringLiteral("31/12/2025")); // before the hiring date: refused
    click("cmdSalva");
    EXPECT_EQ(frmIstruttori->lblPosizione->text(), "");
    type("txtScadenza", QStringLiteral("31/12/2027"));
    click("cmdSalva");
    EXPECT_EQ(frmIstruttori->lblPosizione->text(), "2");

    click("cmdPrimo");
    EXPECT_EQ(frmIstruttori->text(QStringLiteral("txtTotale")), "18000,00");
    click("cmdAvanti");
    EXPECT_EQ(frmIstruttori->text(QStringLiteral("txtCognome")), "Bianchi");

    // Only the waiter's contract is due; choosing it shows his card.
    fake.onModal([](QDialog *d) {
        auto *list = qobject_cast<TfrmDaRinnovare *>(d);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->lines().size(), 1);
        chooseFirstLine(list);
    });
    click("cmdScaduti");
    EXPECT_EQ(frmIstruttori->text(QStringLiteral("txtCognome")), "Rossi");
    EXPECT_EQ(frmIstruttori->lblPosizione->text(), "1");

    // The search finds the cook by her duty.
    fake.onModal([](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaIstruttori *>(d);
        ASSERT_NE(search, nullptr);
        typeInto(child<QLineEdit>(search, "txtCodice"), QStringLiteral("cuo"));
        clickOn(search->btnCerca);
        chooseFirstLine(search);
    });
    click("cmdTrova");
    EXPECT_EQ(frmIstruttori->text(QStringLiteral("txtCognome")), "Bianchi");

    // Her card previewed and printed, the register exported and opened.
    FakePrinting printing;
    for (const char *button : {"cmdAnteprima", "cmdStampa"}) {
        fake.onModal([](QDialog *d) { clickOn(child<QPushButton>(d, "btnStampa")); });
        click(button);
    }
    ASSERT_EQ(printing.requests.size(), 2u);
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtIstruttore")), "Bianchi Anna");
    fake.onModal([](QDialog *d) {
        auto *grid = qobject_cast<GridWindow *>(d);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->cell(0, 1), "Rossi Mario");
        clickOn(grid->cmdEsporta);
    });
    click("cmdEsporta");
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(readFile(QStringLiteral("Personale_Interno.xls")).contains(">Bianchi Anna</td>"));

    // Back to the main menu, then to the table register, which takes its waiter from the staff.
    click("cmdEsci");
    EXPECT_TRUE(frmAvvio->isVisible());
    clickOn(frmAvvio->imgTavoli);
    ASSERT_TRUE(frmTavoli->isVisible());
    fake.onModal([](QDialog *d) {
        auto *picker = qobject_cast<TfrmTrovaIstruttori *>(d);
        ASSERT_NE(picker, nullptr);
        typeInto(child<QLineEdit>(picker, "txtCodice"), QStringLiteral("camer"));
        clickOn(picker->btnCerca);
        chooseFirstLine(picker);
    });
    clickOn(frmTavoli->impCameriere);
    EXPECT_EQ(frmTavoli->txtCameriere->text(), "Rossi Mario");
    EXPECT_EQ(frmTavoli->txtTelCel->text(), "333 1234567");
}

} // namespace
