#include "core/SpreadsheetDocument.h"

#include "records/Cp1252.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// The document: markup and the cells' text written straight into one buffer.
// An export of thousands of rows holds hundreds of thousands of cells, so each
// cell is escaped and encoded in one pass over its characters, with no copy.
class DocumentBytes {
public:
    explicit DocumentBytes(qsizetype expected) : m_bytes(expected, Qt::Uninitialized) {}

    void markup(std::string_view s)
    {
        std::memcpy(room(qsizetype(s.size())), s.data(), s.size());
        m_size += qsizetype(s.size());
    }

    void number(int n)
    {
        char *out = room(16);
        m_size += std::to_chars(out, out + 16, n).ptr - out;
    }

    // The spreadsheet must show the text: HTML's reserved characters are
    // escaped, and what Windows-1252 cannot hold goes as a numeric reference.
    // A control character (an old record may hold NUL, ESC, a tab or a line
    // break) becomes a blank: the document may not hold it, and it stays one line.
    void text(QStringView t)
    {
        // "&#65535;" is the longest a code unit can become (a surrogate pair
        // is two units and at most "&#1114111;").
        char *const start = room(8 * t.size());
        char *out = start;
        const char16_t *s = t.utf16();
        const qsizetype n = t.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i];
            if ((c >= 0x20 && c < 0x7F && c != u'&' && c != u'<' && c != u'>') || (c >= 0xA0 && c <= 0xFF)) {
                *out++ = char(c); // the common case: a character that is its own byte
            } else if (c < 0x20 || c == 0x7F) {
                *out++ = ' ';
            } else if (c == u'&') {
                out = put(out, "&amp;");
            } else if (c == u'<') {
                out = put(out, "&lt;");
            } else if (c == u'>') {
                out = put(out, "&gt;");
            } else if (const int b = records::cp1252Byte(c); b >= 0) {
                *out++ = char(b);
            } else {
                // A surrogate pair is one character: one reference.
                char32_t code = c;
                if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                    code = QChar::surrogateToUcs4(c, s[++i]);
                out = put(out, "&#");
                out = std::to_chars(out, out + 8, quint32(code)).ptr;
                *out++ = ';';
            }
        }
        m_size += out - start;
    }

    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    template <std::size_t N>
    static char *put(char *out, const char (&s)[N])
    {
        std::memcpy(out, s, N - 1);
        return out + (N - 1);
    }

    // Where the next `n` bytes go.
    char *room(qsizetype n)
    {
        if (m_size + n > m_bytes.size())
            m_bytes.resize(qMax(2 * m_bytes.size(), m_size + n));
        return m_bytes.data() + m_size;
    }

    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// Blanks and control characters (DEL too) at either end are no part of a cell.
bool trimmedAway(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; }

// The cell without them, without a copy.
QStringView trimmedCell(QStringView t)
{
    while (!t.isEmpty() && trimmedAway(t.front()))
        t = t.sliced(1);
    while (!t.isEmpty() && trimmedAway(t.back()))
        t.chop(1);
    return t;
}

constexpr std::string_view kCellStart = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr std::string_view kCellEnd = "</td>";

// Enough for the whole document when no character needs more than one byte.
qsizetype expectedSize(const ExportLayout &layout, const QVector<QStringList> &rows)
{
    qsizetype size = 2048 + 64 * layout.columns.size() + layout.worksheet.size();
    for (const ExportColumn &c : layout.columns)
        size += c.header.size();
    const qsizetype cells = layout.columns.size();
    for (const QStringList &row : rows) {
        size += 9 + cells * qsizetype(kCellStart.size() + kCellEnd.size());
        for (qsizetype i = 0; i < qMin(cells, row.size()); ++i)
            size += row.at(i).size();
    }
    return size;
}

} // namespace

QByteArray spreadsheetDocument(const ExportLayout &layout, const QVector<QStringList> &rows)
{
    DocumentBytes d(expectedSize(layout, rows));
    d.markup("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
             "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
             "xmlns=\"http://www.w3.org/TR/REC-html40\">");
    d.markup("<head>");
    d.markup("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    d.markup("<!--[if gte mso 9]><xml>");
    d.markup("<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>");
    d.markup("<x:Name>");
    d.text(layout.worksheet);
    d.markup("</x:Name>");
    d.markup("<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
             "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>");
    d.markup("<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
             "<x:ProtectScenarios>False</x:ProtectScenarios>");
    d.markup("</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>");
    d.markup("</xml><![endif]-->");
    d.markup("</head><body><table x:str>");

    d.markup("<tr>");
    for (const ExportColumn &c : layout.columns) {
        d.markup("<td style=\"text-align: left; font-weight: bold;\" width=");
        d.number(c.width);
        d.markup(">");
        d.text(c.header);
        d.markup(kCellEnd);
    }
    d.markup("</tr>");

    // x:str alone keeps the text for one spreadsheet program; the other reads
    // "0331123456" as a number and "=1+1" as a formula unless the cell is
    // marked as text with sdnum.
    for (const QStringList &row : rows) {
        d.markup("<tr>");
        for (qsizetype i = 0; i < layout.columns.size(); ++i) {
            d.markup(kCellStart);
            if (i < row.size())
                d.text(trimmedCell(row.at(i)));
            d.markup(kCellEnd);
        }
        d.markup("</tr>");
    }
    d.markup("</table></body></html>");
    return d.take();
}
