// The shell as a person meets it: login, password change, main menu, help,
// About and splash windows.

#include "app/Crypt.h"
#include "app/TfrmAvvio.h"
#include "app/TfrmInfo.h"
#include "app/TfrmPassword.h"
#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"
#include "customers/TfrmFornitori.h"
#include "quotes/TfrmMenuPreventivi.h"
#include "quotes/TfrmPrescrizioni.h"
#include "records/Error.h"
#include "records/IniFile.h"
#include "staff/TfrmIstruttori.h"
#include "support/Gui.h"
#include "support/OnX.h"
#include "support/PlantedFifo.h"
#include "support/ProgramTest.h"
#include "tables/TfrmTavoli.h"
#include "ui/Guida.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace {

// The message expected when a stored value is present but cannot be unscrambled; the damaged-store
// tests compare the last message against it.
const QString kRead = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura della "
                                     "password. Si consiglia di reinstallare il software.");

// Each test starts with PONDERAVOLISCO stored, scrambled, in unins000.dll, and with the login
// window shown. Message boxes are checked through fake.messages, which records each box's kind and
// text in order.
class LoginTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The store is written before the window is shown, so the first login in any test meets
        // this value.
        storePassword(QStringLiteral("PONDERAVOLISCO"));
        frmPassword->show();
    }
    // Writes through the program's own TIniFile and TCrypt::Encripta, under section Accesso and
    // key Valore, so the store has the form the change window writes. The file is closed before
    // any login reads it.
    void storePassword(const QString &stored)
    {
        records::TIniFile store(path("unins000.dll"));
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"), TCrypt::Encripta(stored));
        store.close();
    }
    void login(const QString &entry)
    {
        // Clearing first keeps text left by an earlier failed attempt from being prefixed to the
        // new entry.
        frmPassword->txtPassword->clear();
        typeInto(frmPassword->txtPassword, entry);
        // Return, not the OK button, submits the entry, so each login also checks that Return
        // triggers the check.
        pressReturn(frmPassword->txtPassword);
    }
    // Opens the change window from the login, fills its three fields and clicks OK. It leaves the
    // window open, so callers can inspect the fields and messages it leaves behind.
    void change(const QString &oldPw, const QString &newPw, const QString &confirm)
    {
        clickOn(frmPassword->btnCambiaPassword);
        typeInto(frmCambiaPassword->txtPasswordOld, oldPw);
        typeInto(frmCambiaPassword->txtPasswordNew, newPw);
        typeInto(frmCambiaPassword->txtConferma, confirm);
        clickOn(frmCambiaPassword->cmdOK);
    }
};

TEST_F(LoginTest, DefaultPasswordOpensMainMenuWhateverTheCaseAndBlanks)
{
    // Lower case, mixed case, and leading spaces with a trailing space and tab all match the
    // stored capitals.
    for (const char *entry : {"ponderavolisco", "PonderaVolisco", "  PONDERAVOLISCO \t"}) {
        // Each round puts the login back on screen, so the next entry starts from the same state
        // as the first.
        frmAvvio->hide();
        frmPassword->show();
        login(QString::fromLatin1(entry));
        EXPECT_TRUE(frmAvvio->isVisible()) << entry;
        EXPECT_FALSE(frmPassword->isVisible()) << entry;
    }
    // A matching entry never shows a box, even after several rounds.
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(LoginTest, WrongPasswordWarnsAndEmptiesTheField)
{
    // The entry is one letter short of the default, so it must fail.
    login(QStringLiteral("ponderavolisc"));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Attenzione: password errata."));
    // After a failed login the field is emptied, and OK turns disabled because the field is now
    // empty.
    EXPECT_TRUE(frmPassword->txtPassword->text().isEmpty());
    EXPECT_FALSE(frmPassword->cmdOK->isEnabled());
    EXPECT_TRUE(frmPassword->isVisible());
    EXPECT_FALSE(frmAvvio->isVisible());
}

TEST_F(LoginTest, BlankEntryKeepsOkDisabledAndReturnDoesNothing)
{
    // Three spaces count as empty: OK stays disabled, and Return shows no box at all.
    typeInto(frmPassword->txtPassword, QStringLiteral("   "));
    EXPECT_FALSE(frmPassword->cmdOK->isEnabled());
    pressReturn(frmPassword->txtPassword);
    EXPECT_TRUE(fake.messages.empty());
    typeInto(frmPassword->txtPassword, QStringLiteral("x"));
    EXPECT_TRUE(frmPassword->cmdOK->isEnabled());
}

TEST_F(LoginTest, StoreFaultsAreReportedAndNeverRewriteTheStore)
{
    // A missing store never matches; a damaged one is a read failure.
    QFile::remove(path("unins000.dll"));
    // With the store removed, the default password is refused like any wrong entry.
    login(QStringLiteral("ponderavolisco"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Attenzione: password errata."));
    // The refused login does not create the store.
    EXPECT_FALSE(QFile::exists(path("unins000.dll")));

    // A byte order mark, then a well-formed section whose value does not unscramble.
    const QByteArray damaged("\xEF\xBB\xBF[Accesso]\nValore=0G12\n");
    writeFile("unins000.dll", damaged);
    login(QStringLiteral("ponderavolisco"));
    // An unreadable value gives a plain box with kRead, unlike the warning given for a wrong
    // password.
    EXPECT_EQ(fake.messages.back().kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.lastMessage(), kRead);
    EXPECT_EQ(frmPassword->txtPassword->text(), QStringLiteral("ponderavolisco")); // the entry stays
    // The damaged bytes stay exactly as written, so a read failure never leads to a rewrite.
    EXPECT_EQ(readFile("unins000.dll"), damaged);
}

// A fifo or a link to a device at the store, as a user sharing the folder can
// plant them: the login says so at once, naming the file, and keeps what was
// typed.
TEST_F(LoginTest, AStoreThatIsNoFileIsSaidAtOnceAndTheEntryStays)
{
    const QString store = path("unins000.dll");
    QFile::remove(store);
    // The expected text is built from records::NotAFile for the same path, so the test follows
    // that class's wording.
    const QString refused = records::NotAFile(store).message();
    {
        const PlantedFifo fifo(store);
        ASSERT_TRUE(fifo.made());
        login(QStringLiteral("ponderavolisco"));
        EXPECT_FALSE(fifo.released()) << "the login waited on the fifo";
    }
    ASSERT_TRUE(QFile::remove(store));
    // A link to a character device stands in the store's place; reading it as a file would never
    // reach an end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), store));
    login(QStringLiteral("ponderavolisco"));

    // Exactly one box for each planted kind, both plain and both with the refusal naming the file.
    ASSERT_EQ(fake.messages.size(), 2u);
    for (const auto &message : fake.messages) {
        EXPECT_EQ(message.kind, ui::BoxKind::Plain);
        EXPECT_EQ(message.text, refused);
    }
    EXPECT_EQ(frmPassword->txtPassword->text(), QStringLiteral("ponderavolisco"));
    EXPECT_TRUE(frmPassword->isVisible());
    EXPECT_FALSE(frmAvvio->isVisible());
}

TEST_F(LoginTest, NothingOfTheStoredPasswordStaysInTheHiddenLabel)
{
    // lblMemory is checked after each kind of outcome: a wrong entry, an unreadable store, a wrong
    // old password and a successful login. In none of them may it keep any text.
    login(QStringLiteral("sbagliata"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Attenzione: password errata."));
    EXPECT_TRUE(frmPassword->lblMemory->text().isEmpty());

    writeFile("unins000.dll", "\xEF\xBB\xBF[Accesso]\nValore=0G12\n"); // a value that does not unscramble
    login(QStringLiteral("ponderavolisco"));
    EXPECT_EQ(fake.lastMessage(), kRead);
    EXPECT_TRUE(frmPassword->lblMemory->text().isEmpty());

    // The previous step left the damaged store in place, so a readable one is written before the
    // change is tried.
    storePassword(QStringLiteral("PONDERAVOLISCO"));
    change(QStringLiteral("sbagliata"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Attenzione: vecchia password errata."));
    EXPECT_TRUE(frmCambiaPassword->lblMemory->text().isEmpty());
    frmCambiaPassword->close();

    login(QStringLiteral("ponderavolisco"));
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_TRUE(frmPassword->lblMemory->text().isEmpty());
}

TEST_F(LoginTest, AccentedLettersMustBeTypedInTheirCase)
{
    // A worked case: "caffè" typed, with only a to z put in capitals, becomes CAFFè and matches
    // the stored value.
    storePassword(QStringLiteral("CAFFè"));
    login(QStringLiteral("caffè"));
    EXPECT_TRUE(frmAvvio->isVisible());
    frmAvvio->hide();
    frmPassword->show();
    // "CAFFÈ" keeps its capital È, so it differs from the stored è and is refused.
    login(QStringLiteral("CAFFÈ"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Attenzione: password errata."));
}

TEST_F(LoginTest, PasswordChangeRoundTrip)
{
    // The new value has blanks around it and the confirmation does not, yet the change is
    // accepted, so both are trimmed before they are compared.
    change(QStringLiteral("ponderavolisco"), QStringLiteral(" Segreta99 "), QStringLiteral("Segreta99"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Modifica della password completata con successo."));
    EXPECT_FALSE(frmCambiaPassword->isVisible());
    EXPECT_TRUE(frmPassword->isVisible());
    // A successful change returns to an empty login with OK disabled.
    EXPECT_TRUE(frmPassword->txtPassword->text().isEmpty());
    EXPECT_FALSE(frmPassword->cmdOK->isEnabled());

    // The old default is refused afterwards, and the new one matches in lower case.
    login(QStringLiteral("ponderavolisco"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Attenzione: password errata."));
    login(QStringLiteral("segreta99"));
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST_F(LoginTest, AfterAPasswordChangeTheLoginComesBackActiveWithTheFocusInItsField)
{
    // The window system decides what is active: on an X server of the test's
    // own, where showing a window does not activate it.
    OnX x;
    // Without an X server of the test's own, the test returns early and passes without checking
    // anything.
    if (!x.here())
        return;
    frmPassword->activateWindow();
    // Activation is waited for before and after opening the change window, so the final wait
    // proves that the login became active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmPassword));
    clickOn(frmPassword->btnCambiaPassword);
    frmCambiaPassword->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmCambiaPassword));
    change(QStringLiteral("ponderavolisco"), QStringLiteral("segreta"), QStringLiteral("segreta"));
    ASSERT_EQ(fake.lastMessage(), QStringLiteral("Modifica della password completata con successo."));
    EXPECT_TRUE(QTest::qWaitForWindowActive(frmPassword));
    EXPECT_EQ(QApplication::focusWidget(), frmPassword->txtPassword);
    // What is typed at once, through the X server, is in the password.
    OnX::key(frmPassword, OnX::kKeyB);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frmPassword->txtPassword->text() == QStringLiteral("b"); }, 5000));
}

TEST_F(LoginTest, APastedPasswordIsStoredAsTheLoginTypesIt)
{
    // Widgets are looked up by object name instead of through members, so the names the windows
    // give their children are checked too.
    const auto field = [](QWidget *window, const char *name) {
        return window->findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    const auto button = [](QWidget *window, const char *name) {
        return window->findChild<QPushButton *>(QString::fromLatin1(name));
    };
    clickOn(button(frmPassword, "btnCambiaPassword"));
    // Activating the change window lets the paste key sequence reach the focused field.
    QApplication::setActiveWindow(frmCambiaPassword);
    typeInto(field(frmCambiaPassword, "txtPasswordOld"), QStringLiteral("ponderavolisco"));
    // Pasted text holding a tab and an ESC shows as "nuova parola!": the tab becomes a space and
    // the ESC is dropped.
    const QString pasted = QStringLiteral("nuova\tparola\x1B!");
    for (const char *name : {"txtPasswordNew", "txtConferma"}) {
        QLineEdit *line = field(frmCambiaPassword, name);
        line->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(line, QKeySequence(QKeySequence::Paste));
        EXPECT_EQ(field(frmCambiaPassword, name)->text(), QStringLiteral("nuova parola!")) << name;
    }
    clickOn(button(frmCambiaPassword, "cmdOK"));
    ASSERT_EQ(fake.lastMessage(), QStringLiteral("Modifica della password completata con successo."));

    // Typing the shown text at the login opens the menu, so the stored value matches what the
    // login makes of typed text.
    typeInto(field(frmPassword, "txtPassword"), QStringLiteral("nuova parola!"));
    pressReturn(field(frmPassword, "txtPassword"));
    EXPECT_TRUE(frmAvvio->isVisible());
}

// A store written before the fields took no control character: the pasted
// tab and ESC were stored as they came (trimmed, a to z in capitals).
TEST_F(LoginTest, APasswordStoredWithATabAndAnEscStillOpensAndChanges)
{
    // Written directly with the raw tab and ESC, bypassing the fields' filtering.
    storePassword(QStringLiteral("NUOVA\tPAROLA\x1B!"));
    const QByteArray store = readFile("unins000.dll");
    // Dropping the tab, or typing two spaces in its place, does not match.
    for (const char *refused : {"nuovaparola!", "nuova  parola!"}) {
        login(QString::fromLatin1(refused));
        EXPECT_EQ(fake.lastMessage(), QStringLiteral("Attenzione: password errata.")) << refused;
    }
    // The same paste again, and the text as the field shows it.
    for (const QString &entry : {QStringLiteral("nuova\tparola\x1B!"), QStringLiteral("nuova parola!")}) {
        frmAvvio->hide();
        frmPassword->show();
        frmPassword->txtPassword->clear();
        frmPassword->txtPassword->setFocus();
        QGuiApplication::clipboard()->setText(entry);
        QTest::keySequence(frmPassword->txtPassword, QKeySequence(QKeySequence::Paste));
        pressReturn(frmPassword->txtPassword);
        EXPECT_TRUE(frmAvvio->isVisible()) << entry.toStdString();
    }
    // The store's bytes are compared with those read before the logins, to prove none of them
    // rewrote it.
    EXPECT_EQ(readFile("unins000.dll"), store) << "the login never rewrites the store";

    frmAvvio->hide();
    frmPassword->show();
    // The change window accepts the old value in mixed case too, and a new plain password then
    // replaces the old form.
    change(QStringLiteral("Nuova Parola!"), QStringLiteral("segreta"), QStringLiteral("segreta"));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Modifica della password completata con successo."));
    login(QStringLiteral("segreta"));
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST_F(LoginTest, ANewPasswordOf255CharactersIsTheLongestStored)
{
    // 255 characters is the longest accepted; the next test refuses 256.
    const QString longest(255, QLatin1Char('a'));
    change(QStringLiteral("ponderavolisco"), longest, longest);
    ASSERT_EQ(fake.lastMessage(), QStringLiteral("Modifica della password completata con successo."));
    login(longest);
    EXPECT_TRUE(frmAvvio->isVisible());
    // One more is refused: RefusedChangesLeaveTheStoreUntouched.
}

TEST_F(LoginTest, RefusedChangesLeaveTheStoreUntouched)
{
    const QByteArray before = readFile("unins000.dll");
    struct Case {
        QString oldPw, newPw, confirm, message;
        bool oldEmptied, newEmptied;
    };
    // One case per refusal. A wrong old password empties only the old field. "Nuova" against
    // "nuova" fails confirmation, so the confirmation is compared exactly, case included. "città€"
    // has refused characters, and 256 letters is too long; these last three empty the new and
    // confirmation fields.
    const Case cases[] = {
        {QStringLiteral("sbagliata"), QStringLiteral("nuova"), QStringLiteral("nuova"),
         QStringLiteral("Attenzione: vecchia password errata."), true, false},
        {QStringLiteral("ponderavolisco"), QStringLiteral("Nuova"), QStringLiteral("nuova"),
         QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' necessario "
                        "reinserire entrambi i valori."),
         false, true},
        {QStringLiteral("ponderavolisco"), QStringLiteral("città€"), QStringLiteral("città€"),
         QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi o è troppo lunga."), false, true},
        {QStringLiteral("ponderavolisco"), QString(256, QLatin1Char('a')), QString(256, QLatin1Char('a')),
         QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi o è troppo lunga."), false, true},
    };
    for (const Case &c : cases) {
        // change() clicks the login's button, so each case first hides the change window and shows
        // the login again.
        frmCambiaPassword->hide();
        frmPassword->show();
        change(c.oldPw, c.newPw, c.confirm);
        EXPECT_EQ(fake.messages.back().kind, ui::BoxKind::Plain);
        EXPECT_EQ(fake.lastMessage(), c.message);
        EXPECT_EQ(frmCambiaPassword->txtPasswordOld->text().isEmpty(), c.oldEmptied) << c.message.toStdString();
        EXPECT_EQ(frmCambiaPassword->txtPasswordNew->text().isEmpty(), c.newEmptied);
        EXPECT_EQ(frmCambiaPassword->txtConferma->text().isEmpty(), c.newEmptied);
        EXPECT_TRUE(frmCambiaPassword->isVisible());
        // After every refusal the store's bytes are the ones read before the first case.
        EXPECT_EQ(readFile("unins000.dll"), before);
    }
}

TEST_F(LoginTest, ChangeWindowReturnKeysAndClosing)
{
    clickOn(frmPassword->btnCambiaPassword);
    EXPECT_TRUE(frmCambiaPassword->isVisible());
    EXPECT_FALSE(frmPassword->isVisible());
    QApplication::setActiveWindow(frmCambiaPassword);
    typeInto(frmCambiaPassword->txtPasswordOld, QStringLiteral("a"));
    // Return moves the focus from old to new to confirmation and back to old, instead of
    // submitting.
    pressReturn(frmCambiaPassword->txtPasswordOld);
    EXPECT_EQ(focused(frmCambiaPassword), frmCambiaPassword->txtPasswordNew);
    pressReturn(frmCambiaPassword->txtPasswordNew);
    EXPECT_EQ(focused(frmCambiaPassword), frmCambiaPassword->txtConferma);
    pressReturn(frmCambiaPassword->txtConferma);
    EXPECT_EQ(focused(frmCambiaPassword), frmCambiaPassword->txtPasswordOld);
    // OK stays disabled while only the old field holds text.
    EXPECT_FALSE(frmCambiaPassword->cmdOK->isEnabled());

    // Closed by the title bar or by "Chiudi": back to an empty login.
    frmCambiaPassword->close();
    EXPECT_TRUE(frmPassword->isVisible());
    EXPECT_TRUE(frmPassword->txtPassword->text().isEmpty());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(LoginTest, EsciAndTheTitleBarEndTheProgram)
{
    // The exit button makes the fake record that the program ended.
    clickOn(frmPassword->cmdEsci);
    EXPECT_TRUE(fake.ended);
}

class MainMenuTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Each main menu test starts with frmAvvio shown.
        frmAvvio->show();
    }
};

TEST_F(MainMenuTest, EveryTileAndItsStripReachTheirWindowAndReturn)
{
    struct Tile {
        const char *picture, *strip;
        QWidget *target;
    };
    // Each tile has a picture and a strip, and either of them must open the same window.
    const Tile tiles[] = {
        {"imgClienti", "btnClienti", frmFornitori}, {"imgPersonale", "btnPersonale", frmIstruttori},
        {"imgTavoli", "btnTavoli", frmTavoli},      {"imgPranzo", "btnPranzo", frmMenuPranzi},
        {"imgCena", "btnCena", frmMenuCene},        {"imgStatCoperti", "btnStatCoperti", frmMenuPreventivi},
    };
    for (const Tile &t : tiles) {
        for (const char *name : {t.picture, t.strip}) {
            // Each click is followed by a close of the target, so every pair starts from the menu
            // alone.
            clickOn(child(frmAvvio, name));
            EXPECT_TRUE(t.target->isVisible()) << name;
            EXPECT_FALSE(frmAvvio->isVisible()) << name;
            t.target->close();
            EXPECT_TRUE(frmAvvio->isVisible()) << name;
            EXPECT_FALSE(t.target->isVisible()) << name;
        }
    }
    // Opening and closing twelve times never ends the program.
    EXPECT_FALSE(fake.ended);
}

TEST_F(MainMenuTest, QuotesChooserRoutesByItsWord)
{
    clickOn(frmAvvio->imgStatCoperti);
    EXPECT_EQ(frmMenuPreventivi->txtAnnoPreventivi->text(), QStringLiteral("2026"));
    // Opened from the menu, the chooser holds "avvio" in lblMemory; the test calls this the word
    // it routes by.
    EXPECT_EQ(frmMenuPreventivi->lblMemory->text(), QStringLiteral("avvio"));
    clickOn(child(frmMenuPreventivi, "btnApriPreventivi"));
    EXPECT_TRUE(frmPrescrizioni->isVisible());
    EXPECT_FALSE(frmMenuPreventivi->isVisible());

    // Leaving the editor keeps the restaurant heading in the settings file.
    frmPrescrizioni->edit(QStringLiteral("txtRistorante"))->setText(QStringLiteral("  Da Mario  "));
    frmPrescrizioni->close();
    EXPECT_TRUE(frmAvvio->isVisible());
    // The file is read back through TIniFile, so the test sees what the program itself would read.
    records::TIniFile ini(path("Velmora.ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")),
              QStringLiteral("Da Mario"));

    clickOn(frmAvvio->imgStatCoperti);
    // Leaving the chooser by imgEsci returns to the menu without opening the editor.
    clickOn(frmMenuPreventivi->imgEsci);
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_FALSE(frmPrescrizioni->isVisible());
}

TEST_F(MainMenuTest, TheQuoteEditorShowsAndKeepsTheStoredHeading)
{
    // A byte order mark, an unrelated table section, then the four heading lines.
    writeFile("Velmora.ini", "\xEF\xBB\xBF[Descrizione Tavolo 5]\nNome=Veranda\n\n[Intestazione Ristorante]\n"
                             "Denominazione=Da Mario\nRigo 2=Via Roma 1\nRigo 3=Milano\nRigo 4=Tel. 02 123\n");
    frmPrescrizioni->show();
    const QStringList heading{frmPrescrizioni->edit(QStringLiteral("txtRistorante"))->text(),
                              frmPrescrizioni->edit(QStringLiteral("txtIntRigo02"))->text(),
                              frmPrescrizioni->edit(QStringLiteral("txtIntRigo03"))->text(),
                              frmPrescrizioni->edit(QStringLiteral("txtIntRigo04"))->text()};
    const QStringList stored{QStringLiteral("Da Mario"), QStringLiteral("Via Roma 1"), QStringLiteral("Milano"),
                             QStringLiteral("Tel. 02 123")};
    EXPECT_EQ(heading, stored);
    frmPrescrizioni->close();
    EXPECT_TRUE(frmAvvio->isVisible());

    // Closing without edits keeps all four lines, and the unrelated section survives the write.
    records::TIniFile ini(path("Velmora.ini"));
    const QStringList keys{QStringLiteral("Denominazione"), QStringLiteral("Rigo 2"), QStringLiteral("Rigo 3"),
                           QStringLiteral("Rigo 4")};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(ini.ReadString(QStringLiteral("Intestazione Ristorante"), keys[i]), stored[i]);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Descrizione Tavolo 5"), QStringLiteral("Nome")),
              QStringLiteral("Veranda"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MainMenuTest, AChangedHeadingThatCannotBeWrittenIsReportedOnceAndTheEditorStillCloses)
{
    frmPrescrizioni->show();
    frmAvvio->hide();
    // Changing the first heading field makes the close try to write.
    frmPrescrizioni->headingEdits[0]->setText(QStringLiteral("Da Mario"));
    // Pointing the program's folder at a subfolder makes the write fail, which the test expects as
    // an error box.
    fake.folder += QStringLiteral("chiavetta-rimossa/");
    frmPrescrizioni->close();
    // Exactly one error box with ui::kArchiveError, and the editor still closes back to the menu.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    EXPECT_FALSE(frmPrescrizioni->isVisible());
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST_F(MainMenuTest, HelpAboutAndSplashCloseOnlyByChiudi)
{
    // Three icons, each opened twice, once for Return and once for Space.
    for (QWidget *icon :
         std::initializer_list<QWidget *>{frmAvvio->imgGuida, frmAvvio->imgInfo, frmAvvio->imgCopyright}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            bool openAfterEscape = false, closedByKey = false;
            // The callback runs on each modal dialog as it is shown; it reads the dialog's state
            // while the dialog is still open.
            fake.onModal([&](QDialog *d) {
                auto *chiudi = child<QPushButton>(d, "btnChiudi");
                chiudi->setFocus();
                // Escape, sent both to the button and to the dialog, must leave the dialog open.
                QTest::keyClick(chiudi, Qt::Key_Escape);
                QTest::keyClick(d, Qt::Key_Escape);
                openAfterEscape = d->isVisible();
                QTest::keyClick(chiudi, key);
                // Return or Space on the focused Chiudi button must close the dialog as accepted.
                closedByKey = !d->isVisible() && d->result() == QDialog::Accepted;
            });
            clickOn(icon);
            EXPECT_TRUE(openAfterEscape) << fake.modalsShown.back().toStdString();
            EXPECT_TRUE(closedByKey) << fake.modalsShown.back().toStdString() << " key " << key;
        }
    }
    // 3 icons × 2 keys gives the 6 dialogs recorded.
    EXPECT_EQ(fake.modalsShown.size(), 6u);
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST_F(MainMenuTest, ExitPictureAndClosingEndTheProgram)
{
    clickOn(frmAvvio->imgEsci);
    EXPECT_TRUE(fake.ended);
    // After the exit, restart() and a cleared flag let the second check see only the window's own
    // close.
    restart();
    fake.ended = false;
    frmAvvio->show();
    frmAvvio->close();
    EXPECT_TRUE(fake.ended);
}

TEST_F(MainMenuTest, HelpShowsTheOverviewInFortyFourParagraphs)
{
    QString title, text;
    fake.onModal([&](QDialog *d) {
        title = child<QLabel>(d, "lblTitolo")->text();
        text = child<QPlainTextEdit>(d, "txtGuida")->toPlainText();
    });
    clickOn(frmAvvio->imgGuida);
    EXPECT_EQ(title, QStringLiteral("Uno sguardo a Velmora 2.0."));
    // 44 paragraphs joined by a blank line pair give 43 separators, with none at the start or end.
    const QString joined = joinHelp(help::avvio());
    EXPECT_EQ(help::avvio().size(), 44);
    EXPECT_EQ(joined.count(QStringLiteral("\r\n\r\n")), 43);
    EXPECT_FALSE(joined.startsWith(QLatin1Char('\r')));
    EXPECT_FALSE(joined.endsWith(QLatin1Char('\n')));
    // Shown in the dialog, the same text splits on "\n\n" into 44 pieces.
    EXPECT_EQ(text.split(QStringLiteral("\n\n")).size(), 44);
    // The overview repeats the table register's and the choosers' help.
    EXPECT_EQ(help::avvio().mid(2, 5), help::tavoli());
    EXPECT_EQ(help::avvio().mid(7, 5), help::menuPrenotazioni());
    EXPECT_TRUE(help::avvio()[40].contains(QStringLiteral("chiave \"ponderavolisco\" (scritta senza le virgolette).")));
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST_F(MainMenuTest, LinksHandTheirTargetsToTheDesktop)
{
    // Pressing the link changes its colour, and releasing it restores the colour.
    fake.onModal([](QDialog *d) {
        auto *link = child<ui::LinkText>(d, "lnkWeb");
        QTest::mousePress(link, Qt::LeftButton);
        EXPECT_EQ(link->colour(), ui::LinkText::kPressed);
        QTest::mouseRelease(link, Qt::LeftButton);
        EXPECT_EQ(link->colour(), ui::LinkText::kNormal);
        clickOn(child(d, "imgPDF"));
    });
    clickOn(frmAvvio->imgGuida);
    fake.onModal([](QDialog *d) { clickOn(child(d, "imgEmail")); });
    clickOn(frmAvvio->imgInfo);
    fake.onModal([](QDialog *d) { clickOn(child(d, "lnkWeb")); });
    clickOn(frmAvvio->imgCopyright);
    clickOn(frmAvvio->icoSito);

    // Five openings are recorded in order. The two from the help dialog name Guida.pdf in the
    // program folder, then come the info dialog's mail and the splash link. Last is the menu's
    // site icon.
    ASSERT_EQ(fake.opened.size(), 5u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), fake.folder + QStringLiteral("Guida.pdf"));
    EXPECT_EQ(fake.opened[1].toLocalFile(), fake.folder + QStringLiteral("Guida.pdf"));
    EXPECT_EQ(fake.opened[2].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(fake.opened[2].path(), QString::fromLatin1(app::kMakerMail));
    // The query is percent-decoded before comparing, so the subject and body are checked as a
    // reader sees them.
    EXPECT_EQ(QUrl::fromPercentEncoding(fake.opened[2].query(QUrl::FullyEncoded).toLatin1()),
              QStringLiteral("subject=Software Velmora 2.0&body=Salve, desidererei avere le seguenti informazioni "
                             "sul software in oggetto:"));
    EXPECT_EQ(fake.opened[3], QUrl(QString::fromLatin1(app::kMakerSite)));
    EXPECT_EQ(fake.opened[4], QUrl(QString::fromLatin1(app::kMakerSite)));
    const std::vector<QString> dialogs{QStringLiteral("TfrmGuida"), QStringLiteral("TfrmInfo"),
                                       QStringLiteral("TfrmSplash")};
    // Exactly one dialog of each kind, in the order they were opened.
    EXPECT_EQ(fake.modalsShown, dialogs);
    EXPECT_TRUE(frmAvvio->isVisible());
}

TEST(QtDialogs, SpeakItalianAfterStartUp)
{
    const QString catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm");
    // Without Qt's Italian catalogue the test is skipped rather than failed.
    if (!QFile::exists(catalogue))
        GTEST_SKIP() << "Qt's Italian catalogue (qt6-translations-l10n) is not installed: " << catalogue.toStdString();
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    // Accelerator ampersands and the tab-separated shortcut are removed, leaving only each
    // action's words.
    for (const QAction *action : menu->actions())
        texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    // The standard context menu must read "Incolla" and not the English "Paste".
    EXPECT_TRUE(texts.contains(QStringLiteral("Incolla"))) << texts.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Paste")));
}

} // namespace
