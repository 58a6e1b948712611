// Writes the user guide "Guida.pdf" from the program's own help texts, so the
// guide always says what the help windows say.

#include "ui/HelpTexts.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

void section(QString &html, const QString &title, const QStringList &paragraphs)
{
    html += QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>");
    for (const QString &p : paragraphs)
        html += QStringLiteral("<p>") + p.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guide PATH\n");
        return 2;
    }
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

    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    pdf.setTitle(QStringLiteral("Velmora 2.0 - Guida all'utilizzo del software"));
    pdf.setCreator(QStringLiteral("Velmora 2.0"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    QTextDocument document;
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSize(11);
    document.setDefaultFont(body);
    document.setHtml(html);
    document.print(&pdf);
    return 0;
}
