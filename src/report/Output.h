#pragma once
// The printing seam: preview, print and PDF of a filled document go through
// one replaceable output, so tests see every request instead of a printer.
// The program uses the real output on Qt Print Support; tests install a fake
// (tests/support/FakePrinting.h). Windows call the three functions at the
// bottom, which also tell the user about a failure.

#include "report/Document.h"
#include "report/PrintChoice.h" // the page choice's messages

#include <QString>

class QWidget;

namespace report {

enum class Result {
    Done,        // shown, printed or written
    Cancelled,   // the user gave up in the print dialog, chose none of the pages or cancelled the job, or
                 // the print server could not be reached as it asks (told so): nothing printed
    Failed,      // the platform or the print system refused: nothing printed or written
    Unconfirmed, // the document reached the print system, whose answer did not come: it may be printing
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

// The real output. The preview is the program's own window around a preview
// widget, on a PDF printer made without asking the print system, opened at
// 100 %; its print button prints through the output in force (the print
// path below), and the window closes once the job is printed or handed over. Printing shows the program's own print dialog
// (report/PrinterDialog.h, through ui::showModal), renders the chosen pages
// in the chosen order and copies (report/PrintChoice.h) to a PDF that draws
// each page once (report/Pdf.h), and writes it whole to the file chosen in
// the dialog (records/WholeFile.h) or hands it to the print system as one
// job on a worker (report/PrintSystem.h, report/JobProgress.h), whose own
// answer decides the result. Every PDF carries the document's name as title
// and subject and "Velmora 2.0" as author and creator. The wait cursor shows
// while a printout is prepared and sent; nothing waits on the print system
// on the window's thread.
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
// The document reached the print system, but its answer did not come: the
// job may be printing.
inline const QString kPrintUnconfirmed =
    QStringLiteral("Attenzione: il documento è stato inviato al sistema di stampa, ma la sua risposta non è "
                   "arrivata.\r\n\r\n"
                   "Controllare la stampante prima di stampare di nuovo il documento.");
// The user cancelled the job, and the print system confirmed it.
inline const QString kPrintCancelled = QStringLiteral("La stampa del documento è stata annullata.");
// The user cancelled the job, and the print system refused: the job stays and prints.
// A print server that asks for an encrypted connection none could be made with (%1: the server).
inline const QString kEncryptionFailed =
    QStringLiteral("Attenzione: il server di stampa %1 richiede una connessione cifrata, ma non è stato possibile "
                   "stabilirla.\r\n\r\nRivolgersi all'amministratore del server di stampa.");
inline const QString kCancelRefused =
    QStringLiteral("Non è stato possibile annullare la stampa: il documento verrà stampato.");
inline const QString kPdfError =
    QStringLiteral("Attenzione: il sistema non permette di salvare il documento in formato PDF.\r\n\r\n"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma "
                   "e che il file PDF non sia già aperto.");

// Tells the user what a print came to when it is not plain: a failure
// (kPrintError), or a document handed over without an answer (kPrintUnconfirmed).
void tellPrintResult(Result result, QWidget *parent);

// The calls of the windows. Each returns true when the output was done; on a
// failure it first shows the matching error box above (ui::error), so the
// caller only has to stop; a cancelled print dialog returns false silently.
// A print that went unconfirmed is told and returns false: the caller must
// not take it for printed. A PDF file whose name is a symbolic link is not
// written: its own box says so.
bool preview(const Document &document, QWidget *parent = nullptr);
bool print(const Document &document, QWidget *parent = nullptr);
// The same, with what the print came to.
Result printAndTell(const Document &document, QWidget *parent = nullptr);
bool savePdf(const Document &document, const QString &path, QWidget *parent = nullptr);

} // namespace report
