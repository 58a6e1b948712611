// The staff card's printout: the print and preview dialogs of the register,
// the 41 rows filled by name from the card as it is shown, and the outcomes
// of the printing platform.

#include "report/Output.h"
#include "staff/TfrmIstruttori.h"
#include "staff/TfrmStampaIstruttore.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/CardViews.h"
#include "support/FakePrinting.h"

#include <QPushButton>

namespace {

// The rows of the page: the label fixed in the design and the value memo.
const std::pair<const char *, const char *> kRows[41] = {
    {"Cognome e nome:", "txtIstruttore"},
    {"Codice fiscale:", "txtCodFisc"},
    {"Sesso:", "txtSesso"},
    {"Data di nascita:", "txtDataNasc"},
    {"Comune di nascita:", "txtComuneNasc"},
    {"Partita IVA:", "txtIva"},
    {"Via e numero civico:", "txtIndirizzo"},
    {"CAP:", "txtCap"},
    {"Comune di residenza:", "txtComuneRes"},
    {"Stato civile:", "txtStato"},
    {"Giorni e orari disponibilità:", "txtFamiliari"},
    {"Recapito preferenziale:", "txtRecapito"},
    {"Tel. casa:", "txtTelCasa"},
    {"Tel cellulare:", "txtTelCel"},
    {"Tel. ufficio:", "txtTelUff"},
    {"Fax:", "txtFax"},
    {"E-mail:", "txtEmail"},
    {"Qualifica principale:", "txtQualifiche"},
    {"Altri titoli:", "txtProfessione"},
    {"IBAN:", "txtIban"},
    {"Intestatario C/C:", "txtIntestatario"},
    {"Banca:", "txtBanca"},
    {"Carta di credito n.", "txtCarta"},
    {"Scadenza carta di credito:", "txtScadeCarta"},
    {"Equipaggiamento assegnato:", "txtProdotti"},
    {"Modalità di pagamento:", "txtPagamento"},
    {"Note:", "txtNote"},
    {"Tipo documento:", "txtTipoDoc"},
    {"Numero documento:", "txtNumDoc"},
    {"Ente di rilascio:", "txtEnteRil"},
    {"Data di rilascio:", "txtDataRil"},
    {"Data di scadenza:", "txtDataSca"},
    {"Mansione:", "txtCodice"},
    {"Categoria:", "txtCategoria"},
    {"Livello:", "txtZona"},
    {"Tipo di contratto:", "txtAcquisto"},
    {"Data assunzione:", "txtDecorrenza"},
    {"Prossima scadenza:", "txtScadenza"},
    {"Compenso totale: €", "txtTotale"},
    {"Frazionamento:", "txtFrazionamento"},
    {"Importo rata: €", "txtRata"},
};

// Staff-register card fixture with a fake printing platform; `dialog` and `caption` keep the
// previous press's values when no dialog shows.
class StaffPrintoutTest : public CardTest<TfrmIstruttori> {
protected:
    // Opens the dialog behind `button` and presses `press` in it; tells
    // whether the dialog was still open afterwards.
    bool press(const char *button, const char *press = "btnStampa")
    {
        // Stays false if no modal dialog appears, so a button that opens nothing reads as closed.
        bool open = false;
        // The handler is given the modal dialog; its class and title are taken before the press,
        // since pressing may close it.
        fake.onModal([&](QDialog *d) {
            dialog = d->metaObject()->className();
            caption = d->windowTitle();
            clickOn(child<QPushButton>(d, press));
            // Read after the press: a dialog that ends itself on success gives false, and one kept
            // open after a failure gives true.
            open = d->isVisible();
        });
        click(button);
        return open;
    }

    // Collects each print or preview request the dialogs make and answers them from `results`.
    FakePrinting printing;
    QString dialog, caption;
};

TEST_F(StaffPrintoutTest, ThePrintoutShowsTheCardAsOnScreenRowByRow)
{
    // A card typed and never saved; the total not yet left, the notice and the attachments not printed.
    window->setText("txtCognome", QStringLiteral(" Rossi "));
    // Each part is trimmed and the two are joined by one blank: " Rossi " and "Mario " print as
    // "Rossi Mario".
    window->setText("txtNome", QStringLiteral("Mario "));
    window->setText("txtComuneNasc", QStringLiteral("Roma"));
    window->setText("txtProvNasc", QStringLiteral("RM"));
    // No province is typed, yet the residence row still gets the joining blank and prints "Milano
    // ".
    window->setText("txtComuneRes", QStringLiteral("Milano"));
    window->setText("txtTelCel", QStringLiteral(" 333 1234567 "));
    window->setText("txtTotale", QStringLiteral("1500"));
    window->setText("txtPreavviso", QStringLiteral("30"));
    window->receiveAttachments({{{QStringLiteral("/tmp/cv.pdf"), QString()}, {}, {}}});

    // Pressing print in the print dialog is expected to make exactly one Print request and close
    // the dialog.
    EXPECT_FALSE(press("cmdStampa"));
    EXPECT_EQ(dialog, "TfrmStampaIstruttore");
    EXPECT_EQ(caption, " Stampa scheda");
    ASSERT_EQ(printing.requests.size(), 1u);
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(doc.name(), "Scheda Dipendente");
    EXPECT_EQ(doc.orientation(), report::Orientation::Portrait);
    EXPECT_EQ(doc.text(QStringLiteral("titArcataSup")), "SCHEDA INFORMATIVA DIPENDENTE");
    // Label n is titRiga with n padded to two digits (7 gives titRiga07) and must hold the fixed
    // text of row n of kRows.
    for (int n = 1; n <= 41; ++n) {
        const QString label = QStringLiteral("titRiga%1").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(doc.text(label), QString::fromUtf8(kRows[n - 1].first)) << n;
        const report::Item &value = doc.item(QString::fromLatin1(kRows[n - 1].second));
        // Rows are 5 mm apart from 7.5 mm: row 1 at 7.5 and row 41 at 207.5, with every value memo
        // 44 mm from the left.
        EXPECT_DOUBLE_EQ(value.mm.top(), 7.5 + 5 * (n - 1)) << n;
        EXPECT_DOUBLE_EQ(value.mm.left(), 44) << n;
    }
    // Values that show the page's shaping: the joined name, the birthplace joined with its
    // province, the untrimmed joined residence, the trimmed phone, the total as typed and the
    // instalment as 0,00.
    const std::pair<const char *, const char *> values[] = {
        {"txtIstruttore", "Rossi Mario"}, {"txtComuneNasc", "Roma RM"}, {"txtComuneRes", "Milano "},
        {"txtTelCel", "333 1234567"},     {"txtTotale", "1500"},        {"txtRata", "0,00"},
        {"txtDecorrenza", "12/12/2026"},  {"txtFrazionamento", ""},
    };
    for (const auto &[memo, text] : values)
        EXPECT_EQ(doc.text(QString::fromLatin1(memo)), QString::fromLatin1(text)) << memo;
    EXPECT_EQ(doc.text(QStringLiteral("txtCalce")), "Stampa eseguita in data 12/12/2026 alle ore 10:00:00");
    // item() throws for a name the page lacks, so this proves the notice has no memo on the page.
    EXPECT_THROW(doc.item(QStringLiteral("txtPreavviso")), std::logic_error);

    // Without a surname the row begins with the blank before the name.
    window->setText("txtCognome", QString());
    // Pressing btnStampa in the preview dialog gives one Preview request, built from the card as
    // it is now.
    press("cmdAnteprima");
    EXPECT_EQ(dialog, "TfrmAnteprimaIstruttore");
    EXPECT_EQ(caption, " Anteprima di stampa");
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Preview);
    // The empty surname trims to nothing, then comes the joining blank, then "Mario".
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtIstruttore")), " Mario");
}

TEST_F(StaffPrintoutTest, EveryRowPrintsWhatItsControlsShow)
{
    // A record from distinctRecord is appended straight to the archive and shown with cmdPrimo, so
    // the screen, not typing, supplies the texts.
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    click("cmdPrimo");
    press("cmdAnteprima");
    ASSERT_EQ(printing.requests.size(), 1u);
    const report::Document &doc = printing.lastDocument();
    // A memo prints the control of its own name; three join a second one after a blank.
    const QMap<QString, QStringList> joined{{"txtIstruttore", {"txtCognome", "txtNome"}},
                                            {"txtComuneNasc", {"txtComuneNasc", "txtProvNasc"}},
                                            {"txtComuneRes", {"txtComuneRes", "txtProvRes"}}};
    // The expected text is built from what the screen shows, not from the record, so a memo bound
    // to the wrong control fails.
    for (const auto &[label, memo] : kRows) {
        QStringList shown;
        // The three joined memos list their controls; any other memo defaults to its own name as
        // the single control.
        for (const QString &control : joined.value(QString::fromLatin1(memo), {QString::fromLatin1(memo)}))
            shown << window->text(control);
        EXPECT_EQ(doc.text(QString::fromLatin1(memo)), shown.join(QLatin1Char(' '))) << memo;
    }
}

TEST_F(StaffPrintoutTest, EachOutcomeOfThePlatformEndsTheDialogAsItShould)
{
    // One case per outcome: opening button, pressed button, platform answer, whether the dialog
    // stays open, and which error box is expected.
    struct {
        const char *button;
        const char *press;
        report::Result result;
        bool stillOpen;
        const char *message; // "" = none
    } cases[] = {
        {"cmdStampa", "btnAnnulla", report::Result::Done, false, ""},
        {"cmdStampa", "btnStampa", report::Result::Cancelled, false, ""},
        {"cmdStampa", "btnStampa", report::Result::Failed, true, "print"},
        {"cmdAnteprima", "btnStampa", report::Result::Failed, true, "preview"},
    };
    for (const auto &c : cases) {
        // Cleared per case so counts and messages belong to this case alone; the queue holds the
        // one answer this case's request gets.
        fake.messages.clear();
        printing.requests.clear();
        printing.results = {c.result};
        EXPECT_EQ(press(c.button, c.press), c.stillOpen) << c.button << " " << c.press;
        const bool pressedGo = QLatin1String(c.press) == QLatin1String("btnStampa");
        EXPECT_EQ(printing.requests.size(), pressedGo ? 1u : 0u);
        // An empty message text means no box at all; otherwise exactly one error box with the
        // matching report constant is expected.
        if (*c.message) {
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
            EXPECT_EQ(fake.messages[0].text,
                      QLatin1String(c.message) == QLatin1String("print") ? report::kPrintError : report::kPreviewError);
        } else {
            EXPECT_TRUE(fake.messages.empty());
        }
    }
}

} // namespace
