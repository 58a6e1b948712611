// The outputs: a real PDF through a printer and through the PDF writer read
// back with the system's PDF tools, failures that tell the user, the print
// dialog's cancel, the preview, and the recording fake behind the seam.

#include "report/Report.h"

#include "support/FakePrinting.h"
#include "support/FaultGuard.h"
#include "support/VelmoraTest.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace report;

namespace {

Document smallCard()
{
    Document doc(QStringLiteral("Scheda informativa"));
    doc.addMemo(
        QStringLiteral("txtTitolo"), {23, 3, 165, 9}, QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"),
        {.font = {.points = 16}, .colour = Qt::white, .fill = QColor(0xFF, 0x8C, 0x00), .align = Qt::AlignCenter});
    doc.addMemo(QStringLiteral("txtCampo01"), {60, 24, 128, 6}, QStringLiteral("Città di Castello"));
    doc.addMemo(QStringLiteral("txtRistorante"), {83, 40, 106, 6}, QStringLiteral("<b>Da Mario</b> & figli"),
                {.tags = true});
    return doc;
}

// The text of a PDF, pages separated by form feeds; skips the test without pdftotext.
QString pdfText(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

bool havePdfTools() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

class OutputTest : public VelmoraTest {};

TEST_F(OutputTest, APrinterSetToPdfPrintsEveryPageReadableByAPdfReader)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(32)
                     + QStringLiteral("Tel. 0331");
    const Document list = listReport(QStringLiteral("Riepilogo Clienti abituali"), lines);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("lista.pdf")));
    setUpDevice(printer, list);
    ASSERT_TRUE(paintDocument(list, printer));

    const QStringList pages = pdfText(path(QStringLiteral("lista.pdf"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Riepilogo Clienti abituali")));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Cliente 053 +Tel\\. 0331"))))
        << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Cliente 054")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente 054")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Stampa eseguita in data 12/12/2026")));
}

TEST_F(OutputTest, APdfFileCarriesTheTextsTitleAndCreator)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    const QString file = path(QStringLiteral("Clienti.pdf"));
    writeFile(QStringLiteral("Clienti.pdf"), "una scheda di prima");
    ASSERT_TRUE(savePdf(smallCard(), file));
    EXPECT_TRUE(fake.messages.empty());

    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE")));
    EXPECT_TRUE(text.contains(QStringLiteral("Città di Castello")));
    EXPECT_TRUE(text.contains(QStringLiteral("Da Mario & figli")));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info.waitForFinished(30000));
    QString meta = QString::fromUtf8(info.readAllStandardOutput());
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), file});
    ASSERT_TRUE(info.waitForFinished(30000));
    meta += QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(meta.contains(QRegularExpression(QStringLiteral("Title: +Scheda informativa\n"))))
        << meta.toStdString();
    EXPECT_TRUE(meta.contains(QRegularExpression(QStringLiteral("Creator: +Velmora 2.0\n")))) << meta.toStdString();
    EXPECT_TRUE(
        meta.contains(QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Scheda informativa")));
    EXPECT_TRUE(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Velmora 2.0")));
}

TEST_F(OutputTest, APdfThatCannotBeWrittenIsReportedAndNothingFollows)
{
    // A folder that does not exist, through the real output.
    const QString missing = path(QStringLiteral("manca/Clienti.pdf"));
    EXPECT_FALSE(savePdf(smallCard(), missing));
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, kPdfError);

    // A full disk while the file is written: the same message, the old file whole.
    writeFile(QStringLiteral("Clienti.pdf"), "prima");
    {
        FaultGuard fullDisk(records::FileOp::Write, QStringLiteral("Clienti.pdf"), ENOSPC);
        EXPECT_FALSE(savePdf(smallCard(), path(QStringLiteral("Clienti.pdf"))));
    }
    EXPECT_EQ(readFile(QStringLiteral("Clienti.pdf")), QByteArray("prima"));
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, kPdfError);
}

TEST_F(OutputTest, ThePrintDialogCancelledPrintsNothingAndSaysNothing)
{
    EXPECT_FALSE(print(smallCard()));
    ASSERT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(fake.modalsShown[0], QStringLiteral("QPrintDialog"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(OutputTest, ThePrintDialogAcceptedPrintsOnTheChosenPrinter)
{
    const QString file = path(QStringLiteral("stampa.pdf"));
    fake.onModal([&](QDialog *dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        ASSERT_NE(printDialog, nullptr);
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(file);
        printDialog->done(QDialog::Accepted); // as the dialog's Print button leaves it
    });
    EXPECT_TRUE(print(smallCard()));
    EXPECT_TRUE(readFile(QStringLiteral("stampa.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(OutputTest, ThePreviewShowsTheDocumentsPages)
{
    QStringList lines;
    for (int i = 0; i < 54; ++i)
        lines << QStringLiteral("riga");
    int shownPages = -1;
    fake.onModal([&](QDialog *dialog) {
        auto *previewWidget = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(previewWidget, nullptr);
        shownPages = previewWidget->pageCount();
    });
    EXPECT_TRUE(preview(listReport(QStringLiteral("Riepilogo"), lines)));
    EXPECT_EQ(fake.modalsShown, std::vector<QString>{QStringLiteral("QPrintPreviewDialog")});
    EXPECT_EQ(shownPages, 2);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(OutputTest, TheFakeOutputRecordsEveryRequestWithItsDocument)
{
    FakePrinting printing;
    printing.results = {Result::Done, Result::Cancelled, Result::Failed};
    Document doc = smallCard();
    EXPECT_TRUE(preview(doc));
    doc.setText(QStringLiteral("txtCampo01"), QStringLiteral("Bianchi"));
    EXPECT_FALSE(print(doc)); // cancelled: silent
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(print(doc)); // failed: told
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    EXPECT_TRUE(savePdf(doc, path(QStringLiteral("Clienti.pdf"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Clienti.pdf")))); // recorded, not written

    ASSERT_EQ(printing.requests.size(), 4u);
    EXPECT_EQ(printing.requests[0].kind, FakePrinting::Kind::Preview);
    EXPECT_EQ(printing.requests[0].document.text(QStringLiteral("txtCampo01")), QStringLiteral("Città di Castello"));
    EXPECT_EQ(printing.requests[1].kind, FakePrinting::Kind::Print);
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Pdf);
    EXPECT_EQ(printing.last().path, path(QStringLiteral("Clienti.pdf")));
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtCampo01")), QStringLiteral("Bianchi"));
    EXPECT_TRUE(fake.modalsShown.empty()); // no dialog of the platform was shown

    printList(nullptr, QStringLiteral("Riepilogo Clienti abituali"), {QStringLiteral("Rossi")});
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo Clienti abituali"));
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtRiepilogo")), QStringLiteral("Rossi"));
}

} // namespace
