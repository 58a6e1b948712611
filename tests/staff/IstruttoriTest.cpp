// The staff register: the new card and its contract preset, the save with its
// checks, the money fields, browsing, the typing rules and the status line.

#include "staff/TfrmIstruttori.h"
#include "ui/Guida.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/FaultGuard.h"
#include "support/Hints.h"
#include "support/TextEntry.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>

namespace {

using Edits = QList<std::pair<const char *, const char *>>;

const QString kBreak = QStringLiteral("\n\r\n\r");

// Fixture over the card window. set() writes texts directly, bypassing the typing rules. retype()
// goes key by key, so the key filters and length limits apply.
class IstruttoriTest : public CardTest<TfrmIstruttori> {
protected:
    void set(const Edits &edits)
    {
        // Names are Latin-1 control names. Values are decoded as UTF-8 so that accented test texts
        // arrive intact.
        for (const auto &[name, value] : edits)
            window->setText(QString::fromLatin1(name), QString::fromUtf8(value));
    }
    // Empties the field and types `text` into it, key by key.
    void retype(const char *name, const QString &text)
    {
        // The field is emptied first, so the field's length limit counts from zero and the result
        // depends only on the keys typed.
        edit(name)->clear();
        typeInto(edit(name), text);
    }
    // The widget that holds the focus inside the card window. The tests compare it with the
    // control a check or a Return should move to.
    QWidget *focusedField() { return focused(window.get()); }
};

TEST_F(IstruttoriTest, ANewCardIsPresetAndSavesWithSurnameAndNameAlone)
{
    EXPECT_EQ(window->windowTitle(), " Velmora 2.0 - Personale Interno");
    // A new card starts with the focus on the surname.
    EXPECT_EQ(focusedField(), edit("txtCognome"));
    const Edits preset{{"txtDecorrenza", "12/12/2026"}, {"txtScadenza", "12/12/2026"}, {"txtPreavviso", "0"},
                       {"txtTotale", "0,00"},           {"txtRata", "0,00"},           {"txtFrazionamento", ""}};
    for (const auto &[name, value] : preset)
        EXPECT_EQ(edit(name)->text(), QString::fromLatin1(value)) << name;

    typeInto(edit("txtCognome"), QStringLiteral("Rossi"));
    typeInto(edit("txtNome"), QStringLiteral("Mario"));
    // Only a surname and a name are set; every other checked field is still preset. The save
    // succeeds, shows position 1 and an Information box.
    click("cmdSalva");
    EXPECT_EQ(shownPosition(), "1");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Information);
    EXPECT_EQ(fake.messages[0].text, ui::CardWorkspace::kInserted);
    // 4043 bytes is one record, the size each record takes. The browsing test's three records fill
    // 3 × 4043.
    ASSERT_EQ(archiveBytes().size(), 4043);
    EXPECT_EQ(stored(1, "Cognome"), "Rossi");
    EXPECT_EQ(stored(1, "Scadenza"), "12/12/2026");
    EXPECT_EQ(stored(1, "Rata"), "0,00");

    // The second save overwrites the record the first one appended.
    window->setText("txtNote", QStringLiteral("  turni serali "));
    // Position 1 is shown, so this save rewrites that record instead of appending one. The count
    // stays 1, the note is stored trimmed, and the message changes to kChanged.
    click("cmdSalva");
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(stored(1, "Note"), "turni serali");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
}

// --- the save's checks --------------------------------------------------------

struct CheckCase {
    // The case's name, which also becomes the test name through the lambda at the end of
    // INSTANTIATE_TEST_SUITE_P. It must be unique and a valid identifier.
    const char *name;
    Edits edits; // over a card with surname "Rossi" and name "Mario"
    const char *message;
    ui::BoxKind kind;
    const char *focus; // "" = the focus stays where it was (txtNote)
};

class SaveChecks : public IstruttoriTest, public ::testing::WithParamInterface<CheckCase> {};

// Every case starts from a card that would save: surname and name set. Its edits then break one or
// more rules. Only the first broken rule may be told, in one box, and nothing is written.
TEST_P(SaveChecks, TheFirstBrokenRuleIsToldAndNothingIsWritten)
{
    const CheckCase &c = GetParam();
    set({{"txtCognome", "Rossi"}, {"txtNome", "Mario"}});
    set(c.edits);
    // The focus starts on txtNote, so a check that moves the focus to its field can be told apart
    // from one that leaves it where it was.
    edit("txtNote")->setFocus();

    click("cmdSalva");

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, c.kind);
    EXPECT_EQ(fake.messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(focusedField(), edit(*c.focus ? c.focus : "txtNote"));
    // The archive is still empty, and the position label stays blank, so the card remains new.
    EXPECT_EQ(archiveBytes().size(), 0);
    EXPECT_EQ(shownPosition(), "");
}

// The cases pin the order of the checks: blanking both dates must report the hiring date. Missing
// values give Warning boxes, and nonexistent or reversed dates give Plain ones. A reversed
// interval leaves the focus alone, and a total of 18 characters is refused against the 15 the
// archive holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveChecks,
    ::testing::Values(
        CheckCase{"SurnameOfBlanks",
                  {{"txtCognome", "   "}},
                  "Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente.",
                  ui::BoxKind::Warning,
                  "txtCognome"},
        CheckCase{"NoName",
                  {{"txtNome", ""}},
                  "Attenzione: per salvare la scheda è necessario indicare il nome del Cliente.",
                  ui::BoxKind::Warning,
                  "txtNome"},
        CheckCase{"NoHiringDateComesBeforeNoExpiry",
                  {{"txtDecorrenza", " "}, {"txtScadenza", ""}},
                  "Attenzione: per salvare la scheda è necessario indicare la data di decorrenza dell'acquisto "
                  "rateale effettuato.",
                  ui::BoxKind::Warning,
                  "txtDecorrenza"},
        CheckCase{"NoExpiry",
                  {{"txtScadenza", ""}},
                  "Attenzione: per salvare la scheda è necessario indicare la data di scadenza della prossima rata.",
                  ui::BoxKind::Warning,
                  "txtScadenza"},
        CheckCase{"HiringDateThatDoesNotExist",
                  {{"txtDecorrenza", "31/02/2024"}},
                  "Attenzione: la data di decorrenza 31/02/2024 non esiste.\n\r\n\rPer poter salvare la scheda è "
                  "necessario indicare una data valida nel formato gg/mm/aaaa.",
                  ui::BoxKind::Plain,
                  "txtDecorrenza"},
        CheckCase{"ExpiryOnTheTwentyNinthOfAShortFebruary",
                  {{"txtScadenza", "29/02/2023"}},
                  "Attenzione: la data di scadenza 29/02/2023 non esiste.\n\r\n\rPer poter salvare la scheda è "
                  "necessario indicare una data valida nel formato gg/mm/aaaa.",
                  ui::BoxKind::Plain,
                  "txtScadenza"},
        CheckCase{"ExpiryBeforeHiring",
                  {{"txtDecorrenza", "10/05/2024"}, {"txtScadenza", "09/05/2024"}},
                  "Attenzione: la data di scadenza della prossima rata (09/05/2024) non può essere anteriore a quella "
                  "di decorrenza (10/05/2024).\n\r\n\rPer poter salvare la scheda è necessario indicare un intervallo "
                  "di tempo valido.",
                  ui::BoxKind::Plain,
                  ""},
        CheckCase{"NoNotice",
                  {{"txtPreavviso", ""}},
                  "Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso.",
                  ui::BoxKind::Warning,
                  "txtPreavviso"},
        CheckCase{"TotalLongerThanItsField",
                  {{"txtTotale", "999999999999999,00"}},
                  "Attenzione: l'importo 999999999999999,00 indicato nel campo Compenso totale supera i 15 caratteri "
                  "che l'archivio può contenere.\n\r\n\rPer poter salvare la scheda è necessario indicare un importo "
                  "più breve.",
                  ui::BoxKind::Warning,
                  "txtTotale"}),
    [](const ::testing::TestParamInfo<CheckCase> &param) { return std::string(param.param.name); });

TEST_F(IstruttoriTest, EveryFieldReachesItsPlaceInTheRecordAndComesBack)
{
    // Dates and amounts as the save's checks want them; every other field full.
    const QMap<QString, QString> checked{
        {"txtDecorrenza", "01/02/2020"}, {"txtScadenza", "03/04/2030"}, {"txtTotale", "1234,5"}, {"txtRata", "56,125"}};
    // Each field gets its checked value if it has one, else distinctText. The expected record
    // repeats this so both sides start from the same text.
    const auto typed = [&](const ui::CardField &f) {
        return checked.value(QString::fromLatin1(f.control), distinctText(f));
    };
    const QStringList stored = typeEveryFieldAndSave(typed);
    QStringList expected(codec().count());
    // Each field's expected text is cut to its typing limit when that is positive, else to the
    // codec's capacity for that field.
    for (const ui::CardField &f : window->shape().fields)
        expected[expectedField(f.control)] =
            typed(f).left(f.typingLimit > 0 ? f.typingLimit : codec().capacity(f.field));
    // Leaving the total pads "1234,5" to two decimals. The instalment "56,125" is expected exactly
    // as typed.
    expected[expectedField("txtTotale")] = QStringLiteral("1234,50"); // normalised when left
    EXPECT_EQ(expected.count(QString()), 6) << "every field but the attachments is on the card";
    EXPECT_EQ(stored, expected);
    // The whole archive equals the codec's encoding of the expected record, so the save writes
    // exactly one record and nothing beside it.
    EXPECT_EQ(archiveBytes(), codec().write(expected));

    // New clears the screen and First reloads record 1. Every control must then show what was
    // stored, which shows the load maps fields back to the same controls.
    click("cmdNuovo");
    click("cmdPrimo");
    expectScreenShows(expected);
}

TEST_F(IstruttoriTest, TheContractDatesAreStoredAsTheDatesThatWereChecked)
{
    set({{"txtCognome", "Rossi"}, {"txtNome", "Mario"}, {"txtDecorrenza", " 5/3"}, {"txtScadenza", "29/2/28"}});
    click("cmdSalva");
    // The checked dates are stored in full: the missing year becomes 2026 here, and 28 becomes
    // 2028.
    EXPECT_EQ(stored(1, "Decorrenza"), "05/03/2026");
    EXPECT_EQ(stored(1, "Scadenza"), "29/02/2028");
    // The screen keeps what was typed until the card is loaded again.
    EXPECT_EQ(edit("txtDecorrenza")->text(), " 5/3");
    click("cmdPrimo");
    EXPECT_EQ(edit("txtDecorrenza")->text(), "05/03/2026");
}

TEST_F(IstruttoriTest, AFailedWriteIsToldAndTheCardStaysNew)
{
    // The error box from the failed write is expected, so the fixture is told not to treat it as a
    // failure.
    expectErrors = true;
    set({{"txtCognome", "Rossi"}, {"txtNome", "Mario"}});
    // Every archive write fails while `full` lives. The save must show one Error box with
    // kArchiveError, store no position and keep the typed text on screen.
    FaultGuard full(records::FileOp::Write);
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    EXPECT_EQ(shownPosition(), "");
    EXPECT_EQ(edit("txtCognome")->text(), "Rossi");
}

// --- the money fields -----------------------------------------------------------

TEST_F(IstruttoriTest, MoneyFieldsAreNormalisedWhenLeftAndOnlyThen)
{
    struct {
        const char *field;
        const char *typed;
        const char *shown; // after leaving the field
    } cases[] = {
        {"txtTotale", "1500", "1500,00"},
        {"txtTotale", "12,34567", "12,3457"},
        {"txtRata", "12,3", "12,30"},
        {"txtRata", "", "0,00"},
        {"txtTotale", "1a2.-5 ,", "125,00"},                    // letters, dots, signs and blanks are not typed
        {"txtRata", "1,2,3", "0,00"},                           // two commas: no number
        {"txtRata", "12345678901234567", "123456789012345,00"}, // 15 characters typed, more shown
    };
    for (const auto &c : cases) {
        retype(c.field, QString::fromLatin1(c.typed));
        // Moving the focus to txtFrazionamento is the leaving that triggers normalisation.
        edit("txtFrazionamento")->setFocus();
        EXPECT_EQ(edit(c.field)->text(), QString::fromLatin1(c.shown)) << c.field << " " << c.typed;
    }

    // A save while the field still has the focus stores the amount as typed.
    set({{"txtCognome", "Rossi"}, {"txtNome", "Mario"}});
    // The save runs with the total still focused, so no leaving has happened and "1500" is stored
    // unpadded.
    retype("txtTotale", QStringLiteral("1500"));
    click("cmdSalva");
    EXPECT_EQ(stored(1, "Totale"), "1500");
    // The message box after the save takes the window's focus, which is no leaving.
    QFocusEvent boxShown(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(edit("txtTotale"), &boxShown);
    EXPECT_EQ(edit("txtTotale")->text(), "1500");
}

TEST_F(IstruttoriTest, ATotalTooLongOnceNormalisedIsRefusedNotCut)
{
    set({{"txtCognome", "Rossi"}, {"txtNome", "Mario"}});
    // 15 nines fit the typing limit. Leaving adds ",00" for 18 characters, one case where
    // normalising makes the text longer than the field.
    retype("txtTotale", QString(15, QLatin1Char('9')));
    edit("txtNote")->setFocus();
    ASSERT_EQ(edit("txtTotale")->text(), QString(15, QLatin1Char('9')) + QStringLiteral(",00"));
    // The save refuses the total with the length message and returns the focus to txtTotale. It
    // does not cut the value to 15 characters, and writes nothing.
    click("cmdSalva");
    EXPECT_TRUE(fake.lastMessage().startsWith(QStringLiteral("Attenzione: l'importo 999999999999999,00")));
    EXPECT_EQ(focusedField(), edit("txtTotale"));
    EXPECT_EQ(archiveBytes().size(), 0);
}

// --- browsing --------------------------------------------------------------------

TEST_F(IstruttoriTest, BrowsingShowsTheCardsAsStoredAndASaveRewritesOnlyItsRecord)
{
    // The second card has a province not in the list, an unpadded total and one attachment, to
    // show that loading displays each of these as stored.
    storeCards({{{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Scadenza", "01/01/2027"}},
                {{"Cognome", "Bianchi"},
                 {"Nome", "Anna"},
                 {"ProvNasc", "XY"},
                 {"Totale", "1500"},
                 {"Decorrenza", "01/02/2026"},
                 {"Scadenza", "01/02/2027"},
                 {"Preavviso", "30"},
                 {"File01", "/srv/contratto.pdf"},
                 {"Desc01", "Contratto"}},
                {{"Cognome", "Verdi"}}});
    click("cmdPrimo");
    click("cmdAvanti");
    EXPECT_EQ(shownPosition(), "2");
    EXPECT_EQ(edit("txtCognome")->text(), "Bianchi");
    EXPECT_EQ(window->combo(QStringLiteral("txtProvNasc"))->currentText(), "XY"); // not in the list, shown as stored
    EXPECT_EQ(edit("txtTotale")->text(), "1500");                                 // not normalised on loading
    EXPECT_EQ(window->lblFile[0]->text(), "/srv/contratto.pdf");
    EXPECT_EQ(window->lblDesc[0]->text(), "Contratto");

    const QByteArray before = archiveBytes();
    window->setText("txtNote", QStringLiteral("Promosso"));
    click("cmdSalva");
    const QByteArray after = archiveBytes();
    // Only record 2's bytes may differ. The first 4043 and everything from 2 × 4043 stay byte for
    // byte, and the stored attachment description survives a save that never showed it for
    // editing.
    ASSERT_EQ(after.size(), 3 * 4043);
    EXPECT_EQ(after.left(4043), before.left(4043));
    EXPECT_EQ(after.mid(2 * 4043), before.mid(2 * 4043));
    EXPECT_EQ(stored(2, "Note"), "Promosso");
    EXPECT_EQ(stored(2, "Desc01"), "Contratto");

    click("cmdUltimo");
    EXPECT_EQ(edit("txtCognome")->text(), "Verdi");
    // Verdi has no stored total, so the field is empty: loading does not apply the new card's
    // "0,00" preset.
    EXPECT_EQ(edit("txtTotale")->text(), "");
    // New re-applies the presets and clears the attachment labels left by the loaded card.
    click("cmdNuovo");
    EXPECT_EQ(shownPosition(), "");
    EXPECT_EQ(edit("txtTotale")->text(), "0,00");
    EXPECT_EQ(window->lblFile[0]->text(), "");
}

// --- typing ------------------------------------------------------------------------

TEST_F(IstruttoriTest, FieldsTakeWhatTheirRulesAllowAndReturnWalksTheCard)
{
    struct {
        const char *field;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"txtProvNasc", " ab", "AB"},
        {"txtProvRes", "rmx", "RM"},
        {"txtSesso", "f", "F"},
        {"txtCodFisc", "rss mra", "RSSMRA"},
        {"txtIban", " it60x", "IT60X"},
        {"txtEmail", " a@b.it ", "a@b.it"},
        {"txtIva", "12a-3.4", "1234"},
        {"txtCarta", "4111 x1", "41111"},
        {"txtPreavviso", "1,2a34", "123"},
        {"txtCap", "2012345", "20123"},
        {"txtRata", "12345678901234567", "123456789012345"}, // 15 characters from the keyboard in a field of 50
    };
    for (const auto &c : cases) {
        retype(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit(c.field)->text(), QString::fromLatin1(c.shown)) << c.field;
    }

    struct {
        const char *from;
        const char *to;
    } chain[] = {{"txtCognome", "txtNome"}, {"txtSesso", "txtDataNasc"}, {"txtComuneNasc", "txtProvNasc"},
                 {"txtProvNasc", "txtIva"}, {"txtNote", "txtTipoDoc"},   {"txtPreavviso", "txtTotale"},
                 {"txtRata", "txtCognome"}};
    for (const auto &step : chain) {
        edit(step.from)->setFocus();
        pressReturn(window->control(QString::fromLatin1(step.from)));
        EXPECT_EQ(focusedField(), window->control(QString::fromLatin1(step.to))) << step.from;
    }
}

TEST_F(IstruttoriTest, APasteOverASelectionIsCutAtItsOwnEndNotAtTheOldText)
{
    // The pasted text happens to end like the text it replaces (or like the
    // text after the place it is dropped): all of the old text still goes,
    // and the paste keeps as much of its start as the field has room for.
    enum class Way { CtrlV, Menu, DropAtStart };
    // 62 characters ending in "ssi", the same ending as the loaded "Rossi". All of "Rossi" still
    // goes, and the first 50 x's are kept.
    const QString xs = QString(59, QLatin1Char('x')) + QStringLiteral("ssi");
    const struct {
        const char *field;
        QString shown; // as the card was loaded
        Way way;
        QString brought;
        QString kept;
    } cases[] = {
        {"txtPreavviso", "30", Way::CtrlV, "12340", "123"},
        {"txtIva", "12345678901", Way::CtrlV, "987654321098765432101", "98765432109"},
        {"txtTotale", "9", Way::CtrlV, "1234567890123456789", "123456789012345"},
        {"txtCognome", "Rossi", Way::CtrlV, xs, QString(50, QLatin1Char('x'))},
        {"txtIva", "12345678901", Way::Menu, "987654321098765432101", "98765432109"},
        {"txtPreavviso", "12", Way::DropAtStart, "13", "112"},
    };
    for (const auto &c : cases) {
        QLineEdit *field = edit(c.field);
        window->setText(QString::fromLatin1(c.field), c.shown);
        field->setFocus();
        // Select-all first, so a paste replaces the whole loaded text and the field's room is
        // counted without it.
        QTest::keySequence(field, QKeySequence::SelectAll);
        QGuiApplication::clipboard()->setText(c.brought);
        switch (c.way) {
        case Way::CtrlV:
            QTest::keySequence(field, QKeySequence::Paste);
            break;
        case Way::Menu:
            pasteFromContextMenu(field);
            break;
        case Way::DropAtStart:
            // x = 2 drops the text at the very start of the field, before the old text.
            dropText(field, c.brought, QPoint(2, field->height() / 2));
            break;
        }
        // Comparing std::string lets gtest print both texts when a case fails.
        EXPECT_EQ(field->text().toStdString(), c.kept.toStdString()) << c.field << " " << int(c.way);
    }
}

TEST_F(IstruttoriTest, TheStatusLineNamesTheButtons)
{
    // Each pair names a control and what panInfo should read for it, as checked by expectHints.
    expectHints(window.get(), window->panInfo,
                {
                    {"cmdNuovo", QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda.")},
                    {"cmdAnteprima", QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente.")},
                    {"cmdScaduti", QStringLiteral("Visualizza il riepilogo dei contratti in scadenza o scaduti.")},
                    {"cmdGuida", QStringLiteral("Visualizza la guida in linea.")},
                    {"btnIva", QStringLiteral("Controlla il numero di partita IVA.")},
                    {"btnEmail", QStringLiteral("Invia una e-mail all'indirizzo indicato.")},
                    {"shpSezione02", QString()},
                    {"shpGruppo04", QString()},
                    {"lblPosizione", keepsLine},
                    {"txtCognome", keepsLine},
                });
}

TEST_F(IstruttoriTest, HelpAndMailTakeTheCardsTexts)
{
    QString title, text;
    // The dialog is modal, so its title and text are copied inside the callback while it is open.
    fake.onModal([&](QDialog *d) {
        auto *help = qobject_cast<TfrmGuida *>(d);
        ASSERT_NE(help, nullptr);
        title = help->lblTitolo->text();
        text = help->txtGuida->toPlainText();
    });
    click("cmdGuida");
    EXPECT_EQ(title, "Applicazione Personale Interno.");
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    // The help text is split on blank lines: eight paragraphs, the first naming the application
    // and the last mentioning Microsoft Excel.
    ASSERT_EQ(paragraphs.size(), 8);
    EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("L'applicazione Personale Interno")));
    EXPECT_TRUE(paragraphs[7].contains(QStringLiteral("Microsoft Excel")));

    window->setText("txtEmail", QStringLiteral("mario.rossi@example.it"));
    // The mail button opens a mailto URL built from the address typed in txtEmail.
    click("btnEmail");
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toString(), "mailto:mario.rossi@example.it");
}

} // namespace
