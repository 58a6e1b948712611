// The outputs: a real PDF through a printer and through the PDF writer read
// back with the system's PDF tools, failures that tell the user, the preview
// at 100 %, and the recording fake behind the seam. The print dialog and
// printing through a real print system: PrintSystemTest.cpp.

#include "report/Report.h"

#include "support/FakePrinting.h"
#include "support/FaultGuard.h"
#include "support/PageImage.h"
#include "support/PdfTools.h"
#include "support/VelmoraTest.h"
#include "support/WatchedProcess.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace report;

namespace {

// Builds a one-page card with three memos. Their rectangles are in the units the tests turn into
// pixels with 96 / 25.4. The title is white text on a filled bar. The last memo has tags on, so
// its bold markup is expected to reach the PDF text as plain "Da Mario & figli".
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

// Returns count lines numbered from 1, each padded to three digits with zeros in base 10, so 7
// gives "Cliente 007". A count of 0 or less gives an empty list.
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

// Everything the tests use comes from VelmoraTest: path(), fake, writeFile and readFile.
class OutputTest : public VelmoraTest {};

TEST_F(OutputTest, APrinterSetToPdfPrintsEveryPageReadableByAPdfReader)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QStringList lines;
    // leftJustified(32) pads each name to 32 characters, so every phone number starts in the same
    // column. The pattern at the first page's check allows any run of spaces between the two,
    // since the extracted text need not keep the exact spacing.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(32)
                     + QStringLiteral("Tel. 0331");
    const Document list = listReport(QStringLiteral("Riepilogo Clienti abituali"), lines);

    // A high-resolution printer switched to PDF output takes the printer's painting path into a
    // file. setUpDevice is called on it before paintDocument draws, and the paint must report
    // success.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("lista.pdf")));
    setUpDevice(printer, list);
    ASSERT_TRUE(paintDocument(list, printer));

    // Pages in the extracted text are separated by form feeds. SkipEmptyParts drops the empty
    // piece after the last one, so the count is the number of pages.
    const QStringList pages = pdfText(path(QStringLiteral("lista.pdf"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Sixty lines are expected to split as 53 on the first page and 7 on the second. Cliente 053
    // must be on page one, Cliente 054 must not, and the closing line appears only on the last
    // page.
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
    // A file already stands at the target, so savePdf has to replace it without showing any
    // message.
    writeFile(QStringLiteral("Clienti.pdf"), "una scheda di prima");
    ASSERT_TRUE(savePdf(smallCard(), file));
    EXPECT_TRUE(fake.messages.empty());

    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE")));
    EXPECT_TRUE(text.contains(QStringLiteral("Città di Castello")));
    EXPECT_TRUE(text.contains(QStringLiteral("Da Mario & figli")));

    // The document information holds what the XMP metadata holds.
    const QString meta = pdfInfo(file);
    // Each " +" allows the spaces pdfinfo uses to align its values. The creation date pattern asks
    // only for some non-space character after them, so any date passes.
    for (const char *line : {"Title: +Scheda informativa\n", "Subject: +Scheda informativa\n", "Author: +Velmora 2.0\n",
                             "Creator: +Velmora 2.0\n", "Producer: +Velmora 2.0\n", "CreationDate: +\\S"})
        EXPECT_TRUE(meta.contains(QRegularExpression(QString::fromLatin1(line)))) << line << meta.toStdString();
    // These raw XMP fragments are searched in the same pdfInfo output, so that output must carry
    // the metadata stream as well as the info fields.
    EXPECT_TRUE(
        meta.contains(QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Scheda informativa")));
    EXPECT_TRUE(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Velmora 2.0")));
}

TEST_F(OutputTest, PicturesArePrintedOpaqueOnThePagesWhite)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    // A picture with transparent parts, as the customer card's folder.
    QImage folder(40, 30, QImage::Format_ARGB32);
    // The picture is fully transparent except for one coloured pixel at (10, 10).
    folder.fill(Qt::transparent);
    folder.setPixelColor(10, 10, QColor(0xF0, 0xC0, 0x30));
    Document doc = smallCard();
    doc.addPicture(QStringLiteral("imgLogo"), {3, 3, 17, 13}, folder);
    ASSERT_TRUE(savePdf(doc, path(QStringLiteral("Clienti.pdf"))));
    // Exactly one entry of type image is expected. pdfimages lists a transparency mask as an entry
    // of its own, so this shows the picture reaches the PDF already flattened.
    EXPECT_EQ(pdfPictureTypes(path(QStringLiteral("Clienti.pdf"))), QStringList{QStringLiteral("image")});

    // On white, and in grey where the printer is set to greyscale.
    const QImage page = pageImage(doc, 0, 96);
    // 13 × 96 / 25.4 = 49.1, rounded to 49 px. That point lies inside the picture's rectangle (3
    // to 20 across, 3 to 16 down) but away from its one coloured pixel, so the transparent part
    // must come out as the page's white.
    EXPECT_EQ(page.pixelColor(qRound(13 * 96 / 25.4), qRound(13 * 96 / 25.4)), QColor(Qt::white));
    // The image is filled white first, so anything paintPage leaves unpainted reads as the page's
    // white.
    QImage grey(page.size(), QImage::Format_RGB32);
    grey.fill(Qt::white);
    QPainter painter(&grey);
    // The scale 96 / 25.4 ≈ 3.78 pixels per unit matches the 96 dpi page image above. Ink::Grey
    // asks for the greyscale drawing.
    paintPage(painter, doc, doc.pages().front(), 96 / 25.4, Ink::Grey);
    painter.end();
    const QColor title = grey.pixelColor(qRound(35 * 96 / 25.4), qRound(14 * 96 / 25.4)); // the orange title bar
    // Equal red, green and blue is the test for grey. The colour's name is printed if it fails.
    EXPECT_TRUE(title.red() == title.green() && title.green() == title.blue()) << title.name().toStdString();
}

TEST_F(OutputTest, APdfThatCannotBeWrittenIsReportedAndNothingFollows)
{
    // A folder that does not exist, through the real output.
    const QString missing = path(QStringLiteral("manca/Clienti.pdf"));
    // A missing folder makes the save fail. No file may appear, and exactly one error box with
    // kPdfError must follow.
    EXPECT_FALSE(savePdf(smallCard(), missing));
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, kPdfError);

    // A full disk while the file is written: the same message, the old file whole.
    writeFile(QStringLiteral("Clienti.pdf"), "prima");
    {
        // The guard is scoped to this block, so the injected ENOSPC on writes to Clienti.pdf lasts
        // only for this save. It is gone before readFile checks the old contents.
        FaultGuard fullDisk(records::FileOp::Write, QStringLiteral("Clienti.pdf"), ENOSPC);
        EXPECT_FALSE(savePdf(smallCard(), path(QStringLiteral("Clienti.pdf"))));
    }
    // The file still holds "prima", so the failed save did not disturb what was there.
    EXPECT_EQ(readFile(QStringLiteral("Clienti.pdf")), QByteArray("prima"));
    // The second failure adds a second message with the same text rather than replacing the first.
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, kPdfError);
}

TEST_F(OutputTest, ThePreviewOpensAtFullSizeWithTheDocumentsPages)
{
    // 54 lines make two pages, since a page holds 53 here, as in the PDF test above.
    const Document list = listReport(QStringLiteral("Riepilogo"), numbered(54));
    // The callback runs while the dialog is shown modally, so every check sees the dialog open. An
    // ASSERT inside it returns only from the lambda.
    fake.onModal([&](QDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgAnteprima"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Anteprima di stampa"));
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->pageCount(), 2);
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
        // As wide as a landscape page at 100 %, unless the screen is narrower.
        const QRect screen = dialog->screen()->availableGeometry();
        // The width is that of a landscape page 297 units wide at the dialog's logical dpi. At 96
        // dpi that is 297 × 96 / 25.4 = 1122.5, rounded to 1123 px. On a 1280 px screen, 90 % is
        // 1152, so the dialog must be at least 1123 px wide.
        const int pageWidth = qRound(297 * dialog->logicalDpiX() / 25.4);
        EXPECT_GE(dialog->width(), std::min(pageWidth, screen.width() * 9 / 10)) << dialog->width();
        EXPECT_LE(dialog->width(), screen.width());
        EXPECT_LE(dialog->height(), screen.height());
        // The program's own tool bar, in Italian, with no page layout of its own.
        QStringList offered;
        // Only named actions are collected, which skips the unnamed ones the widgets make for
        // themselves. Sorting makes the comparison independent of the order in which they were
        // created.
        for (QAction *action : dialog->findChildren<QAction *>())
            if (!action->objectName().isEmpty())
                offered << action->objectName() + QLatin1Char('=') + action->text();
        offered.sort();
        const QStringList expected{
            QStringLiteral("actAdattaLarghezza=Adatta alla larghezza"),
            QStringLiteral("actAdattaPagina=Adatta alla pagina"),
            QStringLiteral("actChiudi=Chiudi"),
            QStringLiteral("actIngrandisci=Ingrandisci"),
            QStringLiteral("actPaginaPrecedente=Pagina precedente"),
            QStringLiteral("actPaginaSingola=Pagina singola"),
            QStringLiteral("actPaginaSuccessiva=Pagina successiva"),
            QStringLiteral("actPagineAffiancate=Pagine affiancate"),
            QStringLiteral("actPrimaPagina=Prima pagina"),
            QStringLiteral("actRiduci=Riduci"),
            QStringLiteral("actStampa=Stampa"),
            QStringLiteral("actTutteLePagine=Tutte le pagine"),
            QStringLiteral("actUltimaPagina=Ultima pagina"),
        };
        EXPECT_EQ(offered, expected);
        // Its controls move the pages they show, and show where the pages are.
        auto *page = dialog->findChild<QSpinBox *>(QStringLiteral("spnPagina"));
        auto *zoom = dialog->findChild<QComboBox *>(QStringLiteral("cmbZoom"));
        ASSERT_TRUE(page && zoom);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("100 %"));
        // processEvents after each trigger lets queued updates reach the view and the spin box
        // before they are read.
        const auto act = [&](const char *name) {
            dialog->findChild<QAction *>(QString::fromLatin1(name))->trigger();
            QApplication::processEvents();
        };
        act("actUltimaPagina");
        // currentPage counts from 1, so 2 is the last of the two pages.
        EXPECT_EQ(view->currentPage(), 2);
        EXPECT_EQ(page->value(), 2);
        act("actPaginaPrecedente");
        EXPECT_EQ(view->currentPage(), 1);
        page->setValue(2);
        EXPECT_EQ(view->currentPage(), 2);
        act("actIngrandisci");
        EXPECT_GT(view->zoomFactor(), 1.0);
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("50 %")));
        // setCurrentIndex does not emit textActivated, which Qt sends only on a user's choice, so
        // the test emits it by hand.
        emit zoom->textActivated(zoom->currentText());
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.5);
        act("actAdattaPagina");
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitInView);
        act("actPagineAffiancate");
        EXPECT_EQ(view->viewMode(), QPrintPreviewWidget::FacingPagesView);
    });
    EXPECT_TRUE(preview(list));
    // Exactly one modal dialog, of class QDialog, is expected. No messages may follow, and no
    // override cursor may be left set once the preview returns.
    EXPECT_EQ(fake.modalsShown, std::vector<QString>{QStringLiteral("QDialog")});
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// On a screen 1280 pixels wide with no icon theme, every action of the
// preview's bar shows (none behind the bar's overflow button), printing
// first; the zoom reads whole, with the Italian decimal comma; "Chiudi" closes.
TEST_F(OutputTest, ThePreviewsBarShowsEveryActionOnA1280PixelScreenWithoutAnIconTheme)
{
    // The theme settings are saved here and put back at the end of the test. Because a failing
    // ASSERT leaves only the lambda, the restoring lines still run.
    const QString theme = QIcon::themeName();
    const QStringList searched = QIcon::themeSearchPaths();
    const QString fallback = QIcon::fallbackThemeName();
    const QTemporaryDir noIcons;
    // An empty temporary folder as the only search path, plus a theme name that exists nowhere,
    // leaves no theme icon to resolve.
    QIcon::setThemeSearchPaths({noIcons.path()});
    QIcon::setThemeName(QStringLiteral("nessuno"));
    QIcon::setFallbackThemeName(QStringLiteral("nessuno"));
    bool closed = false;
    fake.onModal([&](QDialog *dialog) {
        // Resizing to 1280 × 1024 stands for the narrow screen. processEvents lets the bar lay
        // itself out before the overflow button is checked.
        dialog->resize(1280, 1024);
        QApplication::processEvents();
        auto *bar = dialog->findChild<QToolBar *>(QStringLiteral("barAnteprima"));
        ASSERT_NE(bar, nullptr);
        // qt_toolbar_ext_button is the name Qt gives QToolBar's extension button. It becomes
        // visible only when some actions do not fit.
        auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(overflow, nullptr);
        EXPECT_FALSE(overflow->isVisible()) << "the bar needs " << bar->sizeHint().width() << " px";
        const QList<QAction *> actions = bar->actions();
        for (QAction *action : actions) {
            QWidget *shown = bar->widgetForAction(action);
            EXPECT_TRUE(shown && shown->isVisible()) << action->objectName().toStdString();
        }
        ASSERT_FALSE(actions.isEmpty());
        EXPECT_EQ(actions.front()->objectName().toStdString(), "actStampa");
        EXPECT_EQ(qobject_cast<QToolButton *>(bar->widgetForAction(actions.front()))->text().toStdString(), "Stampa");

        auto *zoom = dialog->findChild<QComboBox *>(QStringLiteral("cmbZoom"));
        // Zooming out from 100 % divides by QPrintPreviewWidget's default factor of 1.1: 100 / 1.1
        // = 90.909…, shown as "90,91 %" with two decimals and the Italian comma.
        dialog->findChild<QAction *>(QStringLiteral("actRiduci"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(zoom->currentText().toStdString(), "90,91 %");
        const int text = zoom->lineEdit()->fontMetrics().horizontalAdvance(zoom->currentText());
        // The line edit must be at least 4 px wider than the text's advance, or part of the number
        // is cut off.
        EXPECT_GE(zoom->lineEdit()->width(), text + 4) << "the zoom field cuts " << text << " px of text";
        // A zoom typed the Italian way is taken.
        zoom->lineEdit()->setText(QStringLiteral("62,5 %"));
        emit zoom->lineEdit()->editingFinished();
        EXPECT_DOUBLE_EQ(dialog->findChild<QPrintPreviewWidget *>()->zoomFactor(), 0.625);

        dialog->findChild<QAction *>(QStringLiteral("actChiudi"))->trigger();
        // Visibility is read straight after the trigger, still inside the callback, while the
        // modal loop is ending.
        closed = !dialog->isVisible();
    });
    EXPECT_TRUE(preview(listReport(QStringLiteral("Riepilogo"), numbered(54))));
    EXPECT_TRUE(closed);
    QIcon::setThemeSearchPaths(searched);
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
}

// The test again in a process of its own whose one screen, offscreen, is
// `width` x `height` pixels at 96 dpi: true there, where the body runs.
bool onScreenOf(int width, int height, const QString &folder)
{
    // The marker variable tells the child process apart. When it is set, this is the child, and
    // the caller's body runs.
    const char marker[] = "VELMORA_PREVIEW_SCREEN_CHILD";
    if (qEnvironmentVariableIsSet(marker))
        return true;
    const QString config = folder + QStringLiteral("schermo.json");
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // This is the JSON Qt's offscreen platform reads through its configfile option. It describes
    // one screen at the origin with 96 logical dpi and a device pixel ratio of 1.
    file.write(QStringLiteral(R"({"screens": [{"name": "prova", "x": 0, "y": 0, "width": %1, "height": %2, )"
                              R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    // The parent reruns the test in a watched child process with the marker set. It then restores
    // the platform and returns false, so its own copy of the test body is skipped.
    inWatchedProcess(marker, {60000, 180000, "the preview"});
    qputenv("QT_QPA_PLATFORM", platform);
    return false;
}

// Every action of the preview's bar shows, none behind its overflow button.
void expectWholeBar(QDialog *dialog, const char *what)
{
    // The helper returns void so gtest's ASSERT can be used inside it. A failed ASSERT returns
    // only from this helper, not from the test.
    auto *bar = dialog->findChild<QToolBar *>(QStringLiteral("barAnteprima"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"))->isVisible())
        << what << ": the bar needs " << bar->sizeHint().width() << " px of " << bar->width();
    for (QAction *action : bar->actions()) {
        QWidget *shown = bar->widgetForAction(action);
        EXPECT_TRUE(shown && shown->isVisible()) << what << ": " << action->objectName().toStdString();
    }
}

// On a large screen the preview opens just large enough for a page's whole
// width at 100 % and a whole page's height, with its whole bar: a page in
// landscape, and a card in portrait, narrower than the bar.
TEST_F(OutputTest, OnALargeScreenThePreviewOpensToAPagesWholeWidthAndItsWholeBar)
{
    // Only the child gets true; in the parent the test ends here, once the child has run.
    if (!onScreenOf(1920, 1200, path(QString())))
        return;
    // Equality with the configured rectangle shows the child really got the offscreen screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1200));
    struct Case {
        const char *what;
        Document document;
        // The card is portrait, so only its width is checked against the room.
        bool wholeHeight; // a page in landscape fits the screen's height too
    };
    for (const Case &shown : {Case{"list", listReport(QStringLiteral("Riepilogo"), numbered(54)), true},
                              Case{"card", smallCard(), false}}) {
        fake.onModal([&](QDialog *dialog) {
            QApplication::processEvents();
            auto *view = dialog->findChild<QPrintPreviewWidget *>();
            ASSERT_NE(view, nullptr);
            EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0) << shown.what;
            auto *pages = view->findChild<QGraphicsView *>();
            ASSERT_NE(pages, nullptr);
            // A page with the border the preview sets it in, on the screen.
            QSizeF page;
            // Top-level scene items are taken as pages, their rectangles mapped to viewport
            // pixels. Each one overwrites page, so the last one listed is measured.
            for (const QGraphicsItem *item : pages->scene()->items())
                if (!item->parentItem())
                    page = pages->mapFromScene(item->boundingRect()).boundingRect().size();
            const QSize room = pages->viewport()->size();
            // A horizontal scroll bar whose maximum is 0 means the page's whole width fits in the
            // viewport.
            EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0)
                << shown.what << ": " << page.width() << " px in " << room.width();
            // No wider than the page needs: beside it, at most a scroll bar's width of the window's grey.
            EXPECT_LE(room.width() - page.width(), dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent))
                << shown.what << ": " << page.width() << " px in " << room.width();
            if (shown.wholeHeight) {
                EXPECT_GE(room.height(), page.height()) << shown.what;
            }
            expectWholeBar(dialog, shown.what);
        });
        // The preview is called directly with no parent, and its own result is Done.
        EXPECT_EQ(PrinterOutput().preview(shown.document, nullptr), Result::Done);
    }
}

// On a screen 1280 x 1024 the preview fits the screen, whatever its page,
// and shows its whole bar.
TEST_F(OutputTest, OnA1280By1024ScreenThePreviewFitsTheScreenWithItsWholeBar)
{
    if (!onScreenOf(1280, 1024, path(QString())))
        return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 1024));
    struct Case {
        const char *what;
        Document document;
    };
    for (const Case &shown :
         {Case{"list", listReport(QStringLiteral("Riepilogo"), numbered(54))}, Case{"card", smallCard()}}) {
        fake.onModal([&](QDialog *dialog) {
            QApplication::processEvents();
            // Only the frame's size is compared, placed at the origin. The dialog's position on
            // the screen does not matter here.
            EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(QRect(QPoint(), dialog->frameGeometry().size())))
                << shown.what << ": " << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height();
            expectWholeBar(dialog, shown.what);
        });
        EXPECT_EQ(PrinterOutput().preview(shown.document, nullptr), Result::Done);
    }
}

TEST_F(OutputTest, ThePreviewClosesOnceTheJobIsPrintedOrHandedOverAndStaysOtherwise)
{
    FakePrinting printing;
    struct Outcome {
        Result result;
        bool closes;
        QString told;
    };
    // Each row gives the result the fake print returns, whether the preview should then close, and
    // the message expected: none for Done and Cancelled, kPrintUnconfirmed and kPrintError for the
    // other two.
    const std::vector<Outcome> outcomes{
        {Result::Done, true, QString()},
        {Result::Unconfirmed, true, kPrintUnconfirmed},
        {Result::Failed, false, kPrintError},
        {Result::Cancelled, false, QString()},
    };
    for (const Outcome &outcome : outcomes) {
        // Messages are cleared on every round, so lastMessage reflects only this round's outcome.
        fake.messages.clear();
        // One queued result per round, taken by the single print that Stampa starts.
        printing.results = {outcome.result};
        bool open = false;
        fake.onModal([&](QDialog *dialog) {
            dialog->findChild<QAction *>(QStringLiteral("actStampa"))->trigger();
            open = dialog->isVisible();
        });
        // The real preview, printing through the output in force.
        EXPECT_EQ(PrinterOutput().preview(smallCard(), nullptr), Result::Done);
        EXPECT_EQ(open, !outcome.closes) << int(outcome.result);
        EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
        EXPECT_EQ(fake.lastMessage(), outcome.told) << int(outcome.result);
    }
}

// Pages that cannot be drawn (the printer refuses the painter) leave the
// preview failed, and the user is told.
TEST_F(OutputTest, APreviewWhosePagesCannotBeDrawnIsReported)
{
    // The printer points into a folder that does not exist. Emitting paintRequested with it makes
    // the preview try to draw its pages onto a device that cannot be painted on.
    fake.onModal([&](QDialog *dialog) {
        QPrinter refusing(QPrinter::HighResolution);
        refusing.setOutputFormat(QPrinter::PdfFormat);
        refusing.setOutputFileName(path(QStringLiteral("manca/anteprima.pdf")));
        emit dialog->findChild<QPrintPreviewWidget *>()->paintRequested(&refusing);
    });
    // That drawing failure makes preview return false and show a single kPreviewError box.
    EXPECT_FALSE(preview(smallCard()));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, kPreviewError);
}

TEST_F(OutputTest, TheFakeOutputRecordsEveryRequestWithItsDocument)
{
    FakePrinting printing;
    // Taken in order by the preview and the two prints. savePdf still succeeds after the queue is
    // spent.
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
    // With the fake in force, savePdf is only recorded and writes nothing to disk.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Clienti.pdf")))); // recorded, not written

    ASSERT_EQ(printing.requests.size(), 4u);
    EXPECT_EQ(printing.requests[0].kind, FakePrinting::Kind::Preview);
    // The first request still holds "Città di Castello", though the text was changed afterwards.
    // Each request is expected to keep the document as it was when it was made.
    EXPECT_EQ(printing.requests[0].document.text(QStringLiteral("txtCampo01")), QStringLiteral("Città di Castello"));
    EXPECT_EQ(printing.requests[1].kind, FakePrinting::Kind::Print);
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Pdf);
    EXPECT_EQ(printing.last().path, path(QStringLiteral("Clienti.pdf")));
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtCampo01")), QStringLiteral("Bianchi"));
    // No modal dialog was shown, so the fake is expected to replace even the platform's dialogs.
    EXPECT_TRUE(fake.modalsShown.empty()); // no dialog of the platform was shown

    // printList with a null parent builds its list report and sends it as a print request. Its
    // title and lines are expected in the memos txtTitolo and txtRiepilogo.
    printList(nullptr, QStringLiteral("Riepilogo Clienti abituali"), {QStringLiteral("Rossi")});
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo Clienti abituali"));
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtRiepilogo")), QStringLiteral("Rossi"));
}

} // namespace
