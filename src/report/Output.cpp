// The printing seam and its real output.

#include "report/Output.h"

#include "records/Error.h"
#include "records/WholeFile.h"
#include "report/JobProgress.h"
#include "report/Pdf.h"
#include "report/PrintChoice.h"
#include "report/PrintSystem.h"
#include "report/PrinterDialog.h"
#include "report/Render.h"
#include "ui/MessageBox.h"
#include "ui/Wait.h"
#include "ui/WaitCursor.h"
#include "ui/World.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QtMath>
#include <algorithm>
#include <memory>

#include <cups/cups.h>

namespace report {

namespace {

Output *current = nullptr;

PrinterOutput &realOutput()
{
    static PrinterOutput real;
    return real;
}

// The wait cursor while a printout is laid out, rendered and sent: a long
// list takes a while.
using ui::WaitCursor;

void prepare(QPrinter &printer, const Document &document)
{
    setUpDevice(printer, document);
    printer.setDocName(document.name());
    printer.setCreator(kPdfAuthor);
}

Result writeFile(const QString &path, const QByteArray &pdf)
{
    try {
        records::writeWholeFile(path, pdf);
    } catch (const records::LinkRefused &) {
        throw; // said in its own words by refusedLink()
    } catch (const records::FileError &) {
        return Result::Failed;
    }
    return Result::Done;
}

// Runs an output that may write a file: a file refused because its name is a
// symbolic link is said with its own message, naming the file, and counts as
// an output already answered (Cancelled), so no second box follows.
template <typename Run>
Result refusedLink(QWidget *parent, Run run)
{
    try {
        return run();
    } catch (const records::LinkRefused &e) {
        ui::error(e.message(), parent);
        return Result::Cancelled;
    }
}

// The paper of the document, as the print system names it ("A4").
QByteArray media(const Document &document)
{
    const QSizeF paper = document.paperMm();
    const QSizeF upright(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height()));
    return QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch).key().toUtf8();
}

// The document as one job on the queue; the print system's answer decides.
Result printOn(const PrintQueue &queue, const Document &document, const QByteArray &pdf, Sides sides, QWidget *parent)
{
    const auto job = std::make_shared<PrintJob>(queue, document.name().toUtf8(), pdf,
                                                jobOptions(media(document), sides, queue.options));
    switch (runJob(controlOf(job), parent)) {
    case JobOutcome::Printed:
        return Result::Done;
    case JobOutcome::Failed:
        return Result::Failed;
    case JobOutcome::Cancelled:
        ui::information(kPrintCancelled, parent);
        return Result::Cancelled;
    case JobOutcome::Unconfirmed:
        break;
    }
    return Result::Unconfirmed;
}

// The print dialog, then the chosen pages as a PDF: written to the file the
// dialog names, or handed to the print system, whose answer decides.
Result printThroughDialog(const Document &document, QWidget *parent)
{
    std::vector<Page> pages;
    {
        const WaitCursor wait;
        pages = document.pages();
    }
    PrinterDialog dialog(document.name(), int(pages.size()), parent);
    if (ui::showModal(&dialog) != QDialog::Accepted)
        return Result::Cancelled;
    const PrintRequest request = dialog.request();
    const std::vector<size_t> sequence = pageSequence(pages.size(), request.pages);
    if (sequence.empty()) {
        ui::warning(kNoPageChosen, parent);
        return Result::Cancelled;
    }
    QByteArray pdf;
    {
        const WaitCursor wait;
        pdf = pdfBytes(document, pages, sequence, request.ink);
    }
    if (pdf.isEmpty())
        return Result::Failed;
    if (!request.queue)
        return writeFile(request.file, pdf);
    return printOn(*request.queue, document, pdf, request.sides, parent);
}

// Where no print server can be: a path below a file.
constexpr char kNoPrintServer[] = "/dev/null/velmora";

// A printer for the preview, which draws in PDF. Qt asks the print system for
// its default printer whenever a printer is made: it is made on a worker
// whose questions go nowhere and fail at once, so the preview opens whatever
// the print system does. Null when even that did not end in time.
std::shared_ptr<QPrinter> previewPrinter()
{
    ui::Worker<std::shared_ptr<QPrinter>> making([] {
        cupsSetServer(kNoPrintServer); // this thread's alone
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        return printer;
    });
    const QDeadlineTimer limit(windowPatience().count());
    const std::optional<std::shared_ptr<QPrinter>> made = making.wait([&] { return !limit.hasExpired(); });
    // The worker is done with it: the window takes it over.
    return made ? *made : nullptr;
}

// The action of the preview's tool bar that Qt names `text`, or nullptr.
QAction *previewAction(QPrintPreviewDialog &dialog, const char *text)
{
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction *action : dialog.findChildren<QAction *>())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// The preview prints through the program's own print path, so that a job the
// print system refuses is reported there too; it offers no orientation or
// paper of its own, which the printout would not follow.
void printFromPreview(QPrintPreviewDialog &dialog, const Document &document)
{
    for (const char *unused : {"Portrait", "Landscape", "Page setup"})
        if (QAction *action = previewAction(dialog, unused))
            action->setVisible(false);
    QAction *print = previewAction(dialog, "Print");
    if (!print)
        return;
    print->setObjectName(QStringLiteral("actStampa"));
    QObject::disconnect(print, nullptr, &dialog, nullptr);
    QObject::connect(print, &QAction::triggered, &dialog, [&dialog, &document, print] {
        // Not again while this one waits on the print system.
        if (!print->isEnabled())
            return;
        print->setEnabled(false);
        const Result result = refusedLink(&dialog, [&] { return printThroughDialog(document, &dialog); });
        print->setEnabled(true);
        tellPrintResult(result, &dialog);
        // Printed, or handed over unconfirmed: the preview has done its part.
        if (result == Result::Done || result == Result::Unconfirmed)
            dialog.accept();
    });
}

// The preview opens at 100 %, in a window that shows a page's whole width
// when the screen allows it.
void openAtFullSize(QPrintPreviewDialog &dialog, const Document &document, QWidget *parent)
{
    for (QComboBox *zoom : dialog.findChildren<QComboBox *>())
        if (const int full = zoom->findText(QStringLiteral("100%")); full >= 0)
            zoom->setCurrentIndex(full); // as if chosen by the user: the fitting to the window ends
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double pixelsPerMm = screen->logicalDotsPerInchX() / 25.4;
    const QSizeF paper = document.paperMm();
    // The preview sets each page in a border of a 25th of its longer side.
    const double border = 2 * std::max(paper.width(), paper.height()) / 25;
    const int frame = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const int toolBar = 48;
    const QSize wanted(qCeil((paper.width() + border) * pixelsPerMm) + frame,
                       qCeil((paper.height() + border) * pixelsPerMm) + frame + toolBar);
    dialog.resize(wanted.boundedTo(screen->availableGeometry().size() * 0.95));
}

} // namespace

Output &output() { return current ? *current : realOutput(); }

Output *setOutput(Output *replacement)
{
    Output *previous = current;
    current = replacement;
    return previous;
}

Result PrinterOutput::preview(const Document &document, QWidget *parent)
{
    std::shared_ptr<QPrinter> printer = previewPrinter();
    if (!printer)
        return Result::Failed;
    prepare(*printer, document);
    QPrintPreviewDialog dialog(printer.get(), parent);
    dialog.setObjectName(QStringLiteral("dlgAnteprima"));
    dialog.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    bool failed = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        const WaitCursor wait;
        if (!paintDocument(document, *target))
            failed = true;
    });
    printFromPreview(dialog, document);
    openAtFullSize(dialog, document, parent);
    ui::showModal(&dialog);
    return failed ? Result::Failed : Result::Done;
}

Result PrinterOutput::print(const Document &document, QWidget *parent) { return printThroughDialog(document, parent); }

Result PrinterOutput::savePdf(const Document &document, const QString &path)
{
    // The whole PDF is made in memory first, then replaces the file in one
    // step: a failure leaves an existing file as it was.
    QByteArray pdf;
    {
        const WaitCursor wait;
        pdf = pdfBytes(document);
    }
    return pdf.isEmpty() ? Result::Failed : writeFile(path, pdf);
}

bool preview(const Document &document, QWidget *parent)
{
    if (output().preview(document, parent) == Result::Failed) {
        ui::error(kPreviewError, parent);
        return false;
    }
    return true;
}

void tellPrintResult(Result result, QWidget *parent)
{
    if (result == Result::Failed)
        ui::error(kPrintError, parent);
    else if (result == Result::Unconfirmed)
        ui::warning(kPrintUnconfirmed, parent);
}

bool print(const Document &document, QWidget *parent)
{
    const Result result = refusedLink(parent, [&] { return output().print(document, parent); });
    tellPrintResult(result, parent);
    return result == Result::Done;
}

bool savePdf(const Document &document, const QString &path, QWidget *parent)
{
    const Result result = refusedLink(parent, [&] { return output().savePdf(document, path); });
    if (result == Result::Failed) {
        ui::error(kPdfError, parent);
        return false;
    }
    return result == Result::Done;
}

} // namespace report
