// The customer card's printout: the items filled by name from the card as it
// is shown, preview and print through the printing seam, the PDF written,
// read back and offered for opening, and the card printed through a real
// print system as text.

#include "customers/CustomerPrintout.h"
#include "customers/TfrmFornitori.h"
#include "report/Output.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/CardViews.h"
#include "support/FakePrinting.h"
#include "support/PdfTools.h"
#include "support/PrintAnswer.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>

namespace {

// The rows of the page: the label and the card control whose text, trimmed, the row prints.
const std::pair<const char *, const char *> kRows[24] = {
    {"Cognome e nome Cliente:", "txtDitta"},
    {"Denominazione Ditta:", "txtTitolare"},
    {"Recapito preferenziale:", "txtRecapito"},
    {"Indirizzo:", "txtIndirizzoRes"},
    {"Città:", "txtComuneRes"},
    {"Provincia:", "txtProvRes"},
    {"CAP:", "txtCapRes"},
    {"Modalità pagamento:", "txtPagamento"},
    {"Tel. casa:", "txtTelCasa"},
    {"Tel. ufficio:", "txtTelUff"},
    {"Tel. cellulare:", "txtTelCel"},
    {"Fax:", "txtFax"},
    {"E-mail:", "txtEmail"},
    {"Codice fiscale:", "txtCodFisc"},
    {"Partita IVA:", "txtPartitaIva"},
    {"Carta di credito n.", "txtCarta"},
    {"Scadenza carta di credito:", "txtScadeCarta"},
    {"IBAN:", "txtIban"},
    {"Segnalazioni del Cliente:", "txtArticoli"},
    {"Intolleranze alimentari:", "txtOfferte"},
    {"Preferenze:", "txtOrdine"},
    {"Questioni in sospeso:", "txtQuestioni"},
    {"Da ricontattare:", "chkRicontatta"},
    {"Note:", "txtNote"},
};

QString row(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

class PrintoutTest : public CardTest<TfrmFornitori> {
protected:
    // A card typed but never saved, with blanks around some values.
    void fillCard()
    {
        window->setText("txtDitta", QStringLiteral("  Rossi Mario "));
        window->setText("txtComuneRes", QStringLiteral("Milano"));
        window->setText("txtProvRes", QStringLiteral("MI"));
        window->setText("txtPartitaIva", QStringLiteral("01234567890"));
        window->setText("txtCarta", QStringLiteral("4111111111111111"));
        window->setText("txtNote", QStringLiteral("<b>tavolo</b> & vista"));
        window->chkRicontatta->setChecked(true);
    }
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    FakePrinting printing;
};

TEST_F(PrintoutTest, ThePageShowsTheCardAsOnScreenRowByRow)
{
    fillCard();
    click("cmdAnteprima");
    ASSERT_EQ(printing.requests.size(), 1u);
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Preview);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(doc.name(), "Scheda informativa");
    EXPECT_EQ(doc.orientation(), report::Orientation::Portrait);
    EXPECT_EQ(doc.text("txtTitolo"), "SCHEDA ANAGRAFICA CLIENTE");
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(doc.text(row("titCampo", n)), QString::fromUtf8(kRows[n - 1].first)) << n;
    EXPECT_EQ(doc.text("txtCampo01"), "Rossi Mario"); // trimmed, although the edit keeps its blanks
    EXPECT_EQ(doc.text("txtCampo05"), "Milano");
    EXPECT_EQ(doc.text("txtCampo06"), "MI"); // the province follows the city
    EXPECT_EQ(doc.text("txtCampo15"), "01234567890");
    EXPECT_EQ(doc.text("txtCampo16"), "4111111111111111");
    EXPECT_EQ(doc.text("txtCampo23"), "Sì");
    EXPECT_EQ(doc.text("txtCampo24"), "<b>tavolo</b> & vista");
    EXPECT_FALSE(doc.item("txtCampo24").memo.tags); // printed as typed
    EXPECT_EQ(doc.text("txtCalce"), "Stampa eseguita in data 12/12/2026 alle ore 10:00:00");
    EXPECT_EQ(doc.item("imgLogo").mm, QRectF(3, 3, 17, 13));
    EXPECT_EQ(doc.item("txtCampo24").mm, QRectF(60, 254, 128, 6));
    EXPECT_EQ(edit("txtDitta")->text(), "  Rossi Mario ");

    window->clearCard();
    fake.clock = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    click("cmdStampa");
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
    const report::Document &blank = printing.lastDocument();
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(blank.text(row("txtCampo", n)), n == 23 ? QStringLiteral("No") : QString()) << n;
    EXPECT_EQ(blank.text("txtCalce"), "Stampa eseguita in data 05/03/2024 alle ore 09:07:03");
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PrintoutTest, EveryRowPrintsWhatItsControlShows)
{
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    click("cmdPrimo");
    click("cmdAnteprima");
    const report::Document &doc = printing.lastDocument();
    for (int n = 1; n <= 24; ++n) {
        const QString control = QString::fromLatin1(kRows[n - 1].second);
        // The record holds no "Sì" for the call-back: the tick is off.
        const QString shown = control == QLatin1String("chkRicontatta") ? QStringLiteral("No") : window->text(control);
        EXPECT_EQ(doc.text(row("txtCampo", n)), shown) << control.toStdString();
    }
}

TEST_F(PrintoutTest, ThePdfIsWrittenBesideTheProgramAndOfferedForOpening)
{
    printing.writePdf = true;
    fillCard();
    click("cmdPDF");
    const QString pdf = path(QStringLiteral("Clienti.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(printing.last().path, pdf);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Question);
    EXPECT_EQ(fake.messages[0].text, TfrmFornitori::kPdfDone);
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(pdf));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF was not read back";
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char *expected : {"SCHEDA ANAGRAFICA CLIENTE", "Cognome e nome Cliente:", "Rossi Mario",
                                 "Scadenza carta di credito:", "4111111111111111", "Da ricontattare:", "Sì",
                                 "<b>tavolo</b> & vista", "Stampa eseguita in data 12/12/2026 alle ore 10:00:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Scheda informativa")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator: +Velmora 2.0")))) << info.toStdString();

    // A second PDF replaces the first without asking; No leaves it unopened.
    window->setText("txtDitta", QStringLiteral("Bianchi Luca"));
    fake.answers.push_back(ui::Answer::No);
    click("cmdPDF");
    EXPECT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Bianchi Luca")));
}

TEST_F(PrintoutTest, APdfThatCannotBeWrittenIsReportedAndNothingIsOffered)
{
    printing.writePdf = true;
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Clienti.pdf"))); // a folder stands in its way
    fillCard();
    click("cmdPDF");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, report::kPdfError);
    EXPECT_TRUE(fake.opened.empty());
}

TEST_F(PrintoutTest, AFailedPrintOrPreviewAsksNothingMore)
{
    fillCard();
    printing.results = {report::Result::Failed, report::Result::Cancelled};
    click("cmdStampa");
    click("cmdStampa");
    ASSERT_EQ(fake.messages.size(), 1u); // the cancelled print dialog says nothing
    EXPECT_EQ(fake.messages[0].text, report::kPrintError);
}

// The card's print button through the real print path, to a private CUPS
// scheduler: the folder picture must not turn the page into one bitmap.
class CardPrintSystemTest : public PrivatePrintSystem<CardTest<TfrmFornitori>> {
protected:
    void SetUp() override
    {
        PrivatePrintSystem::SetUp();
        if (!ready())
            return;
        if (!havePdfTools())
            GTEST_SKIP() << "pdftotext, pdfinfo and pdfimages (poppler-utils) are not installed";
    }
};

TEST_F(CardPrintSystemTest, TheCardArrivesAsOneJobOfTextWithAnOpaquePicture)
{
    const QStringList before = cups->jobFiles();
    window->setText("txtDitta", QStringLiteral("Rossi Mario"));
    window->setText("txtCodFisc", QStringLiteral("RSSMRA80A01F205X"));
    fake.onModal(
        [](QDialog *dialog) { answerPrintDialog(dialog, {.printer = QString::fromLatin1(PrivateCups::kQueue)}); });
    click("cmdStampa");
    EXPECT_TRUE(fake.messages.empty());

    QStringList jobs = cups->jobFiles();
    for (const QString &old : before)
        jobs.removeAll(old);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfPages(jobs[0]), 1);
    const QString text = pdfText(jobs[0]);
    for (const char *expected :
         {"SCHEDA ANAGRAFICA CLIENTE", "Cognome e nome Cliente:", "Rossi Mario", "Codice fiscale:", "RSSMRA80A01F205X",
          "Stampa eseguita in data 12/12/2026 alle ore 10:00:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(pdfPictureTypes(jobs[0]), QStringList{QStringLiteral("image")}); // the folder, without a soft mask
    EXPECT_TRUE(pdfInfo(jobs[0]).contains(QStringLiteral("Scheda informativa")));
}

} // namespace
