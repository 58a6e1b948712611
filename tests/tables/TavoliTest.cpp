// The table register window: list, save with its checks, field behaviour,
// the waiter picker, the summary and the road from the main menu.

#include "app/Shell.h"
#include "app/TfrmAvvio.h"
#include "core/TableCard.h"
#include "records/IniFile.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "tables/TfrmTavoli.h"
#include "tables/WaiterChoice.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include "support/Hints.h"
#include "support/ProgramTest.h"
#include "support/VelmoraTest.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Typing as a person does, accents included.
void typeText(QWidget *field, const QString &text)
{
    // Each character is sent as the event's text with no key code, so accented letters arrive as
    // typed.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A cell of the summary grid `grdRecords` of `window`, as shown.
QString gridCell(QWidget *window, int row, int column)
{
    // The summary's grid is found by object name, and the cell is read as the model's display
    // text.
    const QAbstractItemModel *cells = window->findChild<QTableView *>(QStringLiteral("grdRecords"))->model();
    return cells->index(row, column).data().toString();
}

const QByteArray kBom("\xEF\xBB\xBF", 3);
const QString kSaved = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kNoTable = QStringLiteral("Attenzione: non è stato selezionato nessun tavolo dall'elenco.");
const QString kNoName = QStringLiteral(
    "Attenzione: per salvare la scheda è necessario indicare il nome identificativo assegnato al tavolo.");
const QString kNoCapacity =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la capienza del tavolo.");

// SetUp shows the window before every test, so each test starts from a showing.
class TavoliTest : public VelmoraTest {
protected:
    void SetUp() override { w.show(); }

    void clickTable(int n)
    {
        // Table n is list row n - 1. The item is scrolled into view first, so the centre of its
        // rect lies in the viewport and the click lands on it.
        QListWidgetItem *item = w.lstTavoli->item(n - 1);
        w.lstTavoli->scrollToItem(item);
        QTest::mouseClick(w.lstTavoli->viewport(), Qt::LeftButton, {}, w.lstTavoli->visualItemRect(item).center());
    }
    QStringList texts() const
    {
        // The 13 card fields, in the order fields() gives them, matching the card's key order.
        QStringList t;
        for (QLineEdit *f : w.fields())
            t << f->text();
        return t;
    }
    tables::TableCard stored(int n) const
    {
        // Reads the card straight from the settings file, so a check sees what was saved, not what
        // the screen shows.
        records::TIniFile ini(tables::settingsPath());
        return tables::ReadTableCard(ini, n);
    }

    TfrmTavoli w;
};

TEST_F(TavoliTest, ShowingStartsWithNoTableAndEmptyFields)
{
    ASSERT_EQ(w.lstTavoli->count(), 100);
    EXPECT_EQ(w.lstTavoli->item(0)->text(), QStringLiteral("Tavolo 1"));
    EXPECT_EQ(w.lstTavoli->item(99)->text(), QStringLiteral("Tavolo 100"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Velmora 2.0 - Descrizione Tavoli"));
    EXPECT_EQ(w.panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));

    // After the window is hidden and shown again, the clicked table and the typed name are gone:
    // no selection, empty fields, focus on the name.
    writeFile(QStringLiteral("Velmora.ini"), kBom + "[Descrizione Tavolo 4]\nNome=Quattro\nCapienza=6\n\n");
    const QByteArray before = readFile(QStringLiteral("Velmora.ini"));
    clickTable(4);
    w.txtNome->setText(QStringLiteral("typed"));
    w.hide();
    w.show();
    EXPECT_EQ(w.titTavolo->text(), QStringLiteral("SCHEDA TAVOLO"));
    EXPECT_TRUE(w.lstTavoli->selectedItems().isEmpty());
    EXPECT_EQ(texts(), QStringList(13, QString()));
    EXPECT_EQ(w.focusWidget(), w.txtNome);
    // No table is chosen any more: a card typed now goes nowhere.
    typeText(w.txtNome, QStringLiteral("Nuovo"));
    typeText(w.txtCapienza, QStringLiteral("2"));
    // With no table chosen, a save only warns, and the file stays byte for byte as it was.
    QTest::mouseClick(w.btnSalva, Qt::LeftButton);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kNoTable);
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), before);

    // Each field's highlight stands 4 pixels out on every side and waits for the focus.
    auto *effCapienza = w.findChild<QWidget *>(QStringLiteral("effCapienza"));
    ASSERT_NE(effCapienza, nullptr);
    // The highlight is 4 pixels larger than the field on every side and hidden while the field
    // lacks focus.
    EXPECT_EQ(effCapienza->geometry(), w.txtCapienza->geometry().adjusted(-4, -4, 4, 4));
    EXPECT_FALSE(effCapienza->isVisible());
}

TEST_F(TavoliTest, ClickingATableLoadsItsStoredCardAndDiscardsTyping)
{
    writeFile(
        QStringLiteral("Velmora.ini"),
        kBom + "[Descrizione Tavolo 12]\nNome=Dodici\nCapienza=4\nNote=n\n\n[Descrizione Tavolo 13]\nNome=Tredici\n\n");
    // A click loads the stored card. A name typed before the next click is dropped, and clicking
    // table 13 again reloads it from the file.
    clickTable(12);
    EXPECT_EQ(w.titTavolo->text(), QStringLiteral("SCHEDA TAVOLO 12"));
    EXPECT_EQ(texts(), QStringList({"Dodici", "4"}) + QStringList(10, QString()) + QStringList{"n"});

    w.txtNome->setText(QStringLiteral("non salvato"));
    clickTable(13);
    EXPECT_EQ(w.titTavolo->text(), QStringLiteral("SCHEDA TAVOLO 13"));
    EXPECT_EQ(texts(), QStringList{"Tredici"} + QStringList(12, QString()));
    w.txtNome->setText(QStringLiteral("non salvato"));
    clickTable(13);
    EXPECT_EQ(w.txtNome->text(), QStringLiteral("Tredici"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(TavoliTest, SaveChecksRunInOrderWithTheirMessageAndFocus)
{
    // The checks run in this order: a chosen table, then a name (blanks and a tab count as empty),
    // then a capacity. Each warns and moves focus to where the missing value goes.
    struct Case {
        int table; // 0: none chosen
        const char *nome;
        const char *capienza;
        QString message;
        QWidget *focus;
    } cases[] = {
        {0, "Nome", "4", kNoTable, w.lstTavoli},
        {12, " \t ", "", kNoName, w.txtNome},
        {12, "Nome", "", kNoCapacity, w.txtCapienza},
    };
    for (const Case &c : cases) {
        // Hiding and showing clears the chosen table, so case 0 saves with none.
        w.hide();
        w.show();
        if (c.table)
            clickTable(c.table);
        // The file is removed after the click, so a save that passed a check would create it; the
        // last check proves none did.
        QFile::remove(tables::settingsPath());
        fake.messages.clear();
        w.txtNome->setText(QString::fromLatin1(c.nome));
        w.txtCapienza->setText(QString::fromLatin1(c.capienza));
        QTest::mouseClick(w.btnSalva, Qt::LeftButton);
        ASSERT_EQ(fake.messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        EXPECT_EQ(fake.messages[0].text, c.message);
        EXPECT_EQ(w.focusWidget(), c.focus) << c.message.toStdString();
        EXPECT_FALSE(QFile::exists(tables::settingsPath())) << "the settings file was touched";
    }
}

TEST_F(TavoliTest, SaveWritesTheTrimmedCardOfTheTableShownAndThenConfirms)
{
    writeFile(QStringLiteral("Velmora.ini"), kBom + "[Descrizione Tavolo 3]\nNome=Tre\nCapienza=2\n\n");
    // The saved table is the one clicked, 100, though the selection is cleared and the title names
    // table 3.
    clickTable(100);
    // The table shown is saved, whatever the list's selection or the title's text.
    w.lstTavoli->clearSelection();
    w.titTavolo->setText(QStringLiteral("SCHEDA TAVOLO 3"));
    // Each value is stored trimmed, "  v1 " as "v1". A capacity of 0 is accepted, a 101-character
    // waiter is kept whole, and table 3's card is left as it was.
    for (int i = 0; i < 13; ++i)
        w.fields()[i]->setText(QStringLiteral("  v%1 ").arg(i + 1));
    w.txtCapienza->setText(QStringLiteral("0"));
    w.txtCameriere->setText(QString(101, QLatin1Char('W'))); // as the waiter picker may place it
    QTest::mouseClick(w.btnSalva, Qt::LeftButton);

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Information);
    EXPECT_EQ(fake.messages[0].text, kSaved);
    const tables::TableCard card = stored(100);
    EXPECT_EQ(card[0], QStringLiteral("v1"));
    EXPECT_EQ(card[1], QStringLiteral("0"));
    EXPECT_EQ(card[5], QString(101, QLatin1Char('W')));
    EXPECT_EQ(card[12], QStringLiteral("v13"));
    EXPECT_EQ(stored(3)[0], QStringLiteral("Tre"));
    // The screen stays as it was, blanks included.
    EXPECT_EQ(w.txtNome->text(), QStringLiteral("  v1 "));
}

// The card on screen is the table clicked: moving the list's current row
// with the keyboard changes neither the card nor the table a save writes.
TEST_F(TavoliTest, TheKeyboardMovesTheListNotTheCardThatIsSaved)
{
    writeFile(QStringLiteral("Velmora.ini"),
              kBom + "[Descrizione Tavolo 3]\nNome=Tre\nCapienza=2\n\n[Descrizione Tavolo 5]\nNome=Cinque\n\n");
    // From table 3 (row 2), two Downs and Space move the current row to 4, table 5. The card shown
    // and the table saved stay table 3, and table 5 keeps no capacity.
    clickTable(3);
    w.lstTavoli->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space})
        QTest::keyClick(w.lstTavoli, key);
    ASSERT_EQ(w.lstTavoli->currentRow(), 4) << "the row moved to table 5";
    EXPECT_EQ(w.titTavolo->text(), QStringLiteral("SCHEDA TAVOLO 3"));
    EXPECT_EQ(w.txtNome->text(), QStringLiteral("Tre"));

    w.txtNome->setText(QStringLiteral("Tre bis"));
    QTest::mouseClick(w.btnSalva, Qt::LeftButton);
    ASSERT_EQ(fake.lastMessage(), kSaved);
    EXPECT_EQ(stored(3)[0], QStringLiteral("Tre bis"));
    EXPECT_EQ(stored(3)[1], QStringLiteral("2"));
    EXPECT_EQ(stored(5)[0], QStringLiteral("Cinque"));
    EXPECT_EQ(stored(5)[1], QString());
}

TEST_F(TavoliTest, ASaveThatCannotBeWrittenIsReportedWithoutConfirmationAndKeepsTheFields)
{
    clickTable(12);
    // The folder is changed after the click, so only the save fails: an archive error, no
    // confirmation, and the typed fields kept.
    fake.folder += QStringLiteral("chiavetta-rimossa/");
    w.txtNome->setText(QStringLiteral("Dodici"));
    w.txtCapienza->setText(QStringLiteral("8"));
    QTest::mouseClick(w.btnSalva, Qt::LeftButton);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    EXPECT_EQ(w.txtNome->text(), QStringLiteral("Dodici"));
    EXPECT_EQ(w.txtCapienza->text(), QStringLiteral("8"));
}

TEST_F(TavoliTest, AListClickWhoseRewriteFailsStillLoadsAndSaysNothing)
{
    // The click's rewrite fails, but the card of table 9 still loads (empty, with no file),
    // dropping the typed "prima" and saying nothing.
    fake.folder += QStringLiteral("chiavetta-rimossa/");
    w.txtNome->setText(QStringLiteral("prima"));
    clickTable(9);
    EXPECT_EQ(w.titTavolo->text(), QStringLiteral("SCHEDA TAVOLO 9"));
    EXPECT_EQ(w.txtNome->text(), QString());
    EXPECT_TRUE(fake.messages.empty()) << "the click only read: nothing was lost";
}

TEST_F(TavoliTest, CapacityTakesThreeDigitsAndReturnWalksTheFields)
{
    w.txtCapienza->setFocus();
    // Only digits are taken, and at most three: from "1a,2.-34" the 1, 2 and 3 get in and the 4
    // does not. The name takes at most 50 characters.
    QTest::keyClicks(w.txtCapienza, QStringLiteral("1a,2.-34"));
    EXPECT_EQ(w.txtCapienza->text(), QStringLiteral("123"));
    QTest::keyClicks(w.txtNome, QString(60, QLatin1Char('n')));
    EXPECT_EQ(w.txtNome->text().size(), 50);

    QStringList order;
    w.txtNome->setFocus();
    // The loop stops at 14 steps or when nothing has focus. Return walks the 13 fields in card
    // order and wraps to the name.
    for (int i = 0; i < 14 && w.focusWidget(); ++i) {
        order << w.focusWidget()->objectName();
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(order, (QStringList{"txtNome", "txtCapienza", "txtCollocazione", "txtUtilizzo", "txtDifetti",
                                  "txtCameriere", "txtTelCasa", "txtTelCel", "txtGiorni", "txtRecapito",
                                  "txtEquipaggiamento", "txtAllestimento", "txtNote", "txtNome"}));
}

TEST_F(TavoliTest, TheStatusLineFollowsThePointer)
{
    const QString summary = QStringLiteral("Visualizza un elenco riepilogativo di tutti i tavoli del ristorante.");
    // keepsLine marks widgets whose hover leaves the status line as it was, while an empty text
    // clears it.
    expectHints(&w, w.panInfo,
                {
                    {"lstTavoli", QStringLiteral("Seleziona la scheda descrittiva di un tavolo del ristorante.")},
                    {"impCameriere", QStringLiteral("Importa i dati dall'archivio del personale interno.")},
                    {"btnRiepilogo", summary},
                    {"icoRiepilogo", summary},
                    {"btnSalva", QStringLiteral("Salva la scheda corrente.")},
                    {"btnChiudi", QStringLiteral("Chiudi questa schermata di lavoro.")},
                    {"imgGuida", QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                    {"panContainer", QString()},
                    {"shpContainer", QString()},
                    {"shpIstruzioni", QString()},
                    {"shpDatiCameriere", QString()},
                    {"shpInfo", QString()},
                    // Labels, fields, pictures and the title band leave the line alone.
                    {"lblInfo01", keepsLine},
                    {"txtNome", keepsLine},
                    {"icoLogo", keepsLine},
                    {"shpTitolo", keepsLine},
                });
}

TEST_F(TavoliTest, TheWaiterPickerWritesNothingWhenClosed)
{
    // The real picker, cancelled: it shows its caption and the waiter field keeps "prima".
    w.setWaiterPicker(&app::waiterPicker);
    QString caption;
    fake.onModal([&](QDialog *d) {
        caption = d->windowTitle();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
    });
    w.txtCameriere->setText(QStringLiteral("prima"));
    QTest::mouseClick(w.impCameriere, Qt::LeftButton);
    ASSERT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(caption, QStringLiteral(" Trova personale interno in archivio"));
    EXPECT_EQ(w.txtCameriere->text(), QStringLiteral("prima"));
}

// A picker that, once shown, hands on a person whose values are longer than
// the fields take from the keyboard.
WaiterChoice g_choice;

// Stores the choice callback and returns a plain dialog owned by `owner`, which the fake shows as
// a modal.
QDialog *fakePicker(QWidget *owner, WaiterChoice choice)
{
    g_choice = std::move(choice);
    return new QDialog(owner);
}

TEST_F(TavoliTest, AnInstalledPickerFillsTheWaiterFieldsWhichReachTheFileOnSave)
{
    w.setWaiterPicker(&fakePicker);
    fake.onModal([&](QDialog *d) {
        staff::StaffCard person;
        person["Cognome"] = QString(50, QLatin1Char('C'));
        person["Nome"] = QString(50, QLatin1Char('N'));
        person["TelCel"] = QString(50, QLatin1Char('3'));
        // Surname and name of 50 characters each fill the waiter field as 101 = 50 + 1 + 50
        // characters, more than the keyboard may type. The mobile number goes to card field 7.
        g_choice(person);
        d->accept();
    });
    clickTable(5);
    w.impCameriereClick();
    // Cleared so the callback taken from this window is not kept after the test.
    g_choice = nullptr;
    w.txtNome->setText(QStringLiteral("Cinque"));
    w.txtCapienza->setText(QStringLiteral("2"));
    w.btnSalvaClick();
    EXPECT_EQ(stored(5)[5].size(), 101);
    EXPECT_EQ(stored(5)[7], QString(50, QLatin1Char('3')));
}

TEST_F(TavoliTest, SummaryAndHelpOpenOverTheRegister)
{
    writeFile(QStringLiteral("Velmora.ini"), kBom + "[Descrizione Tavolo 2]\nNome=Due\n\n");
    clickTable(2);
    w.txtNome->setText(QStringLiteral("non salvato"));
    QString shown;
    // The summary reads the file, so cell (1, 1) holds the stored "Due", not the unsaved typed
    // name. The button and the icon each open the summary once.
    fake.onModal([&](QDialog *d) { shown = gridCell(d, 1, 1); });
    QTest::mouseClick(w.btnRiepilogo, Qt::LeftButton);
    QTest::mouseClick(w.icoRiepilogo, Qt::LeftButton);
    QString title;
    fake.onModal([&](QDialog *d) { title = d->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(); });
    QTest::mouseClick(w.imgGuida, Qt::LeftButton);
    EXPECT_EQ(fake.modalsShown, (std::vector<QString>{QStringLiteral("TfrmExpTavoli"), QStringLiteral("TfrmExpTavoli"),
                                                      QStringLiteral("TfrmGuida")}));
    EXPECT_EQ(shown, QStringLiteral("Due"));
    EXPECT_EQ(title, QStringLiteral("Applicazione Descrizione Tavoli."));
}

// The road a new user takes: main menu, cards for several tables, back to the
// menu, in again, the summary with every card.
class TavoliFromMainMenuTest : public ProgramTest {};

TEST_F(TavoliFromMainMenuTest, CardsSavedForSeveralTablesAreAllInTheSummary)
{
    frmAvvio->show();
    frmAvvio->imgTavoliClick();
    ASSERT_TRUE(frmTavoli->isVisible());
    EXPECT_FALSE(frmAvvio->isVisible());

    // Clicks the table in the list, types the name, capacity and a note as a person would, and
    // saves. Each save confirms, so three saves give three messages.
    const auto fillAndSave = [this](int n, const QString &name, const QString &capacity) {
        QListWidgetItem *item = frmTavoli->lstTavoli->item(n - 1);
        frmTavoli->lstTavoli->scrollToItem(item);
        QTest::mouseClick(frmTavoli->lstTavoli->viewport(), Qt::LeftButton, {},
                          frmTavoli->lstTavoli->visualItemRect(item).center());
        frmTavoli->txtNome->setFocus();
        typeText(frmTavoli->txtNome, name);
        typeText(frmTavoli->txtCapienza, capacity);
        typeText(frmTavoli->txtNote, QStringLiteral("Nota ") + name);
        QTest::mouseClick(frmTavoli->btnSalva, Qt::LeftButton);
    };
    fillAndSave(1, QStringLiteral("Finestra"), QStringLiteral("4"));
    fillAndSave(50, QStringLiteral("Caffè & <Terrazza>"), QStringLiteral("12"));
    fillAndSave(100, QStringLiteral("Privé"), QStringLiteral("20"));
    ASSERT_EQ(fake.messages.size(), 3u);
    EXPECT_EQ(fake.messages[2].text, kSaved);

    QTest::mouseClick(frmTavoli->btnChiudi, Qt::LeftButton);
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_FALSE(frmTavoli->isVisible());

    // Coming back from the menu shows no table, and clicking table 50 reads its card back from the
    // file, accents and markup included.
    frmAvvio->imgTavoliClick();
    EXPECT_EQ(frmTavoli->titTavolo->text(), QStringLiteral("SCHEDA TAVOLO"));
    QListWidgetItem *item = frmTavoli->lstTavoli->item(49);
    frmTavoli->lstTavoli->scrollToItem(item);
    QTest::mouseClick(frmTavoli->lstTavoli->viewport(), Qt::LeftButton, {},
                      frmTavoli->lstTavoli->visualItemRect(item).center());
    EXPECT_EQ(frmTavoli->txtNome->text(), QStringLiteral("Caffè & <Terrazza>"));
    EXPECT_EQ(frmTavoli->txtNote->text(), QStringLiteral("Nota Caffè & <Terrazza>"));

    QStringList names;
    fake.onModal([&](QDialog *d) {
        // Rows 0, 49 and 99 are tables 1, 50 and 100; columns 1 and 2 hold name and capacity.
        // Export is clicked while the summary is up.
        for (int r : {0, 49, 99})
            names << gridCell(d, r, 1) + QLatin1Char('/') + gridCell(d, r, 2);
        QTest::mouseClick(d->findChild<QLabel *>(QStringLiteral("cmdEsporta")), Qt::LeftButton);
    });
    QTest::mouseClick(frmTavoli->btnRiepilogo, Qt::LeftButton);
    EXPECT_EQ(names, (QStringList{"Finestra/4", "Caffè & <Terrazza>/12", "Privé/20"}));
    // The export escapes the ampersand and the angle brackets of the name, and it is opened once
    // at the file's URL.
    EXPECT_TRUE(readFile(QStringLiteral("Velmora.xls")).contains("Caff\xE8 &amp; &lt;Terrazza&gt;"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(path(QStringLiteral("Velmora.xls"))));
}

} // namespace
