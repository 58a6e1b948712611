// The quote editor as a person uses it: saving and its checks, the automatic
// number of a new quote, the totals and the amount fields, the restaurant
// heading, the customer picked from the customer register, and the search.

#include "core/CustomerCard.h"
#include "customers/TfrmTrovaFornitori.h"
#include "quotes/TfrmNumerazione.h"
#include "quotes/TfrmPrescrizioni.h"
#include "quotes/TfrmTrovaPrescrizioni.h"
#include "records/Archive.h"
#include "records/IniFile.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/CardViews.h"
#include "support/FaultGuard.h"
#include "support/Hints.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// writeIni puts these three bytes before every settings body, so each test's Velmora.ini starts
// with them.
const QByteArray kBom("\xEF\xBB\xBF", 3);

// Each test starts with the editor on the 2026 archive, set as the year chooser would set it.
class EditorTest : public CardTest<TfrmPrescrizioni> {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        openYear(QStringLiteral("2026"));
    }
    // As the year chooser does before it shows the editor.
    void openYear(const QString &year) { window->setArchive(path(year + QStringLiteral(".mnu"))); }
    QString shown(const char *name) { return window->text(QString::fromLatin1(name)); }
    void set(const char *name, const QString &text) { window->setText(QString::fromLatin1(name), text); }
    // Empty when no widget in the editor has the focus, so a lost focus fails the comparison
    // instead of crashing.
    QString focusName() { return focused(window.get()) ? focused(window.get())->objectName() : QString(); }
    void writeIni(const QByteArray &body) { writeFile(QStringLiteral("Velmora.ini"), kBom + body); }
    // A new reader on each call, so the value is the one on disk at that moment.
    QString ini(const QString &section, const QString &key)
    {
        return records::TIniFile(path(QStringLiteral("Velmora.ini"))).ReadString(section, key);
    }
    // Fills the seven prices in this order; a missing entry comes from QStringList::value as an
    // empty string.
    void setPrices(const QStringList &prices)
    {
        const char *const names[7] = {"txtPrezzoApe", "txtPrezzoAnt", "txtPrezzoPri", "txtPrezzoSec",
                                      "txtPrezzoCon", "txtPrezzoDes", "txtPrezzoBev"};
        for (int i = 0; i < 7; ++i)
            set(names[i], prices.value(i));
    }
    // Menu total, quote total, balance: txtEmittente shows the TotalePreventivo field.
    QStringList totals() { return {shown("txtTotale"), shown("txtEmittente"), shown("txtSaldo")}; }
};

// The program separates the two parts of its messages with "\n\r\n\r".
const QString kPriceNoNumber =
    QStringLiteral("Attenzione: il campo \"Prezzo antipasti\" non contiene un importo valido.\n\r\n\r"
                   "Indicare il valore in cifre, con la virgola prima degli eventuali decimali (per esempio 12,50).");

} // namespace

// ---------------------------------------------------------------------------
// Saving

TEST_F(EditorTest, SaveRefusesInOrderWritingNothingThenAppendsAndOverwrites)
{
    edit("txtAcconto")->clear();
    // Typed "500" is shown as "500,00" once the field is left, and every refusal below must keep
    // it.
    typeInto(edit("txtAcconto"), QStringLiteral("500"));
    set("txtTotPersone", QStringLiteral("40"));
    edit("txtPrezzoAnt")->clear();
    // Not normalised yet, so the save's own total calculation meets "1,2,3" and stops first.
    typeInto(edit("txtPrezzoAnt"), QStringLiteral("1,2,3")); // not left: not normalised yet
    struct Step {
        QString message;
        const char *focus;
        std::function<void()> mend;
    };
    // In the order the save checks them. The first mend also empties the guests so their check is
    // reached later; "31/02/2026" passes the presence check and is refused only by the existence
    // check after the guests.
    const Step steps[] = {
        // The totals come first: an amount that is no number stops them and the save.
        {kPriceNoNumber, "txtPrezzoAnt",
         [&] {
             set("txtPrezzoAnt", QStringLiteral("12,50"));
             set("txtTotPersone", QString());
         }},
        {QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare la denominazione del Ristorante."),
         "txtRistorante", [&] { window->headingEdits[0]->setText(QStringLiteral("Da Mario")); }},
        {QStringLiteral(
             "Attenzione: per salvare la scheda è necessario indicare il numero progressivo del preventivo."),
         "txtNumFatt", [&] { set("txtNumFatt", QStringLiteral("5/2026")); }},
        {QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di emissione del preventivo."),
         "txtData", [&] { set("txtData", QStringLiteral("31/02/2026")); }},
        {QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare il nome del Cliente."),
         "txtCliente", [&] { set("txtCliente", QStringLiteral("  Rossi Mario ")); }},
        {QStringLiteral("Attenzione: per salvare il preventivo è necessario indicare il totale delle persone."),
         "txtTotPersone", [&] { set("txtTotPersone", QStringLiteral("40")); }},
        {QStringLiteral("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è necessario "
                        "indicare una data valida nel formato gg/mm/anno."),
         "txtData", [&] { set("txtData", QStringLiteral("12/12/2026")); }},
    };
    // Each refusal: one warning, the focus on the field at fault, no record written and no
    // position shown.
    for (const Step &step : steps) {
        fake.messages.clear();
        click("cmdSalva");
        ASSERT_EQ(fake.messages.size(), 1u) << step.focus;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        EXPECT_EQ(fake.messages[0].text, step.message);
        EXPECT_EQ(focusName(), QString::fromLatin1(step.focus));
        EXPECT_EQ(recordCount(), 0) << step.focus;
        EXPECT_EQ(shownPosition(), QString());
        // The deposit the user typed is never zeroed by a refusal.
        EXPECT_EQ(shown("txtAcconto"), QStringLiteral("500,00")) << step.focus;
        step.mend();
    }

    // Worked totals: menu 12,50 from the antipasti price alone, quote 12,50 × 40 = 500,00, balance
    // 500,00 − 500,00 = 0,00. The blanks around the customer's name are trimmed before storing.
    fake.messages.clear();
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ui::CardWorkspace::kInserted);
    EXPECT_EQ(shownPosition(), QStringLiteral("1"));
    // The save computed the totals it stored, and the screen shows them.
    EXPECT_EQ(totals(), (QStringList{"12,50", "500,00", "0,00"}));
    EXPECT_EQ(stored(1, QStringLiteral("TotaleMenu")), QStringLiteral("12,50"));
    EXPECT_EQ(stored(1, QStringLiteral("TotalePreventivo")), QStringLiteral("500,00"));
    EXPECT_EQ(stored(1, QStringLiteral("Saldo")), QStringLiteral("0,00"));
    EXPECT_EQ(stored(1, QStringLiteral("Cliente")), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(stored(1, QStringLiteral("Ristorante")), QStringLiteral("Da Mario"));

    set("txtTotPersone", QStringLiteral("2"));
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(stored(1, QStringLiteral("TotalePreventivo")), QStringLiteral("25,00"));
    EXPECT_EQ(stored(1, QStringLiteral("Saldo")), QStringLiteral("-475,00"));
}

// ---------------------------------------------------------------------------
// New: the automatic number

TEST_F(EditorTest, EveryFieldReachesItsPlaceInTheRecordAndComesBack)
{
    // The two totals are shown in controls named otherwise than their fields.
    const QMap<QString, QString> renamed{{"txtTotale", "TotaleMenu"}, {"txtEmittente", "TotalePreventivo"}};
    // A real date, guests, and amounts the totals are computed from; every other field full.
    const QMap<QString, QString> checked{{"txtData", "10/12/2026"}, {"txtTotPersone", "12"},  {"txtPrezzoApe", "1,5"},
                                         {"txtPrezzoAnt", "2"},     {"txtPrezzoPri", "3,25"}, {"txtPrezzoSec", "4"},
                                         {"txtPrezzoCon", "0,75"},  {"txtPrezzoDes", "5"},    {"txtPrezzoBev", "6,5"},
                                         {"txtAcconto", "100"}};
    // Controls with a numeric meaning get real values; every other one gets distinctText so each
    // field can be told apart.
    const auto typed = [&](const ui::CardField &f) {
        return checked.value(QString::fromLatin1(f.control), distinctText(f));
    };
    const QStringList stored = typeEveryFieldAndSave(typed);
    // One slot per codec field; each control's text is cut to its field's capacity, as the save
    // stores it.
    QStringList expected(codec().count());
    for (const ui::CardField &f : window->shape().fields)
        expected[expectedField(f.control, renamed)] = typed(f).left(codec().capacity(f.field));
    // Amounts normalised when left, and the totals the save computed.
    const std::pair<const char *, const char *> amounts[] = {
        {"txtPrezzoApe", "1,50"}, {"txtPrezzoAnt", "2,00"}, {"txtPrezzoPri", "3,25"},   {"txtPrezzoSec", "4,00"},
        {"txtPrezzoCon", "0,75"}, {"txtPrezzoDes", "5,00"}, {"txtPrezzoBev", "6,50"},   {"txtAcconto", "100,00"},
        {"txtTotale", "23,00"},   {"txtSaldo", "176,00"},   {"txtEmittente", "276,00"},
    };
    // Worked totals: menu 1,50+2+3,25+4+0,75+5+6,50 = 23,00; quote 23,00 × 12 = 276,00; balance
    // 276,00 − 100,00 = 176,00.
    for (const auto &[control, value] : amounts)
        expected[expectedField(control, renamed)] = QString::fromLatin1(value);
    // Six codec fields have no control on the card and stay empty.
    EXPECT_EQ(expected.count(QString()), 6) << "every field but the attachments is on the card";
    EXPECT_EQ(stored, expected);
    // The stored bytes must be exactly the codec's encoding of the expected values.
    EXPECT_EQ(archiveBytes(), codec().write(expected));

    // New clears the screen, so record 1 is read back from the archive, not from the controls.
    click("cmdNuovo");
    click("cmdPrimo");
    expectScreenShows(expected, renamed);
}

// Each case uses its own year, so the stored counts do not mix. The number is the start plus the
// quotes stored: 100 + 7 = 107; with "Sì" the current year is added, as "107/2026" shows. "si"
// without the accent adds nothing, 5 + 2 = 7; no settings start at 1.
TEST_F(EditorTest, NewOffersStartPlusQuotesStoredAndTodaysDate)
{
    struct Case {
        const char *year;
        QByteArray settings;
        int quotes;
        const char *number;
    };
    const Case cases[] = {
        {"2001", "", 0, "1"},
        {"2002", "[Numerazione Preventivi]\nInizio=100\nIndicazione Anno Solare=Sì\n", 7, "107/2026"},
        {"2003", "[Numerazione Preventivi]\nInizio=0\nIndicazione Anno Solare=No\n", 0, "0"},
        {"2004", "[Numerazione Preventivi]\nInizio=5\nIndicazione Anno Solare=si\n", 2, "7"},
    };
    // Set once; every New must keep it.
    window->headingEdits[0]->setText(QStringLiteral("Da Mario"));
    for (const Case &c : cases) {
        writeIni(c.settings);
        openYear(QString::fromLatin1(c.year));
        storeNumbered(c.quotes, QStringLiteral("Cliente"));
        set("txtCliente", QStringLiteral("digitato prima"));
        // New clears the customer typed before, puts the price at 0,00, the date of today and the
        // focus on the event type.
        click("cmdNuovo");
        EXPECT_EQ(shown("txtNumFatt"), QString::fromUtf8(c.number)) << c.year;
        EXPECT_EQ(shown("txtData"), QStringLiteral("12/12/2026")) << c.year;
        EXPECT_EQ(shown("txtCliente"), QString()) << c.year;
        EXPECT_EQ(shown("txtPrezzoApe"), QStringLiteral("0,00")) << c.year;
        EXPECT_EQ(focusName(), QStringLiteral("txtTipoEvento")) << c.year;
        EXPECT_EQ(window->headingEdits[0]->text(), QStringLiteral("Da Mario")) << "new keeps the heading";
    }
    EXPECT_TRUE(fake.messages.empty());

    // A start that is no whole number: the archive text, the card already cleared.
    writeIni("[Numerazione Preventivi]\nInizio=12a\n");
    set("txtCliente", QStringLiteral("digitato prima"));
    // A start of "12a" is not a whole number: one archive error, and the card is cleared but gets
    // neither number nor date.
    click("cmdNuovo");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    EXPECT_EQ(shown("txtCliente"), QString());
    EXPECT_EQ(shown("txtNumFatt"), QString());
    EXPECT_EQ(shown("txtData"), QString());
}

// The dialog opens on the start 1 with the year off. Typing keeps digits only, "0x0012" becomes
// "00012", and leaving turns it into "12"; with 3 quotes stored, New offers 12 + 3 = 15 with the
// year.
TEST_F(EditorTest, TheNumberingDialogSetsTheStartThatNewUses)
{
    fake.onModal([&](QDialog *d) {
        auto *n = qobject_cast<TfrmNumerazione *>(d);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->windowTitle(), QStringLiteral("Impostazione inizio numerazione preventivi"));
        EXPECT_EQ(n->txtInizio->text(), QStringLiteral("1"));
        EXPECT_FALSE(n->chkTipo->isChecked());
        n->txtInizio->clear();
        typeInto(n->txtInizio, QStringLiteral("0x0012"));
        EXPECT_EQ(n->txtInizio->text(), QStringLiteral("00012")); // digits only
        pressReturn(n->txtInizio);
        EXPECT_EQ(n->focusWidget(), n->btnApplica);
        EXPECT_EQ(n->txtInizio->text(), QStringLiteral("12")); // normalised when left
        n->chkTipo->click();
        n->btnApplica->click();
    });
    click("cmdNumerazione");
    EXPECT_EQ(ini(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")), QStringLiteral("12"));
    EXPECT_EQ(ini(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Indicazione Anno Solare")),
              QStringLiteral("Sì"));
    storeNumbered(3, QStringLiteral("Cliente"));
    click("cmdNuovo");
    EXPECT_EQ(shown("txtNumFatt"), QStringLiteral("15/2026"));

    // Opened again it shows what is stored; Annulla writes nothing.
    const QByteArray before = readFile(QStringLiteral("Velmora.ini"));
    // Opened again, it shows the stored start and year; Annulla writes nothing even after the
    // start was edited.
    fake.onModal([&](QDialog *d) {
        auto *n = qobject_cast<TfrmNumerazione *>(d);
        EXPECT_EQ(n->txtInizio->text(), QStringLiteral("12"));
        EXPECT_TRUE(n->chkTipo->isChecked());
        n->txtInizio->setText(QStringLiteral("99"));
        n->btnAnnulla->click();
    });
    click("cmdNumerazione");
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), before);
}

// ---------------------------------------------------------------------------
// Totals and the amount fields

TEST_F(EditorTest, CalculateFirstDefaultsTheGuestsThenComputes)
{
    // These prices sum to 5 + 12,50 + 15 + 18 + 4 + 6,50 + 9 = 70,00.
    setPrices({"5,00", "12,50", "15,00", "18,00", "4,00", "6,50", "9,00"});
    set("txtAcconto", QStringLiteral("500,00"));
    // With no guests the first press only sets one guest; the next computes 70,00 × 1 and 70,00 −
    // 500,00 = −430,00.
    click("btnCalcola");
    EXPECT_EQ(shown("txtTotPersone"), QStringLiteral("1"));
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"})) << "the first press only sets one guest";
    click("btnCalcola");
    EXPECT_EQ(totals(), (QStringList{"70,00", "70,00", "-430,00"}));
    set("txtTotPersone", QStringLiteral("40"));
    // With 40 guests: 70,00 × 40 = 2800,00, and 2800,00 − 500,00 = 2300,00.
    click("btnCalcola");
    click("btnCalcola");
    EXPECT_EQ(totals(), (QStringList{"70,00", "2800,00", "2300,00"}));
    EXPECT_TRUE(fake.messages.empty());
}

// The deposit field takes only digits and the comma, so "1E16" can arrive only from a stored
// record.
TEST_F(EditorTest, ADepositBeyondWhatTheTotalsHoldIsRefusedOnItsField)
{
    // Only a stored quote brings it: the field takes digits and the comma alone.
    storeCards({{{"PrezzoApe", "70,00"}, {"TotPersone", "1"}, {"Acconto", "1E16"}, {"Saldo", "5,00"}}});
    click("cmdPrimo");
    // The result is refused with a warning, the focus goes to the deposit, and the stored balance
    // 5,00 stays instead of a computed one.
    click("btnCalcola");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Attenzione: il risultato del campo \"Acconto versato\" è troppo grande per essere "
                             "salvato in archivio.\n\r\n\rControllare i prezzi, il totale delle persone e l'acconto."));
    EXPECT_EQ(focusName(), QStringLiteral("txtAcconto"));
    EXPECT_EQ(shown("txtSaldo"), QStringLiteral("5,00")) << "no balance of 0,00";
    EXPECT_EQ(shown("txtAcconto"), QStringLiteral("1E16"));
}

TEST_F(EditorTest, KeysResetTheDependingTotalsAndLeavingNormalises)
{
    setPrices({"5,00", "12,50", "15,00", "18,00", "4,00", "6,50", "9,00"});
    set("txtTotPersone", QStringLiteral("40"));
    set("txtAcconto", QStringLiteral("500,00"));
    click("btnCalcola");

    // Return in a price: menu total and balance reset, the quote total stays; the focus moves on.
    edit("txtPrezzoPri")->setFocus();
    // A key in a price resets the menu total and the balance but keeps the quote total; Return
    // moves on to txtSecondi.
    pressReturn(edit("txtPrezzoPri"));
    EXPECT_EQ(totals(), (QStringList{"0,00", "2800,00", "0,00"}));
    EXPECT_EQ(focusName(), QStringLiteral("txtSecondi"));

    click("btnCalcola");
    // A refused letter still resets the balance, while the deposit's text stays unchanged.
    typeInto(edit("txtAcconto"), QStringLiteral("x"));
    EXPECT_EQ(totals(), (QStringList{"70,00", "2800,00", "0,00"})) << "the deposit resets the balance only";
    EXPECT_EQ(shown("txtAcconto"), QStringLiteral("500,00")) << "a letter does not enter";

    click("btnCalcola");
    // A key in the guests resets no total.
    typeInto(edit("txtTotPersone"), QStringLiteral("1"));
    EXPECT_EQ(totals(), (QStringList{"70,00", "2800,00", "2300,00"})) << "the guests reset nothing";

    // Leaving a price or the deposit normalises it.
    const std::pair<const char *, const char *> typed[] = {
        {"12,345", "12,35"}, {"1,2,3", "0,00"}, {"", "0,00"}, {"7", "7,00"}};
    // Each value is typed into a cleared field and left with Return: "12,345" is rounded to
    // "12,35", an invalid or empty text gives "0,00", "7" gives "7,00".
    for (const auto &[text, normal] : typed) {
        edit("txtPrezzoApe")->clear();
        typeInto(edit("txtPrezzoApe"), QString::fromLatin1(text));
        pressReturn(edit("txtPrezzoApe"));
        EXPECT_EQ(shown("txtPrezzoApe"), QString::fromLatin1(normal)) << text;
    }
}

// ---------------------------------------------------------------------------
// The restaurant heading

TEST_F(EditorTest, TheHeadingComesWithAStoredQuoteAndIsKeptAtClosing)
{
    // A stored quote carries its own heading. In the typed line "☎" is dropped and "€" kept, which
    // leaves two blanks.
    storeCards({{{"Ristorante", "Osteria del Ponte"}, {"IntRigo02", "Via Roma 1"}, {"NumFatt", "1"}}});
    // The heading is stored in every quote: what its record cannot hold does not come in.
    typeInto(window->headingEdits[3], QStringLiteral("Tel. 02 ☎ €"));
    EXPECT_EQ(window->headingEdits[3]->text(), QStringLiteral("Tel. 02  €"));
    click("cmdNuovo");
    EXPECT_EQ(window->headingEdits[3]->text(), QStringLiteral("Tel. 02  €")) << "new keeps the heading";

    // Loading the stored quote replaces all four heading lines; the fourth, not stored, becomes
    // empty.
    click("cmdPrimo");
    EXPECT_EQ(window->headingEdits[0]->text(), QStringLiteral("Osteria del Ponte"));
    EXPECT_EQ(window->headingEdits[1]->text(), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(window->headingEdits[3]->text(), QString());
    // Closing writes the heading to the settings file.
    window->close();
    EXPECT_EQ(ini(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")),
              QStringLiteral("Osteria del Ponte"));
    EXPECT_EQ(ini(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Rigo 2")), QStringLiteral("Via Roma 1"));

    // Shown again (for any year), the editor reads it back.
    window->headingEdits[0]->clear();
    // Showing the editor reads the heading back from the settings, with no quote loaded and no
    // position shown.
    window->show();
    EXPECT_EQ(window->headingEdits[0]->text(), QStringLiteral("Osteria del Ponte"));
    EXPECT_EQ(shown("txtNumFatt"), QString());
    EXPECT_EQ(shownPosition(), QString());
}

TEST_F(EditorTest, SettingsThatCannotBeReadAreSaidOnceTheRegisterClosesAndTheHeadingIsKept)
{
    window->close();
    writeIni("[Intestazione Ristorante]\nDenominazione=Da Mario\n");
    storeNumbered(1, QStringLiteral("Cliente"));
    window->headingEdits[0]->clear();
    {
        // The settings file cannot be read while the editor is shown, nor
        // the year's archive: the register leaves after the first box.
        FaultGuard fault([](records::FileOp, const QString &file) {
            return file.endsWith(QLatin1String("/Velmora.ini")) || file.endsWith(QLatin1String("/2026.mnu"))
                       ? records::Fault(true)
                       : records::Fault();
        });
        window->show();
    }
    // Both failures together bring one box only.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // The editor is gone only once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible()) << "a register without its settings stays open";
    // A second close adds no box and does not overwrite the stored heading with the cleared line.
    window->close();
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(ini(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")),
              QStringLiteral("Da Mario"));
}

TEST_F(EditorTest, AHeadingLeftAsItWasIsNotWrittenAtClosing)
{
    // Another workstation changes the heading while this editor is open:
    // closing without a change of this user's keeps theirs.
    window->close();
    // The heading read at showing is "Da Mario"; the file then changes under the editor, and
    // closing without a change of the user's keeps "Trattoria Nuova".
    writeIni("[Intestazione Ristorante]\nDenominazione=Da Mario\n");
    window->show();
    writeIni("[Intestazione Ristorante]\nDenominazione=Trattoria Nuova\n");
    window->close();
    EXPECT_EQ(ini(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")),
              QStringLiteral("Trattoria Nuova"));
    // A heading the user changed is written.
    window->show();
    // A heading changed on screen is written at closing.
    window->headingEdits[0]->setText(QStringLiteral("Da Gino"));
    window->close();
    EXPECT_EQ(ini(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")),
              QStringLiteral("Da Gino"));
}

// ---------------------------------------------------------------------------
// The customer picked from the customer register

TEST_F(EditorTest, TheCustomerSearchFillsTheNineCustomerFieldsOnly)
{
    // Two customers; only Rossi matches the filter. His note must not reach the quote, and "ZZ" is
    // taken as it stands.
    auto customer = [](const FieldValues &values) { return ::recordOf(customers::kCustomerCard, values); };
    records::Archive archive(customers::customerArchivePath(), customers::kCustomerCard.size());
    archive.append(customer({{"Ditta", "Bianchi Anna"}}));
    archive.append(customer({{"Ditta", "Rossi Mario"},
                             {"PartitaIva", "01234567890"},
                             {"CodFisc", "RSSMRA85T10A562S"},
                             {"Recapito", "333 1234567"},
                             {"IndirizzoRes", "Via Verdi 3"},
                             {"ComuneRes", "Roma"},
                             {"CapRes", "00100"},
                             {"ProvRes", "ZZ"},
                             {"Pagamento", "Bonifico"},
                             {"Note", "non va"}}));

    // A stored quote with its own customer values; the event type typed on screen must survive the
    // import.
    storeCards({{{"NumFatt", "9"}, {"Cliente", "Vecchio"}, {"Recapito", "vecchio recapito"}}});
    click("cmdUltimo");
    set("txtTipoEvento", QStringLiteral("Matrimonio"));
    fake.onModal([](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaFornitori *>(d);
        ASSERT_NE(search, nullptr);
        // The lower-case filter "rossi" finds "Rossi Mario" only.
        search->filters[0]->setText(QStringLiteral("rossi"));
        search->btnCerca->click();
        ASSERT_EQ(search->lstRecords->count(), 1);
        search->lstRecords->setCurrentRow(0);
        search->lstRecordsDblClick();
    });
    // Another editor is built and destroyed first; the import must still fill this window.
    std::make_unique<TfrmPrescrizioni>()->ensureBuilt(); // another quote editor came and went
    click("impCliente");
    const std::pair<const char *, const char *> expected[] = {
        {"txtCliente", "Rossi Mario"},
        {"txtPartitaIva", "01234567890"},
        {"txtCodFisc", "RSSMRA85T10A562S"},
        {"txtRecapito", "333 1234567"},
        {"txtIndirizzoRes", "Via Verdi 3"},
        {"txtComuneRes", "Roma"},
        {"txtCapRes", "00100"},
        {"txtProvRes", "ZZ"},
        {"txtPagamento", "Bonifico"},
        {"txtTipoEvento", "Matrimonio"},
        {"txtNumFatt", "9"},
    };
    // The nine customer fields take Rossi's values, the old contact included, while event type and
    // number stay; nothing is saved and the position stays at 1.
    for (const auto &[control, value] : expected)
        EXPECT_EQ(shown(control), QString::fromUtf8(value)) << control;
    EXPECT_EQ(shownPosition(), QStringLiteral("1")) << "the quote keeps its own record";
    EXPECT_EQ(recordCount(), 1) << "nothing is saved";
}

TEST_F(EditorTest, AnImportedValueLongerThanItsFieldIsCutAsItIsCopied)
{
    // 21 characters plus 112 give 133, more than the quote's 50.
    const QString payment = QStringLiteral("Bonifico a 30 giorni ") + QString(112, QLatin1Char('x')); // 133
    records::Archive(customers::customerArchivePath(), customers::kCustomerCard.size())
        .append(::recordOf(customers::kCustomerCard, {{"Ditta", "Rossi Mario"}, {"Pagamento", payment}}));
    fake.onModal([](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaFornitori *>(d);
        ASSERT_NE(search, nullptr);
        search->btnCerca->click();
        search->lstRecords->setCurrentRow(0);
        search->lstRecordsDblClick();
    });
    click("impCliente");
    EXPECT_EQ(shown("txtPagamento"), payment.left(50)) << "the quote's field holds 50 characters";
}

// Two workstations on one year's quotes.
TEST_F(EditorTest, ASaveOverAQuoteChangedElsewhereAsksFirst)
{
    storeCards({{{"Ristorante", "Da Mario"},
                 {"NumFatt", "1"},
                 {"Data", "10/12/2026"},
                 {"Cliente", "Rossi"},
                 {"TotPersone", "4"}}});
    click("cmdUltimo");
    // Another workstation adds a note to the same quote meanwhile.
    records::Archive archive(archivePath(), quotes::kQuoteRecordSize);
    // Another workstation's change, written straight into record 1 of the archive.
    quotes::QuoteRecord theirs = quotes::QuoteRecord::read(archive.read(1));
    theirs["Bevande"] = QStringLiteral("Acqua e vino della casa");
    archive.overwrite(1, theirs.write());

    set("txtTipoEvento", QStringLiteral("Cresima"));
    // Answering No leaves their record as it is and keeps the screen's value unsaved.
    fake.answers = {ui::Answer::No};
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChangedElsewhere);
    EXPECT_EQ(stored(1, "Bevande"), QStringLiteral("Acqua e vino della casa"));
    EXPECT_EQ(stored(1, "TipoEvento"), QString());
    EXPECT_EQ(shown("txtTipoEvento"), QStringLiteral("Cresima"));

    // Yes overwrites their note with this screen.
    fake.answers = {ui::Answer::Yes};
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChanged);
    EXPECT_EQ(stored(1, "TipoEvento"), QStringLiteral("Cresima"));

    // A third workstation saves while the question is open: "Sì" does not erase it unseen.
    theirs["Bevande"] = QStringLiteral("Solo acqua");
    archive.overwrite(1, theirs.write());
    set("txtTipoEvento", QStringLiteral("Battesimo"));
    // Runs when the question box shows, so a third change lands while the question is open.
    fake.onMessage([&] {
        theirs["Bevande"] = QStringLiteral("Spumante");
        archive.overwrite(1, theirs.write());
    });
    // Answered Yes, the save finds a further change and asks again; No keeps "Spumante".
    fake.answers = {ui::Answer::Yes, ui::Answer::No};
    const std::size_t before = fake.messages.size();
    click("cmdSalva");
    ASSERT_EQ(fake.messages.size(), before + 2);
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChangedElsewhere);
    EXPECT_EQ(stored(1, "Bevande"), QStringLiteral("Spumante"));
    EXPECT_EQ(stored(1, "TipoEvento"), QString());
}

// ---------------------------------------------------------------------------
// The quote search

TEST_F(EditorTest, SearchListsSortedLinesAndLoadsTheRecordOfTheChosenLine)
{
    // Records 1 and 4 differ only in fields the search line does not show, so their lines are
    // equal.
    const CardValues same{{"NumFatt", "2"},
                          {"Data", "03/03/2026"},
                          {"TipoEvento", "Cresima"},
                          {"Cliente", "Neri Luca"},
                          {"TotalePreventivo", "300,00"}};
    CardValues first = same, second = same;
    first.insert(QStringLiteral("Primi"), QStringLiteral("Lasagne"));
    first.insert(QStringLiteral("Ristorante"), QStringLiteral("Trattoria Uno"));
    second.insert(QStringLiteral("Primi"), QStringLiteral("Risotto"));
    storeCards({first,
                {{"NumFatt", "10"}, {"Data", "10/01/2026"}, {"Cliente", "Bianchi"}, {"TotalePreventivo", "1250,00"}},
                {{"NumFatt", "3"}, {"Data", "01/04/2026"}, {"Cliente", "Verdi"}},
                second});

    QStringList lines;
    fake.onModal([&](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaPrescrizioni *>(d);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->windowTitle(), QStringLiteral(" Trova preventivi in archivio"));
        EXPECT_EQ(search->focusWidget(), search->filters[0]);
        // Lines sort as text: "10" comes before "2", which comes before "3". Row 2 is the second
        // of the equal lines, record 4.
        search->btnCerca->click();
        lines = search->lines();
        EXPECT_EQ(search->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 4 schede."));
        // Two equal lines: the one chosen is the one loaded (rows 1 and 2 are records 1 and 4).
        search->lstRecords->setCurrentRow(2);
        search->lstRecordsDblClick();
    });
    window->headingEdits[0]->setText(QStringLiteral("Intestazione a video"));
    click("cmdTrova");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Prev. n. 10 "))) << "numbers sort as text";
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Tot. € 1250,00")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Prev. n. 2 ")));
    EXPECT_EQ(lines[1], lines[2]);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Prev. n. 3 ")));
    // Record 4 is loaded: its first course, and an empty heading that replaces the one typed on
    // screen.
    EXPECT_EQ(shownPosition(), QStringLiteral("4"));
    EXPECT_EQ(shown("txtPrimi"), QStringLiteral("Risotto"));
    EXPECT_EQ(window->headingEdits[0]->text(), QString()) << "the stored quote brings its own heading";

    // A filter on the issue date's month.
    fake.onModal([&](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaPrescrizioni *>(d);
        // Records 1 and 4, both of 03/03/2026, match the month; row 0 is record 1 with its
        // restaurant.
        search->filters[1]->setText(QStringLiteral("03/2026"));
        search->btnCerca->click();
        lines = search->lines();
        search->lstRecords->setCurrentRow(0);
        search->lstRecordsDblClick();
    });
    click("cmdTrova");
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(shownPosition(), QStringLiteral("1"));
    EXPECT_EQ(window->headingEdits[0]->text(), QStringLiteral("Trattoria Uno"));
}

TEST_F(EditorTest, EachSearchFilterSearchesTheFieldItsControlShowsOnTheCard)
{
    // A record with distinct values in every field, and a second numbered 2; every filter must
    // find its field's value.
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    storeCards({{{"NumFatt", "2"}}});
    click("cmdPrimo");
    EXPECT_EQ(filtersNotFinding(fake, *window, window->button(QStringLiteral("cmdTrova")), 1), QStringList());
}

// ---------------------------------------------------------------------------
// The status line

TEST_F(EditorTest, StatusLineHints)
{
    // An empty text clears the status line; keepsLine leaves the previous hint in place.
    expectHints(window.get(), window->panInfo,
                {{"cmdNuovo", QStringLiteral("Predispone la schermata per l'emissione di un nuovo preventivo.")},
                 {"cmdNumerazione", QStringLiteral("Imposta il numero iniziale per la numerazione dei preventivi.")},
                 {"btnLogo", QStringLiteral("Carica il logo del Ristorante.")},
                 {"impData", QStringLiteral("Inserisci la data corrente.")},
                 {"impCliente", QStringLiteral("Importa i dati dall'archivio dei Clienti abituali.")},
                 {"btnCalcola", QStringLiteral("Calcola l'importo totale del preventivo.")},
                 {"cmdEsci", QStringLiteral("Esci da questa schermata di lavoro.")},
                 {"shpSezione04", QStringLiteral("")},
                 {"icoDessert", QStringLiteral("")},
                 {"icoCliente", QStringLiteral("")},
                 {"txtCliente", keepsLine},
                 {"txtRistorante", keepsLine},
                 {"lblPosizione", keepsLine}});
}

TEST_F(EditorTest, TheCustomerSectionsPictureStandsInItClearOfItsFields)
{
    // The picture must be drawn, inside the customer section and over no other control.
    QLabel *picture = child<QLabel>(window.get(), "icoCliente");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_TRUE(child(window.get(), "shpSezione03")->geometry().contains(picture->geometry()));
    EXPECT_EQ(overlapping(picture), "");
}

TEST_F(EditorTest, ReturnWalksFromTheHeadingThroughEveryFieldToCalculate)
{
    // The cap of 40 ends the walk if Return ever goes round in a loop; the walk stops at
    // btnCalcola.
    QStringList walked;
    QWidget *at = window->headingEdits[0];
    at->setFocus();
    for (int i = 0; i < 40 && at; ++i) {
        walked << at->objectName();
        if (at->objectName() == QLatin1String("btnCalcola"))
            break;
        pressReturn(at);
        at = focused(window.get());
    }
    // 39 stops from the first heading line, txtRistorante, to btnCalcola; Return itself computes
    // no total.
    ASSERT_EQ(walked.size(), 39);
    EXPECT_EQ(walked.first(), QStringLiteral("txtRistorante"));
    EXPECT_EQ(walked.mid(3, 3), (QStringList{"txtIntRigo04", "txtNumFatt", "txtData"}));
    EXPECT_EQ(walked.mid(32, 7), (QStringList{"txtPrezzoBev", "txtTotale", "txtTotPersone", "txtEmittente",
                                              "txtAcconto", "txtSaldo", "btnCalcola"}));
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"})) << "Return computes nothing";
}
