// Writes the user guide "Guida.pdf" from the program's own help texts, so the
// guide always says what the help windows say.

#include "records/Error.h"
#include "records/WholeFile.h"
#include "report/Pdf.h"
#include "ui/HelpTexts.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

// Appends one section to the guide's HTML: a second-level heading, then one paragraph per help
// text in the order given; an empty list leaves the heading alone.
void section(QString &html, const QString &title, const QStringList &paragraphs)
{
    // Title and texts are HTML-escaped, so a "<" or "&" in a help text shows as written instead of
    // being read as markup.
    html += QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>");
    for (const QString &p : paragraphs)
        html += QStringLiteral("<p>") + p.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

int main(int argc, char **argv)
{
    // QPdfWriter and QFont need a QGuiApplication to exist.
    QGuiApplication app(argc, argv);
    // Exactly one argument, the output path, is taken; anything else prints the usage and exits
    // with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guide PATH\n");
        return 2;
    }
    // The sections appear in the guide in the order of these calls.
    QString html = QStringLiteral("<h1>Velmora 2.0 - Guida all'utilizzo del software</h1>");
    section(html, QStringLiteral("Uno sguardo a Velmora 2.0."), help::avvio());
    section(html, QStringLiteral("Applicazione Descrizione Tavoli."), help::tavoli());
    section(html, QStringLiteral("Applicazioni Prenotazioni Pranzo e Cena."), help::menuPrenotazioni());
    section(html, QStringLiteral("Riepilogo prenotazioni giornaliere per pranzo."), help::expPranzi());
    section(html, QStringLiteral("Riepilogo prenotazioni giornaliere per cena."), help::expCene());
    section(html, QStringLiteral("Riepilogo Velmora."), help::expTavoli());
    section(html, QStringLiteral("Esportazione archivio Clienti abituali in Microsoft Excel."), help::expFornitori());
    section(html, QStringLiteral("Applicazione Personale Interno."), help::istruttori());
    section(html, QStringLiteral("Esportazione archivio personale interno in Microsoft Excel."), help::expIstruttori());

    const QString title = QStringLiteral("Velmora 2.0 - Guida all'utilizzo del software");
    // The PDF goes to memory first, so that report::withDocumentInfo can process its bytes before
    // they are written to the path.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Velmora 2.0"));
        pdf.setDocumentXmpMetadata(report::xmpMetadata(title));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // Layout is computed at 300 dots per inch on A4 pages.
        pdf.setResolution(300);
        QTextDocument document;
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPointSize(11);
        // No ligatures: "ffi" stays three letters, so a search for "sufficiente"
        // finds it and copied text reads as written.
        body.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(body);
        document.setHtml(html);
        document.print(&pdf);
    }
    // A file error is printed on standard error and gives exit status 1; success gives 0.
    try {
        records::writeWholeFile(QString::fromLocal8Bit(argv[1]), report::withDocumentInfo(buffer.data(), title));
    } catch (const records::FileError &e) {
        std::fprintf(stderr, "make_guide: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
