// The customer register: navigation, save, duplicate, the call-back tick, the
// field rules, the checks, the e-mail, the status line and the failure paths.

#include "core/CustomerCard.h"
#include "customers/TfrmFornitori.h"
#include "ui/Guida.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/FaultGuard.h"
#include "support/Hints.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSpontaneKeyEvent>

namespace {

// Register fixture with two helpers: the call-back tick box, and the texts of every box shown so
// far.
class FornitoriTest : public CardTest<TfrmFornitori> {
protected:
    QCheckBox *tick() { return window->chkRicontatta; }
    QStringList boxes() const
    {
        // Texts in the order the boxes were shown, so a check against one text also proves no
        // other box appeared.
        QStringList texts;
        for (const ShownMessage &m : fake.messages)
            texts << m.text;
        return texts;
    }
};

// --- navigation ------------------------------------------------------------

struct NavCase {
    const char *name;
    int records;       // cards "Cliente 1".."Cliente n" in the archive
    const char *start; // lblPosizione before the click
    const char *button;
    const char *after; // lblPosizione after it
    const char *shown; // txtDitta after it ("" = the typed text stays)
    // True when exactly one Information box saying the archive is empty is expected.
    bool emptyMessage;
};

class Navigation : public FornitoriTest, public ::testing::WithParamInterface<NavCase> {};

// Builds the archive needed to load the start position, then shortens the file to `records` cards,
// as if another workstation had replaced it. The typed text tells whether a card was loaded.
TEST_P(Navigation, MovesAsTheTableSays)
{
    const NavCase &c = GetParam();
    // The card starts at its position as loaded; an archive shorter than that
    // was replaced by another workstation since.
    const int start = QByteArray(c.start).toInt();
    // At least `start` cards are stored so that loadCard(start) can succeed before the file is
    // cut. For EmptyFirst that is 3 cards, cut back to 0 bytes.
    storeNumbered(std::max(c.records, start), QStringLiteral("Ditta"));
    if (start > 0)
        window->loadCard(start);
    // 3643 bytes per card, so for example 5 × 3643 = 18215 bytes.
    QFile(archivePath()).resize(c.records * codec().size());
    fake.messages.clear();
    edit("txtDitta")->setText(QStringLiteral("Scritto a mano"));

    click(c.button);

    EXPECT_EQ(shownPosition(), QString::fromLatin1(c.after));
    // An empty `shown` means no card was loaded and the typed name stays.
    EXPECT_EQ(edit("txtDitta")->text(), *c.shown ? QString::fromLatin1(c.shown) : QStringLiteral("Scritto a mano"));
    if (c.emptyMessage) {
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Information);
        EXPECT_EQ(fake.messages[0].text, QStringLiteral("L'archivio non contiene nessuna scheda."));
    } else {
        EXPECT_TRUE(fake.messages.empty()) << fake.lastMessage().toStdString();
    }
    // A missing archive is created empty by the first action that opens it.
    EXPECT_TRUE(QFile::exists(archivePath()));
}

// With an empty archive, First, Previous and Last keep the position and show the box, while Next
// clears the position. Previous from position 1 never looks at the archive, so it shows no box
// even when the archive is empty. From a new card, Previous and Next both load card 1, dropping
// the typing. Next on the last card and Previous on the first do nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Navigation,
    ::testing::Values(NavCase{"EmptyFirst", 0, "3", "cmdPrimo", "3", "", true},
                      NavCase{"EmptyPrevious", 0, "3", "cmdIndietro", "3", "", true},
                      NavCase{"EmptyNextEmptiesThePosition", 0, "3", "cmdAvanti", "", "", true},
                      NavCase{"EmptyLast", 0, "3", "cmdUltimo", "3", "", true},
                      NavCase{"PreviousOnOneLooksNoFurther", 0, "1", "cmdIndietro", "1", "", false},
                      NavCase{"FirstFromNew", 5, "", "cmdPrimo", "1", "Cliente 1", false},
                      NavCase{"FirstFromThree", 5, "3", "cmdPrimo", "1", "Cliente 1", false},
                      NavCase{"PreviousFromNewDropsTheTyping", 5, "", "cmdIndietro", "1", "Cliente 1", false},
                      NavCase{"PreviousOnOneDoesNothing", 5, "1", "cmdIndietro", "1", "", false},
                      NavCase{"PreviousFromTwo", 5, "2", "cmdIndietro", "1", "Cliente 1", false},
                      NavCase{"PreviousFromFour", 5, "4", "cmdIndietro", "3", "Cliente 3", false},
                      NavCase{"NextFromNew", 5, "", "cmdAvanti", "1", "Cliente 1", false},
                      NavCase{"NextFromThree", 5, "3", "cmdAvanti", "4", "Cliente 4", false},
                      NavCase{"NextOnLastDoesNothing", 5, "5", "cmdAvanti", "5", "", false},
                      NavCase{"LastFromNew", 5, "", "cmdUltimo", "5", "Cliente 5", false},
                      NavCase{"LastFromTwo", 5, "2", "cmdUltimo", "5", "Cliente 5", false}),
    [](const ::testing::TestParamInfo<NavCase> &c) { return std::string(c.param.name); });

TEST_F(FornitoriTest, ALoadedCardShowsEveryFieldTrimmedAndTheAttachments)
{
    // Values with surrounding blanks and a province code that is not in the drop-down list.
    CardValues card{{"Ditta", "Rossi Mario"},
                    {"Titolare", "Rossi & Figli"},
                    {"ProvRes", "XY"},
                    {"ComuneRes", "Città di Prova"},
                    {"Iban", "IT60X0542811101000000123456"},
                    {"Note", "  tavolo 12  "},
                    {"File02", "/srv/doc/patente.pdf"},
                    {"Desc02", "Patente"},
                    {"Ricontatta", "Sì"}};
    storeCards({card});
    click("cmdUltimo");
    EXPECT_EQ(edit("txtDitta")->text(), "Rossi Mario");
    EXPECT_EQ(edit("txtTitolare")->text(), "Rossi & Figli");
    EXPECT_EQ(window->text("txtProvRes"), "XY"); // a code not in the list loads as it is
    // The code loads as text with no list entry selected.
    EXPECT_EQ(window->combo("txtProvRes")->currentIndex(), -1);
    EXPECT_EQ(edit("txtComuneRes")->text(), "Città di Prova");
    EXPECT_EQ(edit("txtNote")->text(), "tavolo 12");
    EXPECT_TRUE(tick()->isChecked());
    // File02 and Desc02 go to the second attachment labels, index 1, and the first stays empty.
    EXPECT_EQ(window->lblFile[1]->text(), "/srv/doc/patente.pdf");
    EXPECT_EQ(window->lblDesc[1]->text(), "Patente");
    EXPECT_EQ(window->lblFile[0]->text(), "");
}

TEST_F(FornitoriTest, OnlyAStoredYesTicksTheCallBackBox)
{
    storeCards({{{"Ditta", "Uno"}, {"Ricontatta", "Sì"}},
                {{"Ditta", "Due"}, {"Ricontatta", ""}},
                {{"Ditta", "Tre"}, {"Ricontatta", "No"}},
                {{"Ditta", "Quattro"}, {"Ricontatta", "si"}}});
    // Uno holds "Sì", Due holds nothing, Tre holds "No" and Quattro holds "si". Only Uno ticks the
    // box, and loading any other card after it clears the tick.
    const std::pair<const char *, bool> steps[] = {
        {"cmdPrimo", true}, {"cmdAvanti", false}, {"cmdPrimo", true}, {"cmdUltimo", false}, {"cmdIndietro", false}};
    for (const auto &[button, ticked] : steps) {
        click(button);
        EXPECT_EQ(tick()->isChecked(), ticked) << button << " to card " << shownPosition().toStdString();
    }
}

// --- saving -----------------------------------------------------------------

TEST_F(FornitoriTest, ANewCardSavedTwiceIsOneRecord)
{
    // Typed key by key, so input rules apply: the leading blanks and the dash are refused as they
    // are typed.
    typeInto(edit("txtDitta"), QStringLiteral("  Rossi Mario  "));
    typeInto(edit("txtCarta"), QStringLiteral("4111-1111"));
    tick()->setChecked(true);
    click("cmdSalva");
    EXPECT_EQ(shownPosition(), "1");
    EXPECT_EQ(boxes(), QStringList{ui::CardWorkspace::kInserted});
    // One record of 3643 bytes.
    ASSERT_EQ(archiveBytes().size(), 3643);
    EXPECT_EQ(stored(1, "Ditta"), "Rossi Mario");
    EXPECT_EQ(stored(1, "Carta"), "41111111"); // the dash could not be typed
    EXPECT_EQ(archiveBytes().mid(0x856, 3), QByteArray("\x02\x53\xEC", 3));
    // Leading blanks never came in; the card is not reloaded, so the trailing
    // ones the save trimmed stay on screen (a word might have followed them).
    EXPECT_EQ(edit("txtDitta")->text(), "Rossi Mario  ");

    edit("txtNote")->setText(QStringLiteral("Cliente fedele"));
    tick()->setChecked(false);
    // Position 1 is now known, so the second save overwrites record 1 with a "changed" box instead
    // of appending. An unticked box is stored as "No".
    click("cmdSalva");
    EXPECT_EQ(shownPosition(), "1");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(stored(1, "Note"), "Cliente fedele");
    EXPECT_EQ(stored(1, "Ricontatta"), "No");
}

TEST_F(FornitoriTest, SavingRecordSevenRewritesItsBytesAndNothingElse)
{
    storeNumbered(10, QStringLiteral("Ditta"));
    const QByteArray before = archiveBytes();
    window->loadCard(7);
    edit("txtOrdine")->setText(QStringLiteral("Pesce"));
    click("cmdSalva");
    const QByteArray after = archiveBytes();
    ASSERT_EQ(after.size(), before.size());
    // Record 7 spans bytes 6 × 3643 = 21858 up to 7 × 3643 = 25501. Everything outside that range
    // is byte-for-byte unchanged.
    EXPECT_EQ(after.left(21858), before.left(21858));
    EXPECT_EQ(after.mid(25501), before.mid(25501));
    EXPECT_NE(after.mid(21858, 3643), before.mid(21858, 3643));
    EXPECT_EQ(stored(7, "Ordine"), "Pesce");
    EXPECT_EQ(stored(7, "Ditta"), "Cliente 7");
}

// Two workstations on one folder: each has the register open on the same card.
TEST_F(FornitoriTest, ASaveOverACardChangedElsewhereAsksFirst)
{
    storeNumbered(5, QStringLiteral("Ditta"));
    TfrmFornitori other; // the second workstation
    other.show();
    click("cmdUltimo");
    clickOn(other.button(QStringLiteral("cmdUltimo")));

    // The other workstation saves first, so the card this window loaded is no longer what the
    // archive holds.
    other.edit(QStringLiteral("txtNote"))->setText(QStringLiteral("allergico alle noci"));
    clickOn(other.button(QStringLiteral("cmdSalva")));
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);

    edit("txtTelCel")->setText(QStringLiteral("333 1234567"));
    fake.answers = {ui::Answer::No};
    const QByteArray before = archiveBytes();
    // The save compares the stored card with the one it loaded and asks first. Answering No writes
    // nothing and keeps the typed card.
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChangedElsewhere);
    EXPECT_EQ(fake.messages.back().kind, ui::BoxKind::Question);
    EXPECT_EQ(archiveBytes(), before) << "No writes nothing";
    EXPECT_EQ(edit("txtTelCel")->text(), "333 1234567") << "the typed card stays";
    EXPECT_EQ(stored(5, "Note"), "allergico alle noci");

    fake.answers = {ui::Answer::Yes};
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
    EXPECT_EQ(stored(5, "TelCel"), "333 1234567");
    // Yes writes the whole card as this window has it, so the other workstation's note is replaced
    // by this card's empty one.
    EXPECT_EQ(stored(5, "Note"), "") << "Yes replaces the card with this one";

    // Its own save is what it loaded now: saving again asks nothing.
    const std::size_t shown = fake.messages.size();
    // After its own save the stored card matches what this window holds, so no question is asked.
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), shown + 1);
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
}

// Three workstations: a save made while the question is open is not erased by "Sì".
TEST_F(FornitoriTest, YesReplacesTheCardAsItWasWhenAskedAndAsksAgainAfterAnotherChange)
{
    storeNumbered(2, QStringLiteral("Ditta"));
    click("cmdUltimo");
    records::Archive archive(archivePath(), codec().size());
    // Writes record 2 through a separate Archive, as a third workstation would.
    const auto saveElsewhere = [&](const QString &note) {
        archive.overwrite(2, recordOf({{"Ditta", "Cliente 2"}, {"Note", note}}));
    };
    saveElsewhere(QStringLiteral("seconda postazione"));
    edit("txtTelCel")->setText(QStringLiteral("333 1234567"));

    // While the question is open, the hook saves record 2 again with a different note. Yes must
    // therefore check again and ask a second time; the No answer then writes nothing.
    fake.onMessage([&] { saveElsewhere(QStringLiteral("terza postazione")); });
    fake.answers = {ui::Answer::Yes, ui::Answer::No};
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].text, ui::CardWorkspace::kChangedElsewhere);
    EXPECT_EQ(fake.messages[1].text, ui::CardWorkspace::kChangedElsewhere) << "asked again";
    EXPECT_EQ(stored(2, "Note"), "terza postazione");
    EXPECT_EQ(stored(2, "TelCel"), "");

    // Nothing changes while it is asked again: "Sì" replaces the card.
    fake.messages.clear();
    fake.answers = {ui::Answer::Yes};
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, ui::CardWorkspace::kChanged);
    EXPECT_EQ(stored(2, "TelCel"), "333 1234567");
    EXPECT_EQ(stored(2, "Note"), "");
}

TEST_F(FornitoriTest, EveryFieldReachesItsPlaceInTheRecordAndComesBack)
{
    tick()->setChecked(true);
    // Types each field's distinct text and saves, returning the stored fields.
    const QStringList stored = typeEveryFieldAndSave([&](const ui::CardField &f) { return distinctText(f); });
    QStringList expected(codec().count());
    for (const ui::CardField &f : window->shape().fields)
        expected[expectedField(f.control)] = distinctText(f).left(codec().capacity(f.field));
    expected[fieldIndex(codec(), "Ricontatta")] = customers::kCallBack;
    // The six slots left empty are the record fields with no control on the card.
    EXPECT_EQ(expected.count(QString()), 6) << "every field but the attachments is on the card";
    EXPECT_EQ(stored, expected);
    // The whole record matches the codec's own encoding of the expected fields, byte for byte.
    EXPECT_EQ(archiveBytes(), codec().write(expected));

    click("cmdNuovo");
    // Clearing with New, then reloading with First, must show every field again, tick included.
    click("cmdPrimo");
    expectScreenShows(expected);
    EXPECT_TRUE(tick()->isChecked());
}

TEST_F(FornitoriTest, ANameOfBlanksIsRefusedAndNothingIsWritten)
{
    edit("txtDitta")->setText(QStringLiteral("   "));
    edit("txtNote")->setText(QStringLiteral("Solo note"));
    edit("txtNote")->setFocus();
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[0].text, TfrmFornitori::kNameRequired);
    // The refusal moves the focus back to the name, away from the note where it was.
    EXPECT_EQ(focused(window.get()), edit("txtDitta"));
    EXPECT_TRUE(archiveBytes().isEmpty());
    EXPECT_EQ(shownPosition(), "");
}

TEST_F(FornitoriTest, AttachmentsAreStoredCutToTheirFields)
{
    edit("txtDitta")->setText(QStringLiteral("Bianchi"));
    const QString longDescription(300, QLatin1Char('d'));
    // Three attachment slots: a description with blanks, a 300-character description with no file,
    // and a file with no description.
    window->receiveAttachments({{{"/srv/a.pdf", " Contratto "}, {"", longDescription}, {"/srv/c.jpg", ""}}});
    click("cmdSalva");
    EXPECT_EQ(stored(1, "File01"), "/srv/a.pdf");
    EXPECT_EQ(stored(1, "Desc01"), "Contratto");
    // Descriptions are trimmed and cut to 250 characters.
    EXPECT_EQ(stored(1, "Desc02"), longDescription.left(250));
    EXPECT_EQ(stored(1, "File03"), "/srv/c.jpg");
    EXPECT_EQ(stored(1, "Ricontatta"), "No");
}

TEST_F(FornitoriTest, DuplicateNeedsAStoredCardAndAppendsTheCopy)
{
    // On a new card Duplicate only shows a box and does not even create the archive.
    click("cmdDuplica");
    EXPECT_EQ(boxes(), QStringList{ui::CardWorkspace::kDuplicateNew});
    EXPECT_FALSE(QFile::exists(archivePath()));

    storeNumbered(10, QStringLiteral("Ditta"));
    window->loadCard(4);
    edit("txtTelCel")->setText(QStringLiteral("333 1234567"));
    tick()->setChecked(true);
    // One attachment on the source card; the copy must not carry it.
    window->receiveAttachments({{{"/srv/doc.pdf", "Documento"}, {}, {}}});
    fake.messages.clear();
    click("cmdDuplica");
    // The copy is a new card: no position and no attachments, but the typed fields and the tick
    // are kept.
    EXPECT_EQ(shownPosition(), "");
    EXPECT_EQ(window->attachments()[0].file, "");
    EXPECT_EQ(edit("txtDitta")->text(), "Cliente 4");
    EXPECT_EQ(boxes(), QStringList{ui::CardWorkspace::kDuplicated});
    EXPECT_EQ(focused(window.get()), edit("txtDitta"));

    click("cmdSalva");
    // Saving the copy appends it as record 11 after the ten stored cards.
    EXPECT_EQ(shownPosition(), "11");
    EXPECT_EQ(stored(11, "Ditta"), "Cliente 4");
    EXPECT_EQ(stored(11, "TelCel"), "333 1234567");
    EXPECT_EQ(stored(11, "Ricontatta"), "Sì");
    EXPECT_EQ(stored(11, "File01"), "");
    EXPECT_EQ(stored(4, "TelCel"), ""); // the original is untouched
}

TEST_F(FornitoriTest, ShowingTheWorkspaceAgainClearsTheCard)
{
    storeCards({{{"Ditta", "Verdi"}, {"ProvRes", "MI"}, {"Ricontatta", "Sì"}, {"File01", "/x"}}});
    click("cmdPrimo");
    // Closing and showing again, as the program does, gives a blank new card with the focus on the
    // name.
    window->close();
    window->show();
    EXPECT_EQ(edit("txtDitta")->text(), "");
    EXPECT_EQ(window->text("txtProvRes"), "");
    EXPECT_FALSE(tick()->isChecked());
    EXPECT_EQ(window->lblFile[0]->text(), "");
    EXPECT_EQ(shownPosition(), "");
    EXPECT_EQ(focused(window.get()), edit("txtDitta"));
}

TEST_F(FornitoriTest, RestoringTheWindowFromTheTaskbarKeepsTheCard)
{
    edit("txtDitta")->setText(QStringLiteral("Non ancora salvato"));
    // The desktop's own show after un-minimising is spontaneous; only the
    // program's show (from the main menu) clears the card.
    QShowEvent restored;
    // A Qt test helper that marks the show event as spontaneous, as the desktop's own show after
    // restoring the window would be.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    qApp->notify(window.get(), &restored); // as the platform delivers it, spontaneous
    EXPECT_EQ(edit("txtDitta")->text(), "Non ancora salvato");
}

// --- failures ---------------------------------------------------------------

TEST_F(FornitoriTest, ASaveThatCannotBeWrittenLeavesTheCardNewAndSaysSo)
{
    edit("txtDitta")->setText(QStringLiteral("Neri"));
    {
        // Writes fail only inside this block, so the retry below writes normally.
        FaultGuard full(records::FileOp::Write);
        click("cmdSalva");
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // The card stays new, with no position, and keeps the typed name.
    EXPECT_EQ(shownPosition(), "");
    EXPECT_EQ(recordCount(), 0);
    EXPECT_EQ(edit("txtDitta")->text(), "Neri");

    click("cmdSalva"); // the user tries again once the disk has room
    EXPECT_EQ(shownPosition(), "1");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kInserted);
}

TEST_F(FornitoriTest, ASavePastTheArchivesEndIsAFailureNeverAHole)
{
    // Another workstation replaced the archive with a shorter one meanwhile.
    storeNumbered(5, QStringLiteral("Ditta"));
    window->loadCard(5);
    // With card 5 loaded, the file is cut to two cards (7286 bytes).
    QFile(archivePath()).resize(2 * codec().size());
    edit("txtDitta")->setText(QStringLiteral("Quinto"));
    click("cmdSalva");
    // Writing record 5 would leave records 3 and 4 as a gap, so the save fails and the file keeps
    // its 7286 bytes.
    EXPECT_EQ(fake.lastMessage(), ui::kArchiveError);
    EXPECT_EQ(recordCount(), 2);
    EXPECT_EQ(archiveBytes().size(), 2 * 3643);
    EXPECT_EQ(shownPosition(), "5");
}

TEST_F(FornitoriTest, ANavigationThatCannotReadLeavesTheCardAsItWas)
{
    storeNumbered(3, QStringLiteral("Ditta"));
    window->loadCard(2);
    // Lasts to the end of the test, so every later read fails.
    FaultGuard unreadable(records::FileOp::Read);
    click("cmdAvanti");
    EXPECT_EQ(fake.lastMessage(), ui::kArchiveError);
    EXPECT_EQ(shownPosition(), "2");
    EXPECT_EQ(edit("txtDitta")->text(), "Cliente 2");
}

// --- typing aids ------------------------------------------------------------

TEST_F(FornitoriTest, ReturnWalksTheCardAndComesBackToTheName)
{
    QStringList walked;
    QWidget *at = window->control("txtDitta");
    at->setFocus();
    // 23 presses of Return visit the card's fields in shape order and wrap from the last back to
    // the name.
    for (int i = 0; i < 23; ++i) {
        walked << focused(window.get())->objectName();
        pressReturn(focused(window.get()));
    }
    EXPECT_EQ(focused(window.get())->objectName(), "txtDitta");
    QStringList expected;
    for (const ui::CardField &f : window->shape().fields)
        expected << QString::fromLatin1(f.control);
    EXPECT_EQ(walked, expected);
    EXPECT_TRUE(archiveBytes().isEmpty()); // Return never saves
}

TEST_F(FornitoriTest, CodeFieldsAreTrimmedAndInCapitalsAsTheyAreTyped)
{
    QComboBox *province = window->combo("txtProvRes");
    // Province typing is trimmed and put in capitals as it is typed.
    typeInto(province->lineEdit(), QStringLiteral(" rm"));
    EXPECT_EQ(province->currentText(), "RM");
    province->lineEdit()->clear();
    typeInto(province->lineEdit(), QStringLiteral("r"));
    // Typing "r" does not complete to a listed code, and the typed "RZ" is not added to the 112
    // codes in the list.
    EXPECT_EQ(province->currentText(), "R"); // no completion from the list
    typeInto(province->lineEdit(), QStringLiteral("z"));
    pressReturn(province->lineEdit());
    EXPECT_EQ(province->count(), 112); // typed codes never join the list
    EXPECT_EQ(province->currentText(), "RZ");

    typeInto(edit("txtCodFisc"), QStringLiteral("rss mra"));
    EXPECT_EQ(edit("txtCodFisc")->text(), "RSSMRA");
    typeInto(edit("txtEmail"), QStringLiteral(" mario@x.it "));
    EXPECT_EQ(edit("txtEmail")->text(), "mario@x.it");
    // Only digits are accepted: "12a3,4" becomes "1234".
    typeInto(edit("txtPartitaIva"), QStringLiteral("12a3,4"));
    EXPECT_EQ(edit("txtPartitaIva")->text(), "1234");
    typeInto(edit("txtCapRes"), QStringLiteral("001234"));
    EXPECT_EQ(edit("txtCapRes")->text(), "00123"); // five characters at most

    // A province set by the program in small letters is tidied when the field is left.
    window->setText(QStringLiteral("txtProvRes"), QStringLiteral(" to"));
    province->setFocus();
    edit("txtComuneRes")->setFocus();
    EXPECT_EQ(province->currentText(), "TO");
}

TEST_F(FornitoriTest, TheHighlightFollowsTheFocus)
{
    // Each field has a highlight that is visible only while that field has the focus.
    QWidget *effDitta = window->control("effDitta");
    QWidget *effProvRes = window->control("effProvRes");
    window->control("txtDitta")->setFocus();
    EXPECT_TRUE(effDitta->isVisible());
    window->control("txtProvRes")->setFocus();
    EXPECT_FALSE(effDitta->isVisible());
    EXPECT_TRUE(effProvRes->isVisible());
}

TEST_F(FornitoriTest, StatusLineHints)
{
    TfrmFornitori fresh;
    // Building the controls without showing the window already sets the ready hint.
    fresh.control(QStringLiteral("txtDitta")); // made, not yet shown under the pointer
    EXPECT_EQ(fresh.panInfo->text(), "Pronto per archiviare una nuova scheda...");
    // The buttons' column from the top: new, duplicate, attach, save.
    EXPECT_LT(window->button("cmdDuplica")->y(), window->button("cmdFile")->y());
    EXPECT_LT(window->button("cmdFile")->y(), window->button("cmdSalva")->y());
    // Each control's hint is checked in the status line. An empty hint clears the line, and
    // keepsLine means the line is left as it was.
    expectHints(window.get(), window->panInfo,
                {{"cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
                 {"cmdPDF", "Esporta la scheda in formato PDF."},
                 {"cmdRicontatta", "Visualizza l'elenco dei Clienti da ricontattare."},
                 {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
                 {"btnIban", "Controlla l'IBAN."},
                 {"chkRicontatta", "Annota che il Cliente è da ricontattare per questioni in sospeso."},
                 {"shpSezione03", ""},
                 {"shpPulsanti", ""},
                 {"lblPosizione", ""},
                 {"txtDitta", keepsLine},
                 {"lblDitta", keepsLine},
                 {"frmFornitori", ""}});
}

// --- checks, e-mail, help ---------------------------------------------------

struct CheckCase {
    const char *button;
    const char *field;
    const char *value;
    const char *window; // the check window's class
    const char *edit;   // what its edit holds
};

class Checks : public FornitoriTest, public ::testing::WithParamInterface<CheckCase> {};

// Each check button opens its window modally, owned by the register, with the field's trimmed
// value.
TEST_P(Checks, OpenTheRightWindowWithTheTrimmedField)
{
    const CheckCase &c = GetParam();
    window->setText(QString::fromLatin1(c.field), QString::fromLatin1(c.value));
    QString shownEdit, owner;
    fake.onModal([&](QDialog *d) {
        owner = d->parentWidget()->objectName();
        // The check window's first line edit is the one that shows the value.
        shownEdit = d->findChildren<QLineEdit *>().value(0)->text();
    });
    click(c.button);
    ASSERT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(fake.modalsShown[0], QString::fromLatin1(c.window));
    EXPECT_EQ(owner, "frmFornitori");
    EXPECT_EQ(shownEdit, QString::fromLatin1(c.edit));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Checks,
    ::testing::Values(CheckCase{"btnCodFisc", "txtCodFisc", " 01234567890 ", "TfrmPartitaIva", "01234567890"},
                      CheckCase{"btnCodFisc", "txtCodFisc", "0123456789X", "TfrmCodFisc", "0123456789X"},
                      CheckCase{"btnCodFisc", "txtCodFisc", "", "TfrmCodFisc", ""},
                      CheckCase{"btnPartitaIva", "txtPartitaIva", " 123 ", "TfrmPartitaIva", "123"},
                      CheckCase{"btnCarta", "txtCarta", "4111111111111111", "TfrmCarta", "4111111111111111"},
                      CheckCase{"btnIban", "txtIban", " IT60X0542811101000000123456", "TfrmIban",
                                "IT60X0542811101000000123456"}));

TEST_F(FornitoriTest, TheMailButtonHandsOneMailLinkToTheOpener)
{
    const QString addresses[] = {QString(), QStringLiteral(" mario.rossi@example.it "),
                                 QStringLiteral("a\"b;$(touch /tmp/x)`id`@x.it")};
    // Each click hands exactly one mailto link to the opener, even for an empty address. Its
    // decoded path is the trimmed address.
    for (const QString &address : addresses) {
        fake.opened.clear();
        edit("txtEmail")->setText(address);
        click("btnEmail");
        ASSERT_EQ(fake.opened.size(), 1u);
        EXPECT_EQ(fake.opened[0].scheme(), "mailto");
        EXPECT_EQ(fake.opened[0].path(QUrl::FullyDecoded), address.trimmed());
    }
    // Quotes, spaces and backquotes are percent-encoded, so the address stays data inside one
    // link.
    EXPECT_EQ(fake.opened[0].toEncoded(), "mailto:a%22b;$(touch%20/tmp/x)%60id%60@x.it");
}

TEST_F(FornitoriTest, HelpShowsTenParagraphs)
{
    QString title, text;
    fake.onModal([&](QDialog *d) {
        auto *help = qobject_cast<TfrmGuida *>(d);
        title = help->lblTitolo->text();
        text = help->txtGuida->toPlainText();
    });
    click("cmdGuida");
    EXPECT_EQ(title, "Applicazione Clienti Abituali.");
    // Paragraphs are separated by blank lines, so splitting on "\n\n" counts them.
    EXPECT_EQ(text.split(QStringLiteral("\n\n")).size(), 10);
    EXPECT_TRUE(text.startsWith(QStringLiteral("L'applicazione Clienti Abituali")));
}

} // namespace
