// A full disk as a person meets it: a table card that cannot be saved, a
// password change that cannot be written and an export that cannot be made.
// Each says so, and the file that was there before is still whole.

#include "app/Crypt.h"
#include "app/TfrmAvvio.h"
#include "app/TfrmPassword.h"
#include "records/IniFile.h"
#include "support/FaultGuard.h"
#include "support/Gui.h"
#include "support/LockHeld.h"
#include "support/ProgramTest.h"
#include "tables/ExpTavoli.h"
#include "tables/TfrmTavoli.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QListWidget>
#include <QPushButton>

using records::FileOp;
using namespace std::chrono_literals;

namespace {

// The text expected once the second save, made with no fault in place, has gone through.
const QString kSaved = QStringLiteral("La scheda corrente è stata inserita in archivio.");

class FullDiskTest : public ProgramTest {
protected:
    // Ten saved table cards, as a restaurant has them.
    QByteArray tenCards() const
    {
        // The file starts with the three-byte UTF-8 byte order mark, and the comparisons below go
        // byte by byte, so the mark must survive a failed save too.
        QByteArray ini("\xEF\xBB\xBF", 3);
        // Sections for cards 1 to 10; for n = 3 this adds "[Descrizione Tavolo 3]\nNome=Tavolo
        // 3\nCapienza=4\n\n".
        for (int n = 1; n <= 10; ++n)
            ini += "[Descrizione Tavolo " + QByteArray::number(n) + "]\nNome=Tavolo " + QByteArray::number(n)
                   + "\nCapienza=4\n\n";
        return ini;
    }
};

TEST_F(FullDiskTest, ATableCardThatCannotBeSavedShowsTheArchiveTextAndKeepsEveryCard)
{
    const QByteArray before = tenCards();
    writeFile(QStringLiteral("Velmora.ini"), before);
    frmTavoli->show();
    // Row 11, the twelfth, is expected to be saved as section 12, past the ten stored cards; it is
    // scrolled into view so the click lands on it.
    QListWidgetItem *item = frmTavoli->lstTavoli->item(11);
    frmTavoli->lstTavoli->scrollToItem(item);
    QTest::mouseClick(frmTavoli->lstTavoli->viewport(), Qt::LeftButton, {},
                      frmTavoli->lstTavoli->visualItemRect(item).center());
    frmTavoli->txtNome->setText(QStringLiteral("Dodici"));
    frmTavoli->txtCapienza->setText(QStringLiteral("8"));
    // Emptied so the count below holds only what the failed save showed.
    fake.messages.clear();
    {
        // Scoped to the first click only: once the guard ends, the retry below writes to a disk
        // with room.
        FaultGuard full(FileOp::Write, QStringLiteral("Velmora.ini"), ENOSPC);
        clickOn(frmTavoli->btnSalva);
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // The file keeps the exact bytes it had, so the failed write lost none of the ten cards.
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), before);
    EXPECT_EQ(frmTavoli->txtNome->text(), QStringLiteral("Dodici"))
        << "the fields keep what was typed, for another try";

    clickOn(frmTavoli->btnSalva);
    EXPECT_EQ(fake.lastMessage(), kSaved);
    EXPECT_TRUE(readFile(QStringLiteral("Velmora.ini")).contains("[Descrizione Tavolo 12]\nNome=Dodici\nCapienza=8\n"));
}

TEST_F(FullDiskTest, APasswordChangeThatCannotBeWrittenSaysWhyAndTheOldPasswordStillOpens)
{
    {
        // The store holds the default password before each case, and its bytes become the
        // reference that neither failure may change.
        records::TIniFile store(path(QStringLiteral("unins000.dll")));
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                          TCrypt::Encripta(QStringLiteral("PONDERAVOLISCO")));
        store.close();
    }
    const QByteArray before = readFile(QStringLiteral("unins000.dll"));
    const QString failed = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                          "della password. Si consiglia di reinstallare il software.");
    const struct {
        const char *name;
        // The guard is type-erased behind shared_ptr<void>, so a FaultGuard and a LockHeld fit the
        // same table; its destructor lifts the fault when the pointer is dropped.
        std::function<std::shared_ptr<void>()> fault;
        QString text;
    } cases[] = {
        {"full disk",
         [] { return std::make_shared<FaultGuard>(FileOp::Write, QStringLiteral("unins000.dll"), ENOSPC); }, failed},
        // Another workstation is changing the password: nothing calls for reinstalling.
        {"store in use elsewhere",
         [this] { return std::make_shared<LockHeld>(path(QStringLiteral("unins000.dll")), 200ms); }, ui::kArchiveBusy},
    };
    for (const auto &c : cases) {
        frmPassword->show();
        {
            // Held only while the change is tried, then released so the login below runs with no
            // fault.
            const std::shared_ptr<void> fault = c.fault();
            clickOn(frmPassword->btnCambiaPassword);
            typeInto(frmCambiaPassword->txtPasswordOld, QStringLiteral("ponderavolisco"));
            typeInto(frmCambiaPassword->txtPasswordNew, QStringLiteral("Segreta99"));
            typeInto(frmCambiaPassword->txtConferma, QStringLiteral("Segreta99"));
            clickOn(frmCambiaPassword->cmdOK);
        }
        // Both failures are expected in a Plain box, not an Error one.
        EXPECT_EQ(fake.messages.back().kind, ui::BoxKind::Plain) << c.name;
        EXPECT_EQ(fake.lastMessage(), c.text) << c.name;
        EXPECT_EQ(readFile(QStringLiteral("unins000.dll")), before) << c.name;

        frmCambiaPassword->hide();
        frmPassword->show();
        // Cleared because the field may still hold the text typed in the previous case.
        frmPassword->txtPassword->clear();
        typeInto(frmPassword->txtPassword, QStringLiteral("ponderavolisco"));
        pressReturn(frmPassword->txtPassword);
        // The start window showing means the lowercase old password was accepted.
        EXPECT_TRUE(frmAvvio->isVisible()) << c.name << ": nobody is locked out";
        frmAvvio->hide();
    }
}

TEST_F(FullDiskTest, AnExportThatCannotBeWrittenKeepsThePreviousFileAndOffersNothingToOpen)
{
    writeFile(QStringLiteral("Velmora.ini"), tenCards());
    const QByteArray previous("<html>the export of yesterday</html>");
    writeFile(QStringLiteral("Velmora.xls"), previous);
    TfrmExpTavoli summary(nullptr);
    summary.show();
    fake.messages.clear();
    {
        FaultGuard full(FileOp::Write, QStringLiteral("Velmora.xls"), ENOSPC);
        clickOn(summary.cmdEsporta);
    }
    // Exactly two boxes: the question asked before the export, then the failure.
    ASSERT_EQ(fake.messages.size(), 2u) << "the question before, the failure after, and no offer to open";
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Question);
    EXPECT_EQ(fake.messages[1].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[1].text, ui::kExportError);
    // Nothing was handed on to be opened after the failed export.
    EXPECT_TRUE(fake.opened.empty());
    // The export of yesterday is still whole.
    EXPECT_EQ(readFile(QStringLiteral("Velmora.xls")), previous);
}

} // namespace
