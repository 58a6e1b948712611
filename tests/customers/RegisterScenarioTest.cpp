// A new user keeps a small customer register from the main menu, as a person
// would: adds and browses cards, searches, lists the customers to call back,
// attaches a file, saves the card as PDF and exports the register.

#include "app/TfrmAvvio.h"
#include "checks/TfrmAllegaCartella.h"
#include "customers/TfrmFornitori.h"
#include "customers/TfrmRicontattaFor.h"
#include "customers/TfrmTrovaFornitori.h"
#include "ui/GridWindow.h"
#include "ui/Widgets.h"

#include "support/FakePrinting.h"
#include "support/Gui.h"
#include "support/ProgramTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class RegisterScenario : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        frmAvvio->show();
    }
    void click(const char *name) { clickOn(frmFornitori->button(QString::fromLatin1(name))); }
    void type(const char *field, const QString &text)
    {
        typeInto(frmFornitori->edit(QString::fromLatin1(field)), text);
    }
    // Chooses the list's line that holds `text` with a double-click.
    static void chooseLine(ui::ListDialog *list, const QString &text)
    {
        const int row = list->lines().indexOf(QRegularExpression(QRegularExpression::escape(text) + ".*"));
        ASSERT_GE(row, 0) << text.toStdString();
        const QPoint at = list->lstRecords->visualItemRect(list->lstRecords->item(row)).center();
        QTest::mouseClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(RegisterScenario, AddBrowseSearchCallBackAttachPdfAndExport)
{
    clickOn(frmAvvio->imgClienti);
    ASSERT_TRUE(frmFornitori->isVisible());
    EXPECT_FALSE(frmAvvio->isVisible());
    EXPECT_EQ(frmFornitori->windowTitle(), " Velmora 2.0 - Clienti Abituali");

    const QStringList names{"Rossi Mario", "Bianchi Anna", "Verdi Luca"};
    for (const QString &name : names) {
        click("cmdNuovo");
        type("txtDitta", name);
        type("txtComuneRes", QStringLiteral("Milano"));
        frmFornitori->chkRicontatta->setChecked(name.startsWith(QLatin1String("Bianchi")));
        click("cmdSalva");
    }
    EXPECT_EQ(frmFornitori->lblPosizione->text(), "3");
    click("cmdPrimo");
    click("cmdAvanti");
    EXPECT_EQ(frmFornitori->text("txtDitta"), "Bianchi Anna");

    // The search finds Verdi by a part of the name and shows the card.
    fake.onModal([](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaFornitori *>(d);
        ASSERT_NE(search, nullptr);
        typeInto(search->filters.first(), QStringLiteral("verdi"));
        clickOn(search->btnCerca);
        chooseLine(search, QStringLiteral("Verdi Luca"));
    });
    click("cmdTrova");
    EXPECT_EQ(frmFornitori->lblPosizione->text(), "3");
    EXPECT_EQ(frmFornitori->text("txtDitta"), "Verdi Luca");

    // The call-back list shows only Bianchi and loads her card.
    fake.onModal([](QDialog *d) {
        auto *list = qobject_cast<TfrmRicontattaFor *>(d);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->lines().size(), 1);
        chooseLine(list, QStringLiteral("Bianchi Anna"));
    });
    click("cmdRicontatta");
    EXPECT_EQ(frmFornitori->lblPosizione->text(), "2");

    // A file attached to her card reaches the archive with the next save.
    fake.fileAnswers.push_back(QStringLiteral("/srv/documenti/carta identità.pdf"));
    fake.onModal([](QDialog *d) {
        auto *attach = qobject_cast<TfrmAllegaCartella *>(d);
        ASSERT_NE(attach, nullptr);
        clickOn(attach->btnSfoglia[0]);
        attach->txtDesc[0]->setText(QStringLiteral("Documento"));
        clickOn(attach->btnApplica);
    });
    click("cmdFile");
    click("cmdSalva");
    click("cmdPrimo");
    click("cmdAvanti");
    EXPECT_EQ(frmFornitori->lblFile[0]->text(), "/srv/documenti/carta identità.pdf");
    EXPECT_EQ(frmFornitori->lblDesc[0]->text(), "Documento");

    // The card as PDF and the register as a spreadsheet, both offered for opening.
    FakePrinting printing;
    printing.writePdf = true;
    click("cmdPDF");
    fake.onModal([](QDialog *d) {
        auto *grid = qobject_cast<GridWindow *>(d);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->cell(2, 1), "Verdi Luca");
        clickOn(grid->cmdEsporta);
    });
    click("cmdEsporta");
    ASSERT_EQ(fake.opened.size(), 2u);
    EXPECT_TRUE(fake.opened[0].toLocalFile().endsWith(QLatin1String("/Clienti.pdf")));
    EXPECT_TRUE(fake.opened[1].toLocalFile().endsWith(QLatin1String("/Clienti.xls")));
    EXPECT_TRUE(readFile(QStringLiteral("Clienti.xls")).contains(">Bianchi Anna</td>"));

    // Leaving returns to the main menu; coming back shows a new card.
    click("cmdEsci");
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_FALSE(frmFornitori->isVisible());
    clickOn(frmAvvio->btnClienti);
    EXPECT_EQ(frmFornitori->text("txtDitta"), "");
    EXPECT_EQ(frmFornitori->lblPosizione->text(), "");
}

} // namespace
