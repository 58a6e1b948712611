// The PDF of a printout and its document properties, and a small reader of
// the PDF that Qt writes: its last trailer, its one cross-reference table and
// its one page tree, just what an incremental update needs to repeat pages by
// reference and to add the document information. It reads Qt's layout only
// and gives up on anything else (an empty result, or the PDF left as it is);
// no offset, count or number it reads is trusted before it is checked
// against the file (the fuzz harness fuzz_pdf_pages holds that).

#include "report/Pdf.h"

#include "report/PrintChoice.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <unordered_map>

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

namespace {

// The last trailer of a PDF: what an update after it repeats, and where the
// cross-reference table it closes begins.
struct Trailer {
    qint64 size = 0;    // objects are numbered below this
    QByteArray root;    // "3 0 R"
    QByteArray info;    // "1 0 R", or empty
    QByteArray id;      // "[<...><...>]", or empty
    qint64 xrefAt = -1; // -1: no trailer could be read
};

Trailer readTrailer(const QByteArray &pdf)
{
    // The last trailer stands at the end; the structure of a PDF is ASCII,
    // which Latin-1 reads one byte to one letter.
    const QByteArray end = pdf.right(4096);
    const QString tail = QString::fromLatin1(end.mid(std::max<qsizetype>(0, end.lastIndexOf("trailer"))));
    static const QRegularExpression trailerPattern(
        QStringLiteral("^trailer\\s*<<(.*)>>\\s*startxref\\s+(\\d+)\\s+%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch trailer = trailerPattern.match(tail);
    if (!trailer.hasMatch())
        return {};
    const QString entries = trailer.captured(1);
    static const QRegularExpression sizePattern(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootPattern(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression idPattern(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])"));
    static const QRegularExpression infoPattern(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
    const QRegularExpressionMatch size = sizePattern.match(entries);
    const QRegularExpressionMatch root = rootPattern.match(entries);
    if (!size.hasMatch() || !root.hasMatch())
        return {};
    Trailer read;
    read.size = size.captured(1).toLongLong();
    read.root = root.captured(1).toLatin1();
    read.info = infoPattern.match(entries).captured(1).toLatin1();
    read.id = idPattern.match(entries).captured(1).toLatin1();
    read.xrefAt = trailer.captured(2).toLongLong();
    return read;
}

QByteArray xrefEntry(qint64 offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; }

// The end of an incremental update: its cross-reference sections (each
// "first count" and its entries), starting at `xrefAt`, and a trailer that
// leads back to the previous one.
QByteArray updateEnd(const Trailer &previous, qint64 size, const QByteArray &info, const QByteArray &sections,
                     qint64 xrefAt)
{
    QByteArray end =
        "xref\n" + sections + "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + previous.root + "\n";
    if (!info.isEmpty())
        end += "/Info " + info + "\n";
    if (!previous.id.isEmpty())
        end += "/ID " + previous.id + "\n";
    return end + "/Prev " + QByteArray::number(previous.xrefAt) + "\n>>\nstartxref\n" + QByteArray::number(xrefAt)
           + "\n%%EOF\n";
}

// Reads the numbers of a cross-reference table, skipping white space.
class Numbers {
public:
    Numbers(const QByteArray &text, qint64 at) : m_text(text), m_at(at) {}
    void skipSpace()
    {
        while (m_at < m_text.size() && QByteArrayView(" \t\r\n").contains(m_text[m_at]))
            ++m_at;
    }
    bool startsWith(const char *word)
    {
        skipSpace();
        return QByteArrayView(m_text).sliced(m_at).startsWith(word);
    }
    void skip(qsizetype bytes) { m_at += bytes; }
    // A whole number of at most 15 digits, or -1.
    qint64 number()
    {
        skipSpace();
        qint64 value = -1;
        for (int digits = 0; m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9'; ++m_at, ++digits) {
            if (digits == 15)
                return -1;
            value = std::max<qint64>(value, 0) * 10 + (m_text[m_at] - '0');
        }
        return value;
    }
    char letter()
    {
        skipSpace();
        return m_at < m_text.size() ? m_text[m_at++] : '\0';
    }

private:
    const QByteArray &m_text;
    qint64 m_at;
};

// Where each object in use starts, by its number (-1 for none), as the one
// cross-reference table of a PDF written by Qt gives it; empty when the table
// cannot be read.
std::vector<qint64> objectOffsets(const QByteArray &pdf, const Trailer &trailer)
{
    if (trailer.xrefAt <= 0 || trailer.xrefAt >= pdf.size() || trailer.size <= 0 || trailer.size > pdf.size())
        return {};
    std::vector<qint64> offsets(size_t(trailer.size), -1);
    Numbers table(pdf, trailer.xrefAt);
    if (!table.startsWith("xref"))
        return {};
    table.skip(4);
    while (!table.startsWith("trailer")) {
        const qint64 first = table.number();
        const qint64 count = table.number();
        if (first < 0 || count < 0 || first + count > trailer.size)
            return {};
        for (qint64 n = first; n < first + count; ++n) {
            const qint64 offset = table.number();
            const qint64 generation = table.number();
            const char kind = table.letter();
            if (offset < 0 || generation < 0 || (kind != 'n' && kind != 'f') || offset >= pdf.size())
                return {};
            if (kind == 'n')
                offsets[size_t(n)] = offset;
        }
    }
    return offsets;
}

// The text of object `number` between "obj" and "endobj", or an empty string.
QString objectText(const QByteArray &pdf, const std::vector<qint64> &offsets, qint64 number)
{
    if (number < 0 || number >= qint64(offsets.size()) || offsets[size_t(number)] < 0)
        return {};
    const qint64 at = offsets[size_t(number)];
    const QByteArray header = QByteArray::number(number) + " 0 obj";
    if (!QByteArrayView(pdf).sliced(at).startsWith(header))
        return {};
    const qint64 end = pdf.indexOf("endobj", at);
    return end < 0 ? QString() : QString::fromLatin1(pdf.mid(at + header.size(), end - at - header.size()));
}

// The object number of a reference "n 0 R", or -1.
qint64 referenced(const QString &reference)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s+0\\s+R\\s*$"));
    const QRegularExpressionMatch m = pattern.match(reference);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// A page of Qt's PDF as a copy of it needs it.
struct PageObject {
    QByteArray reference; // "7 0 R"
    QByteArray contents;  // "10 0 R"
    QByteArray resources; // "12 0 R"
    QByteArray mediaBox;  // "[0 0 595.000000 842.000000]"
};

// The page tree of Qt's PDF: its one /Pages object, whose kids are every page.
struct PageTree {
    qint64 number = -1;
    std::vector<PageObject> pages;
};

PageTree readPageTree(const QByteArray &pdf, const std::vector<qint64> &offsets, const Trailer &trailer)
{
    static const QRegularExpression pagesPattern(QStringLiteral("/Pages\\s+(\\d+\\s+0\\s+R)"));
    static const QRegularExpression kidsPattern(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression kidPattern(QStringLiteral("\\d+\\s+0\\s+R"));
    static const QRegularExpression countPattern(QStringLiteral("/Count\\s+(\\d+)"));
    static const QRegularExpression pagePattern(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    static const QRegularExpression contentsPattern(QStringLiteral("/Contents\\s+(\\d+\\s+0\\s+R)"));
    static const QRegularExpression resourcesPattern(QStringLiteral("/Resources\\s+(\\d+\\s+0\\s+R)"));
    static const QRegularExpression mediaBoxPattern(QStringLiteral("/MediaBox\\s*(\\[[^\\]]*\\])"));

    const QString catalog = objectText(pdf, offsets, referenced(QString::fromLatin1(trailer.root)));
    PageTree tree;
    tree.number = referenced(pagesPattern.match(catalog).captured(1));
    const QString root = objectText(pdf, offsets, tree.number);
    const QRegularExpressionMatch kids = kidsPattern.match(root);
    if (!kids.hasMatch())
        return {};
    for (auto it = kidPattern.globalMatch(kids.captured(1)); it.hasNext();) {
        const QString reference = it.next().captured();
        const QString page = objectText(pdf, offsets, referenced(reference));
        const QRegularExpressionMatch contents = contentsPattern.match(page);
        const QRegularExpressionMatch resources = resourcesPattern.match(page);
        const QRegularExpressionMatch mediaBox = mediaBoxPattern.match(page);
        if (!pagePattern.match(page).hasMatch() || !contents.hasMatch() || !resources.hasMatch()
            || !mediaBox.hasMatch())
            return {};
        tree.pages.push_back({reference.simplified().toLatin1(), contents.captured(1).toLatin1(),
                              resources.captured(1).toLatin1(), mediaBox.captured(1).toLatin1()});
    }
    if (tree.pages.empty() || countPattern.match(root).captured(1).toLongLong() != qint64(tree.pages.size()))
        return {};
    return tree;
}

} // namespace

QByteArray withDocumentInfo(const QByteArray &pdf, const QString &title)
{
    const Trailer trailer = readTrailer(pdf);
    if (trailer.xrefAt < 0)
        return pdf;

    // The creation date Qt wrote into its own information dictionary.
    QByteArray created;
    if (const qint64 info = referenced(QString::fromLatin1(trailer.info)); info >= 0) {
        const QByteArray header = '\n' + QByteArray::number(info) + " 0 obj";
        const qsizetype start = pdf.indexOf(header);
        const qsizetype end = start < 0 ? -1 : pdf.indexOf("endobj", start);
        static const QRegularExpression datePattern(QStringLiteral("/CreationDate\\s*(\\([^)]*\\))"));
        const QString dictionary = end < 0 ? QString() : QString::fromLatin1(pdf.mid(start, end - start));
        if (const QRegularExpressionMatch date = datePattern.match(dictionary); date.hasMatch())
            created = date.captured(1).toLatin1();
    }

    const QByteArray number = QByteArray::number(trailer.size);
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qsizetype objectAt = pdf.size() + update.size();
    update += number + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Subject " + pdfText(title) + "\n/Author "
              + pdfText(kPdfAuthor) + "\n/Creator " + pdfText(kPdfAuthor) + "\n/Producer " + pdfText(kPdfAuthor) + "\n";
    if (!created.isEmpty())
        update += "/CreationDate " + created + "\n";
    update += ">>\nendobj\n";
    const qsizetype xrefAt = pdf.size() + update.size();
    update += updateEnd(trailer, trailer.size + 1, number + " 0 R", number + " 1\n" + xrefEntry(objectAt), xrefAt);
    return pdf + update;
}

QByteArray withPageOrder(const QByteArray &pdf, const std::vector<size_t> &order)
{
    const Trailer trailer = readTrailer(pdf);
    const std::vector<qint64> offsets = objectOffsets(pdf, trailer);
    if (offsets.empty())
        return {};
    const PageTree tree = readPageTree(pdf, offsets, trailer);
    if (tree.pages.empty())
        return {};

    // A page keeps its own object where it first comes; where it comes again,
    // and for a blank page, a new page object follows the last one. Each new
    // page has the paper of the page it repeats; a blank page that of the page
    // before it (the other side of its sheet), or of the first page.
    struct Added {
        size_t page;    // or kBlankPage
        size_t paperOf; // the page whose /MediaBox it takes
    };
    std::vector<bool> placed(tree.pages.size(), false);
    std::vector<Added> added; // the new objects, in number order
    QByteArray kids;
    size_t previous = 0;
    for (const size_t page : order) {
        if (page != kBlankPage && page >= tree.pages.size())
            return {};
        if (page != kBlankPage)
            previous = page;
        if (page != kBlankPage && !placed[page]) {
            placed[page] = true;
            kids += tree.pages[page].reference + ' ';
            continue;
        }
        kids += QByteArray::number(trailer.size + qint64(added.size())) + " 0 R ";
        added.push_back({page, previous});
    }

    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    update.reserve(update.size() + kids.size() + qsizetype(added.size()) * 100 + 1024);
    const QByteArray parent = QByteArray::number(tree.number) + " 0 R";
    // The tree gives the first page's paper to every new page on the same
    // paper (most documents have one); a new page on other paper names its own.
    const QByteArray &paper = tree.pages.front().mediaBox;
    QByteArray sections = QByteArray::number(tree.number) + " 1\n" + xrefEntry(pdf.size() + update.size());
    update += QByteArray::number(tree.number) + " 0 obj\n<<\n/Type /Pages\n/Kids [" + kids + "]\n/Count "
              + QByteArray::number(qint64(order.size())) + "\n/MediaBox " + paper + "\n>>\nendobj\n";
    if (!added.empty())
        sections += QByteArray::number(trailer.size) + ' ' + QByteArray::number(qint64(added.size())) + '\n';
    for (size_t i = 0; i < added.size(); ++i) {
        sections += xrefEntry(pdf.size() + update.size());
        update += QByteArray::number(trailer.size + qint64(i)) + " 0 obj\n<</Type /Page /Parent " + parent;
        if (const QByteArray &own = tree.pages[added[i].paperOf].mediaBox; own != paper)
            update += " /MediaBox " + own;
        if (added[i].page == kBlankPage)
            update += " /Resources <<>>";
        else
            update += " /Contents " + tree.pages[added[i].page].contents + " /Resources "
                      + tree.pages[added[i].page].resources;
        update += ">>\nendobj\n";
    }
    const qint64 xrefAt = pdf.size() + update.size();
    update += updateEnd(trailer, trailer.size + qint64(added.size()), trailer.info, sections, xrefAt);
    return pdf + update;
}

namespace {

// The pages of `sequence` drawn by Qt's PDF writer, one after the other.
QByteArray drawnPdf(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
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
    return buffer.data();
}

} // namespace

QByteArray pdfBytes(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
                    Ink ink, PageOrdering ordering)
{
    // Each page is drawn once, in the order it first comes; the job repeats
    // it by reference wherever it comes again (copies), and leaves sides blank
    // without drawing them.
    std::vector<size_t> drawn;
    std::vector<size_t> order;
    order.reserve(sequence.size());
    std::unordered_map<size_t, size_t> position;
    for (const size_t page : sequence) {
        if (page == kBlankPage) {
            order.push_back(kBlankPage);
            continue;
        }
        const auto [at, first] = position.try_emplace(page, drawn.size());
        if (first)
            drawn.push_back(page);
        order.push_back(at->second);
    }
    if (drawn.empty())
        drawn = sequence;
    QByteArray pdf = drawnPdf(document, pages, drawn, ink);
    if (pdf.isEmpty())
        return {};
    if (drawn != sequence) {
        pdf = ordering(pdf, order);
        if (pdf.isEmpty()) // not laid out as expected: every page drawn where it comes
            pdf = drawnPdf(document, pages, sequence, ink);
        if (pdf.isEmpty())
            return {};
    }
    return withDocumentInfo(pdf, document.name());
}

QByteArray pdfBytes(const Document &document)
{
    const std::vector<Page> pages = document.pages();
    std::vector<size_t> every(pages.size());
    std::iota(every.begin(), every.end(), size_t(0));
    return pdfBytes(document, pages, every);
}

} // namespace report
