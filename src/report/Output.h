#pragma once
// The printing seam: preview, print and PDF of a filled document go through
// one replaceable output, so tests see every request instead of a printer.
// The program uses the real output on Qt Print Support; tests install a fake
// (tests/support/FakePrinting.h). Windows call the three functions at the
// bottom, which also tell the user about a failure.

#include "report/Document.h"

#include <QString>

class QWidget;

namespace report {

enum class Result {
    Done,      // shown, printed or written
    Cancelled, // the user gave up in the print dialog, or chose none of the pages (told so): nothing printed
    Failed,    // the platform or the print system refused: nothing printed or written
};

class Output {
public:
    virtual ~Output() = default;
    // The document in a modal preview window, from which the user may print.
    virtual Result preview(const Document &document, QWidget *parent) = 0;
    // The print dialog, then the document on the chosen printer.
    virtual Result print(const Document &document, QWidget *parent) = 0;
    // The document as a PDF file at `path`, replacing it whole or leaving it as it was.
    virtual Result savePdf(const Document &document, const QString &path) = 0;
};

// The output in force: the real one unless a test installed another.
Output &output();
// Installs an output (not owned); returns the previous one. nullptr restores the real one.
Output *setOutput(Output *replacement);

// The real output. The preview is Qt's preview window, opened at 100 %; its
// print button takes the print path below. Printing fails at once, with no
// dialog, when the print system has no queue to print on, cannot be reached
// or does not answer in time. Otherwise it shows Qt's print dialog (through
// ui::showModal; its "Pagine" field read by the program), renders the chosen
// pages in the chosen order and copies (report/PrintChoice.h) to a PDF that
// draws each page once (report/Pdf.h) and writes it to the file chosen in
// the dialog or hands it to the print system (report/PrintSystem.h), whose
// own answer decides between Done and Failed. The PDF file is written whole
// (records/WholeFile.h). Every PDF carries the document's name as title and
// subject and "Velmora 2.0" as author and creator. The wait cursor shows
// while a printout is prepared and sent, and while the print system is asked.
// A print server that stops answering fails the print (or the preview) within
// seconds of the click, whether it falls silent before the dialog, during
// Qt's own questions when the dialog is accepted, or during the job, which is
// then cancelled where the server can be reached (report/PrintSystem.h).
class PrinterOutput : public Output {
public:
    Result preview(const Document &document, QWidget *parent) override;
    Result print(const Document &document, QWidget *parent) override;
    Result savePdf(const Document &document, const QString &path) override;
};

// What the user reads when an output fails.
inline const QString kPreviewError =
    QStringLiteral("Attenzione: il sistema non permette di mostrare l'anteprima di stampa.\r\n\r\n"
                   "Accertarsi che una stampante sia installata e disponibile.");
inline const QString kPrintError =
    QStringLiteral("Attenzione: il sistema non permette di stampare il documento.\r\n\r\n"
                   "Accertarsi che la stampante sia accesa, collegata e disponibile.");
// The pages chosen in the print dialog (odd or even ones of a range) are none
// of the document's: nothing printed.
inline const QString kNoPageChosen =
    QStringLiteral("Attenzione: nessuna delle pagine scelte è presente nel documento.");
// The "Pagine" field of the print dialog holds no list of pages: the dialog stays open.
inline const QString kBadPageList =
    QStringLiteral("Attenzione: l'elenco delle pagine non è valido.\r\n\r\n"
                   "Indicare le pagine separate da virgole e gli intervalli con il trattino, ad esempio 1,3-5.");
// The "Pagine" field lists a page the document does not have: the dialog stays open.
QString pagesBeyondEnd(int pageCount);
inline const QString kPdfError =
    QStringLiteral("Attenzione: il sistema non permette di salvare il documento in formato PDF.\r\n\r\n"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma "
                   "e che il file PDF non sia già aperto.");

// The calls of the windows. Each returns true when the output was done; on a
// failure it first shows the matching error box above (ui::error), so the
// caller only has to stop; a cancelled print dialog returns false silently.
// A PDF file whose name is a symbolic link is not written: its own box says so.
bool preview(const Document &document, QWidget *parent = nullptr);
bool print(const Document &document, QWidget *parent = nullptr);
bool savePdf(const Document &document, const QString &path, QWidget *parent = nullptr);

} // namespace report
