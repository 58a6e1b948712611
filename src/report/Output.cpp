// The printing seam and its real output on Qt Print Support.

#include "report/Output.h"

#include "records/Error.h"
#include "records/WholeFile.h"
#include "report/Pdf.h"
#include "report/PrintChoice.h"
#include "report/PrintSystem.h"
#include "report/Render.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"
#include "ui/World.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QtMath>
#include <algorithm>
#include <optional>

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

// How long the print system has for a job after the click on the print
// dialog's Stampa, Qt's own questions included; the cancelling of a job it
// did not take follows within a few seconds. The program's own drawing of
// the document is not counted: a long list on a slow machine still prints.
constexpr qint64 kJobMs = 7000;

// Qt's print dialog, whose "Pagine" field the program reads itself: Qt 6.4
// refuses every list typed there with an English box, and would leave the
// list to the print system, which the program does not let apply page choices.
class PrintDialogWithPageList : public QPrintDialog {
public:
    PrintDialogWithPageList(QPrinter *printer, PrintServerWatch &watch, QWidget *parent)
        : QPrintDialog(printer, parent), m_watch(watch)
    {}
    // The pages of the field when it was chosen, or none.
    const QPageRanges &listed() const { return m_listed; }
    // Until when the print system may take a job started now: a few seconds,
    // less what Qt's own questions took after the click.
    QDeadlineTimer jobDeadline() const { return QDeadlineTimer(std::max<qint64>(0, kJobMs - m_askedMs)); }

    void accept() override
    {
        m_askedMs = 0;
        m_listed = {};
        auto *field = findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
        auto *list = findChild<QAbstractButton *>(QStringLiteral("pagesRadioButton"));
        auto *every = findChild<QAbstractButton *>(QStringLiteral("printAll"));
        if (!field || !list || !every || !list->isChecked()) {
            acceptAsQt();
            return;
        }
        const QPageRanges listed = pageList(field->text());
        if (listed.isEmpty() || listed.lastPage() > maxPage()) {
            ui::warning(listed.isEmpty() ? kBadPageList : pagesBeyondEnd(maxPage()), this);
            field->setFocus();
            return;
        }
        // Qt's own check of the field is passed by: the list is applied with
        // the other page choices, on every page of the document. The dialog
        // keeps showing the list meanwhile, and again when Qt refuses (a file
        // the user would not overwrite).
        setUpdatesEnabled(false);
        every->setChecked(true);
        acceptAsQt();
        list->setChecked(true);
        setUpdatesEnabled(true);
        if (result() == QDialog::Accepted)
            m_listed = listed;
    }

private:
    // Qt's accept asks the print system about the queue on the window's
    // thread: bounded by the watch, the window painting under the wait cursor.
    void acceptAsQt()
    {
        const WaitCursor wait;
        m_watch.rearm();
        QElapsedTimer asked;
        asked.start();
        QPrintDialog::accept();
        m_askedMs += asked.elapsed();
    }

    PrintServerWatch &m_watch;
    QPageRanges m_listed;
    qint64 m_askedMs = 0;
};

// The print dialog, then the chosen pages as a PDF: written to the file the
// dialog names, or handed to the print system, whose answer decides. Without
// a queue to print on, the dialog would offer only a file in the home folder,
// and "Stampa" would write it there without a word: the print fails instead.
// So does a print server that falls silent at any step.
Result printThroughDialog(const Document &document, QWidget *parent)
{
    std::vector<Page> pages;
    std::optional<WaitCursor> wait(std::in_place);
    if (!havePrintQueue())
        return Result::Failed;
    pages = document.pages();
    // Making the printer and the dialog asks the print system for its queues.
    PrintServerWatch watch;
    QPrinter printer(QPrinter::HighResolution);
    if (watch.silent())
        return Result::Failed; // the dialog would ask again
    prepare(printer, document);
    PrintDialogWithPageList dialog(&printer, watch, parent);
    dialog.setObjectName(QStringLiteral("dlgStampa"));
    dialog.setWindowTitle(QStringLiteral(" Stampa"));
    // Only choices the program applies: a file, a range or a list of the
    // document's pages, collated copies; no page size page, the design has its own.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, std::max(1, int(pages.size())));
    wait.reset();
    if (watch.silent())
        return Result::Failed;
    if (ui::showModal(&dialog) != QDialog::Accepted)
        return Result::Cancelled;
    if (watch.silent())
        return Result::Failed;

    const std::vector<size_t> sequence = pageSequence(pages.size(), pageChoice(printer, dialog.listed()));
    if (sequence.empty()) {
        ui::warning(kNoPageChosen, parent);
        return Result::Cancelled;
    }
    wait.emplace();
    const Ink ink = printer.colorMode() == QPrinter::GrayScale ? Ink::Grey : Ink::Colour;
    const QByteArray pdf = pdfBytes(document, pages, sequence, ink);
    if (pdf.isEmpty())
        return Result::Failed;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return writeFile(printer.outputFileName(), pdf);
    return sendToPrintSystem(printer.printerName(), document.name(), pdf, jobOptions(printer), dialog.jobDeadline())
               ? Result::Done
               : Result::Failed;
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
        if (result == Result::Failed)
            ui::error(kPrintError, &dialog);
        else if (result == Result::Done)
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

QString pagesBeyondEnd(int pageCount)
{
    return pageCount == 1 ? QStringLiteral("Attenzione: il documento ha una sola pagina.\r\n\r\n"
                                           "Indicare la pagina 1 oppure scegliere di stampare tutte le pagine.")
                          : QStringLiteral("Attenzione: il documento ha %1 pagine.\r\n\r\n"
                                           "Indicare soltanto pagine comprese tra 1 e %1.")
                                .arg(pageCount);
}

Output &output() { return current ? *current : realOutput(); }

Output *setOutput(Output *replacement)
{
    Output *previous = current;
    current = replacement;
    return previous;
}

Result PrinterOutput::preview(const Document &document, QWidget *parent)
{
    // The printer of the preview asks the print system for its queues on the
    // window's thread: not at all when it is known to be silent, otherwise
    // bounded by the watch. With no print system at all, the preview shows
    // the document on its own paper.
    std::optional<WaitCursor> asking(std::in_place);
    if (askForQueues() == QueueAnswer::Silent)
        return Result::Failed;
    PrintServerWatch watch;
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document);
    QPrintPreviewDialog dialog(&printer, parent);
    asking.reset();
    if (watch.silent())
        return Result::Failed;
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

bool print(const Document &document, QWidget *parent)
{
    const Result result = refusedLink(parent, [&] { return output().print(document, parent); });
    if (result == Result::Failed)
        ui::error(kPrintError, parent);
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
