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
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <optional>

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

// The document as one job on the queue, with the sides and the colour the
// dialog showed; the print system's answer decides.
Result printOn(const PrintRequest &request, const Document &document, const QByteArray &pdf, QWidget *parent)
{
    const PrintQueue &queue = *request.queue;
    const auto job =
        std::make_shared<PrintJob>(queue, document.name().toUtf8(), pdf,
                                   jobOptions(media(document), request.sides, queue.options, jobColour(request)));
    switch (runJob(controlOf(job), parent)) {
    case JobOutcome::Printed:
        return Result::Done;
    case JobOutcome::Failed:
        return Result::Failed;
    case JobOutcome::EncryptionFailed:
        ui::error(kEncryptionFailed.arg(job->server()), parent);
        return Result::Cancelled;
    case JobOutcome::Cancelled:
        ui::information(kPrintCancelled, parent);
        return Result::Cancelled;
    case JobOutcome::CancelRefused:
        ui::warning(kCancelRefused, parent); // the job prints: as after a print
        return Result::Done;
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
    return printOn(request, document, pdf, parent);
}

// Where no print server can be: a path below a file.
constexpr char kNoPrintServer[] = "/dev/null/velmora";

// A printer for the preview, which draws in PDF. Qt asks the print system for
// its default printer whenever a printer is made: it is made on a worker
// whose questions go nowhere and fail at once, so the preview opens whatever
// the print system does. Nothing there waits on a peer: the worker is waited
// for until it is done.
std::shared_ptr<QPrinter> previewPrinter()
{
    ui::Worker<std::shared_ptr<QPrinter>> making([] {
        cupsSetServer(kNoPrintServer); // this thread's alone
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        return printer;
    });
    const std::optional<std::shared_ptr<QPrinter>> made = making.wait();
    // The worker is done with it: the window takes it over.
    return made ? *made : nullptr;
}

// The steps of the preview's zoom, in per cent.
constexpr double kZoomSteps[] = {12.5, 25, 50, 75, 100, 125, 150, 200, 400, 800};

// A zoom as an Italian reads it: "90,91 %", "100 %".
QString percent(double factor)
{
    QString number = QString::number(factor * 100, 'f', 2);
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return number.replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

// An action of the tool bar: its name, its whole text (its tool tip too),
// the shorter word shown where no icon stands for it, the icon of the
// desktop's theme and the style's own in its place.
struct BarAction {
    const char *name;
    const char *text;
    const char *word;
    const char *themeIcon;
    std::optional<QStyle::StandardPixmap> styleIcon;
};

// The preview window: the pages on a preview widget, with a tool bar to
// print, to fit and zoom them, to go through them, to lay them out one, two
// or all at a time, and to close. Every action stays on the bar on a screen
// 1280 pixels wide, with or without an icon theme: the desktop's icons, else
// the style's, else a short word.
class PreviewWindow {
public:
    PreviewWindow(QPrinter *printer, QWidget *parent) : dialog(parent)
    {
        dialog.setObjectName(QStringLiteral("dlgAnteprima"));
        dialog.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
        auto *layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        bar = new QToolBar(&dialog);
        bar->setObjectName(QStringLiteral("barAnteprima"));
        view = new QPrintPreviewWidget(printer, &dialog);
        view->setObjectName(QStringLiteral("wdgPagine"));
        layout->addWidget(bar);
        layout->addWidget(view, 1);

        // Printing comes first, in bold words, whatever icon it has.
        print = add({"actStampa", "Stampa", "Stampa", "document-print", {}}, [] {});
        inWords(print);
        QWidget *printButton = bar->widgetForAction(print);
        QFont bold = printButton->font();
        bold.setBold(true);
        printButton->setFont(bold);
        bar->addSeparator();
        auto *fitting = new QActionGroup(&dialog);
        fitWidth = add({"actAdattaLarghezza", "Adatta alla larghezza", "Larghezza", "zoom-fit-width", {}},
                       [this] { view->fitToWidth(); });
        fitPage = add({"actAdattaPagina", "Adatta alla pagina", "Pagina intera", "zoom-fit-best", {}},
                      [this] { view->fitInView(); });
        for (QAction *fit : {fitWidth, fitPage}) {
            fit->setCheckable(true);
            fitting->addAction(fit);
        }
        zoom = new QComboBox(&dialog);
        zoom->setObjectName(QStringLiteral("cmbZoom"));
        zoom->setEditable(true);
        zoom->setInsertPolicy(QComboBox::NoInsert);
        for (double step : kZoomSteps)
            zoom->addItem(percent(step / 100));
        fitText(zoom, QStringLiteral("888,88 %"));
        bar->addWidget(zoom);
        QObject::connect(zoom, &QComboBox::textActivated, &dialog, [this](const QString &text) { zoomTo(text); });
        QObject::connect(zoom->lineEdit(), &QLineEdit::editingFinished, &dialog,
                         [this] { zoomTo(zoom->lineEdit()->text()); });
        add({"actIngrandisci", "Ingrandisci", "+", "zoom-in", {}}, [this] { manual([this] { view->zoomIn(); }); });
        add({"actRiduci", "Riduci", "\u2212", "zoom-out", {}}, [this] { manual([this] { view->zoomOut(); }); });
        bar->addSeparator();
        add({"actPrimaPagina", "Prima pagina", "Prima", "go-first", QStyle::SP_MediaSkipBackward}, [this] { go(1); });
        add({"actPaginaPrecedente", "Pagina precedente", "Precedente", "go-previous", QStyle::SP_ArrowLeft},
            [this] { go(view->currentPage() - 1); });
        page = new QSpinBox(&dialog);
        page->setObjectName(QStringLiteral("spnPagina"));
        page->setKeyboardTracking(false);
        pages = new QLabel(&dialog);
        pages->setObjectName(QStringLiteral("lblPagine"));
        bar->addWidget(page);
        bar->addWidget(pages);
        QObject::connect(page, &QSpinBox::valueChanged, &dialog, [this](int number) { go(number); });
        add({"actPaginaSuccessiva", "Pagina successiva", "Successiva", "go-next", QStyle::SP_ArrowRight},
            [this] { go(view->currentPage() + 1); });
        add({"actUltimaPagina", "Ultima pagina", "Ultima", "go-last", QStyle::SP_MediaSkipForward},
            [this] { go(view->pageCount()); });
        bar->addSeparator();
        auto *modes = new QActionGroup(&dialog);
        QAction *single = add({"actPaginaSingola", "Pagina singola", "Singola", "view-pages-single", {}},
                              [this] { view->setSinglePageViewMode(); });
        QAction *facing = add({"actPagineAffiancate", "Pagine affiancate", "Affiancate", "view-pages-facing", {}},
                              [this] { view->setFacingPagesViewMode(); });
        QAction *all = add({"actTutteLePagine", "Tutte le pagine", "Tutte", "view-pages-overview", {}},
                           [this] { view->setAllPagesViewMode(); });
        for (QAction *mode : {single, facing, all}) {
            mode->setCheckable(true);
            modes->addAction(mode);
        }
        single->setChecked(true);
        // Closing stands at the far end, away from the rest.
        auto *gap = new QWidget(&dialog);
        gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        bar->addWidget(gap);
        inWords(add({"actChiudi", "Chiudi", "Chiudi", "window-close", QStyle::SP_DialogCloseButton},
                    [this] { dialog.reject(); }));
        QObject::connect(view, &QPrintPreviewWidget::previewChanged, &dialog, [this] { follow(); });
    }

    // At 100 %, as chosen by the user: the fitting to the window ends.
    void openAtFullSize()
    {
        view->setZoomFactor(1.0); // a zoom factor ends the fitting by itself
        follow();
    }

    QDialog dialog;
    QToolBar *bar = nullptr;
    QPrintPreviewWidget *view = nullptr;
    QAction *fitWidth = nullptr, *fitPage = nullptr, *print = nullptr;
    QComboBox *zoom = nullptr;
    QSpinBox *page = nullptr;
    QLabel *pages = nullptr;

private:
    template <class Do>
    QAction *add(const BarAction &what, Do act)
    {
        QIcon icon = what.styleIcon ? dialog.style()->standardIcon(*what.styleIcon, nullptr, &dialog) : QIcon();
        icon = QIcon::fromTheme(QString::fromLatin1(what.themeIcon), icon);
        QAction *action = bar->addAction(icon, QString::fromUtf8(what.text));
        action->setObjectName(QString::fromLatin1(what.name));
        if (icon.isNull())
            action->setIconText(QString::fromUtf8(what.word));
        QObject::connect(action, &QAction::triggered, &dialog, act);
        return action;
    }
    // An action that shows its word beside its icon.
    void inWords(QAction *action)
    {
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // A field wide enough for the widest text it shows.
    static void fitText(QComboBox *box, const QString &widest)
    {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        const QFontMetrics metrics = box->fontMetrics();
        // The field's own margins, a few pixels each side.
        const QSize text(metrics.horizontalAdvance(widest) + 8, metrics.height());
        box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width());
    }
    // The preview says nothing when it is moved to a page: the tool bar follows here.
    void go(int number)
    {
        view->setCurrentPage(number);
        follow();
    }
    // A zoom of the user's own: the preview ends the fitting by itself, and
    // the bar follows.
    template <class Do>
    void manual(Do zoomed)
    {
        zoomed();
        follow();
    }
    void zoomTo(QString text)
    {
        text.remove(QLatin1Char('%'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool number = false;
        const double value = text.trimmed().toDouble(&number);
        if (number && value > 0)
            manual([this, value] { view->setZoomFactor(value / 100); });
        follow();
    }
    // The tool bar shows where the preview is.
    void follow()
    {
        const QSignalBlocker quiet(page);
        page->setRange(std::min(1, view->pageCount()), std::max(1, view->pageCount()));
        page->setValue(view->currentPage());
        pages->setText(QStringLiteral(" di %1 ").arg(view->pageCount()));
        if (!zoom->lineEdit()->hasFocus())
            zoom->setEditText(percent(view->zoomFactor()));
        fitWidth->setChecked(view->zoomMode() == QPrintPreviewWidget::FitToWidth);
        fitPage->setChecked(view->zoomMode() == QPrintPreviewWidget::FitInView);
    }
};

// The preview prints through the output in force, the program's own print
// path, so that a job the print system refuses is reported there too; it
// offers no orientation or paper of its own, which the printout would not follow.
void printFromPreview(PreviewWindow &preview, const Document &document)
{
    QAction *print = preview.print;
    QDialog &dialog = preview.dialog;
    QObject::connect(print, &QAction::triggered, &dialog, [&dialog, &document, print] {
        // Not again while this one waits on the print system: a disabled
        // action is not triggered.
        print->setEnabled(false);
        const Result result = printAndTell(document, &dialog);
        print->setEnabled(true);
        // Printed, or handed over unconfirmed: the preview has done its part.
        if (result == Result::Done || result == Result::Unconfirmed)
            dialog.accept();
    });
}

// The preview opens at 100 %, in a window that shows a page's whole width
// when the screen allows it.
void openAtFullSize(PreviewWindow &preview, const Document &document, QWidget *parent)
{
    preview.openAtFullSize();
    QDialog &dialog = preview.dialog;
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double pixelsPerMm = screen->logicalDotsPerInchX() / 25.4;
    const QSizeF paper = document.paperMm();
    // The preview sets each page in a border of a 25th of its longer side.
    const double border = 2 * std::max(paper.width(), paper.height()) / 25;
    const int frame = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const int toolBar = preview.bar->sizeHint().height();
    const QSize wanted(std::max(qCeil((paper.width() + border) * pixelsPerMm) + frame, preview.bar->sizeHint().width()),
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
    PreviewWindow window(printer.get(), parent);
    bool failed = false;
    QObject::connect(window.view, &QPrintPreviewWidget::paintRequested, &window.dialog, [&](QPrinter *target) {
        const WaitCursor wait;
        if (!paintDocument(document, *target))
            failed = true;
    });
    printFromPreview(window, document);
    openAtFullSize(window, document, parent);
    ui::showModal(&window.dialog);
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

Result printAndTell(const Document &document, QWidget *parent)
{
    const Result result = refusedLink(parent, [&] { return output().print(document, parent); });
    tellPrintResult(result, parent);
    return result;
}

bool print(const Document &document, QWidget *parent) { return printAndTell(document, parent) == Result::Done; }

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
