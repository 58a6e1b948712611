// The printing seam and its real output on Qt Print Support.

#include "report/Output.h"

#include "records/Error.h"
#include "records/WholeFile.h"
#include "report/Render.h"
#include "ui/MessageBox.h"
#include "ui/World.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {

Output *current = nullptr;

PrinterOutput &realOutput()
{
    static PrinterOutput real;
    return real;
}

QString xml(const QString &text) { return text.toHtmlEscaped(); }

// Qt writes only the title and the creator into the document information;
// the XMP metadata carries the subject and the author as well.
QByteArray xmpMetadata(const Document &document)
{
    const QString title = xml(document.name());
    const QString author = xml(kPdfAuthor);
    const QString packet =
        QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                       "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                       " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>"
                       "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
                       "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:description>"
                       "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
                       "<xmp:CreatorTool>%2</xmp:CreatorTool>"
                       "<pdf:Producer>%2</pdf:Producer>"
                       "</rdf:Description></rdf:RDF></x:xmpmeta>"
                       "<?xpacket end='w'?>")
            .arg(title, author);
    return packet.toUtf8();
}

void prepare(QPrinter &printer, const Document &document)
{
    setUpDevice(printer, document);
    printer.setDocName(document.name());
    printer.setCreator(kPdfAuthor);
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
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgAnteprima"));
    dialog.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    bool failed = false;
    // Called for the preview's own pages and again when the user prints from it.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (!paintDocument(document, *target))
            failed = true;
    });
    ui::showModal(&dialog);
    return failed ? Result::Failed : Result::Done;
}

Result PrinterOutput::print(const Document &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgStampa"));
    dialog.setWindowTitle(QStringLiteral(" Stampa"));
    if (ui::showModal(&dialog) != QDialog::Accepted)
        return Result::Cancelled;
    return paintDocument(document, printer) ? Result::Done : Result::Failed;
}

Result PrinterOutput::savePdf(const Document &document, const QString &path)
{
    // The whole PDF is made in memory first, then replaces the file in one
    // step: a failure leaves an existing file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(document.name());
        writer.setCreator(kPdfAuthor);
        writer.setDocumentXmpMetadata(xmpMetadata(document));
        setUpDevice(writer, document);
        if (!paintDocument(document, writer))
            return Result::Failed;
    }
    if (buffer.data().isEmpty())
        return Result::Failed;
    try {
        records::writeWholeFile(path, buffer.data());
    } catch (const records::FileError &) {
        return Result::Failed;
    }
    return Result::Done;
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
    const Result result = output().print(document, parent);
    if (result == Result::Failed)
        ui::error(kPrintError, parent);
    return result == Result::Done;
}

bool savePdf(const Document &document, const QString &path, QWidget *parent)
{
    if (output().savePdf(document, path) == Result::Failed) {
        ui::error(kPdfError, parent);
        return false;
    }
    return true;
}

} // namespace report
