// The PDF of a printout and its document properties.

#include "report/Pdf.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <numeric>

namespace report {

namespace {

QString xml(const QString &text) { return text.toHtmlEscaped(); }

// A PDF text string in UTF-16 with its byte order mark, written in hex, so
// that any letter and any bracket stays as it is.
QByteArray pdfText(const QString &text)
{
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// The last match of `pattern` in `text`, or an invalid match.
QRegularExpressionMatch lastMatch(const QRegularExpression &pattern, const QString &text)
{
    QRegularExpressionMatch last;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        last = it.next();
    return last;
}

} // namespace

QByteArray xmpMetadata(const QString &title)
{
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
            .arg(xml(title), xml(kPdfAuthor));
    return packet.toUtf8();
}

QByteArray withDocumentInfo(const QByteArray &pdf, const QString &title)
{
    // The trailer stands at the end; the structure of a PDF is ASCII, which
    // Latin-1 reads one byte to one letter.
    const QString tail = QString::fromLatin1(pdf.right(4096));
    static const QRegularExpression trailerPattern(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s+(\\d+)\\s+%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch trailer = lastMatch(trailerPattern, tail);
    if (!trailer.hasMatch())
        return pdf;
    const QString entries = trailer.captured(1);
    static const QRegularExpression sizePattern(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootPattern(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression idPattern(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])"));
    static const QRegularExpression infoPattern(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"));
    const QRegularExpressionMatch size = sizePattern.match(entries);
    const QRegularExpressionMatch root = rootPattern.match(entries);
    if (!size.hasMatch() || !root.hasMatch())
        return pdf;

    // The creation date Qt wrote into its own information dictionary.
    QByteArray created;
    if (const QRegularExpressionMatch info = infoPattern.match(entries); info.hasMatch()) {
        const QByteArray header = '\n' + info.captured(1).toLatin1() + ' ' + info.captured(2).toLatin1() + " obj";
        const qsizetype start = pdf.indexOf(header);
        const qsizetype end = start < 0 ? -1 : pdf.indexOf("endobj", start);
        static const QRegularExpression datePattern(QStringLiteral("/CreationDate\\s*(\\([^)]*\\))"));
        const QString dictionary = end < 0 ? QString() : QString::fromLatin1(pdf.mid(start, end - start));
        if (const QRegularExpressionMatch date = datePattern.match(dictionary); date.hasMatch())
            created = date.captured(1).toLatin1();
    }

    const QByteArray number = size.captured(1).toLatin1();
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qsizetype objectAt = pdf.size() + update.size();
    update += number + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Subject " + pdfText(title) + "\n/Author "
              + pdfText(kPdfAuthor) + "\n/Creator " + pdfText(kPdfAuthor) + "\n/Producer " + pdfText(kPdfAuthor) + "\n";
    if (!created.isEmpty())
        update += "/CreationDate " + created + "\n";
    update += ">>\nendobj\n";
    const qsizetype xrefAt = pdf.size() + update.size();
    update += "xref\n" + number + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(number.toLongLong() + 1) + "\n/Root "
              + root.captured(1).toLatin1() + "\n/Info " + number + " 0 R\n";
    if (const QRegularExpressionMatch id = idPattern.match(entries); id.hasMatch())
        update += "/ID " + id.captured(1).toLatin1() + "\n";
    update +=
        "/Prev " + trailer.captured(2).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf + update;
}

QByteArray pdfBytes(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
                    Ink ink)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(document.name());
        writer.setCreator(kPdfAuthor);
        writer.setDocumentXmpMetadata(xmpMetadata(document.name()));
        setUpDevice(writer, document);
        if (!paintPages(document, pages, sequence, writer, ink))
            return {};
    }
    if (buffer.data().isEmpty())
        return {};
    return withDocumentInfo(buffer.data(), document.name());
}

QByteArray pdfBytes(const Document &document)
{
    const std::vector<Page> pages = document.pages();
    std::vector<size_t> every(pages.size());
    std::iota(every.begin(), every.end(), size_t(0));
    return pdfBytes(document, pages, every);
}

} // namespace report
