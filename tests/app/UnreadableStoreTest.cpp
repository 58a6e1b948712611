// A password store that exists but that the user may not read (its
// permissions, a share's rights): the login and the change of password say
// so, naming the file; neither lets anyone in nor writes a store afresh.

#include "app/Crypt.h"
#include "app/TfrmAvvio.h"
#include "app/TfrmPassword.h"
#include "records/Error.h"
#include "records/IniFile.h"
#include "ui/MessageBox.h"

#include "support/FaultGuard.h"
#include "support/Gui.h"
#include "support/ProgramTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <cerrno>

namespace {

class UnreadableStoreTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        records::TIniFile store(path("unins000.dll"));
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                          TCrypt::Encripta(QStringLiteral("PONDERAVOLISCO")));
        store.close();
        frmPassword->show();
    }
};

TEST_F(UnreadableStoreTest, TheLoginAndTheChangeSayItNamingTheStore)
{
    const QString store = path("unins000.dll");
    const QByteArray before = readFile(QStringLiteral("unins000.dll"));
    const QString said = records::Unreadable(store).message();
    // What the system answers a user without the right to read the store.
    FaultGuard unreadable(records::FileOp::Open, QStringLiteral("unins000.dll"), EACCES);

    for (const char *entry : {"ponderavolisco", "sbagliata"}) {
        fake.messages.clear();
        frmPassword->txtPassword->clear();
        typeInto(frmPassword->txtPassword, QString::fromLatin1(entry));
        pressReturn(frmPassword->txtPassword);
        ASSERT_EQ(fake.messages.size(), 1u) << entry;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
        EXPECT_EQ(fake.messages[0].text, said);
        EXPECT_FALSE(frmAvvio->isVisible()) << "let in with the store unread";
    }

    fake.messages.clear();
    clickOn(frmPassword->btnCambiaPassword);
    typeInto(frmCambiaPassword->txtPasswordOld, QStringLiteral("ponderavolisco"));
    typeInto(frmCambiaPassword->txtPasswordNew, QStringLiteral("nuova"));
    typeInto(frmCambiaPassword->txtConferma, QStringLiteral("nuova"));
    clickOn(frmCambiaPassword->cmdOK);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, said);
    EXPECT_EQ(readFile(QStringLiteral("unins000.dll")), before);
}

} // namespace
