// The spreadsheet export's document for arbitrary texts: worksheet name,
// headers and their widths, rows of any length. No markup escapes a text:
// read back as markup, the document is the head, one header row and one row
// per entry, each with a cell per column and every data cell marked as text;
// a text holds no "<" or ">" and an "&" only as a reference; no control
// character reaches the document but those its fixed markup holds; and each
// text reads back, references resolved, as the worksheet name and headers
// given and as the cells given, trimmed of blanks and control characters
// (missing cells empty, extra ones dropped), every control character inside
// a blank.

#include "FuzzSupport.h"

#include "core/SpreadsheetDocument.h"
#include "records/Cp1252.h"
#include "records/Text.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kNameStart = "<x:Name>";
constexpr std::string_view kNameEnd = "</x:Name>";
constexpr std::string_view kTableStart = "<table x:str>";
constexpr std::string_view kHeaderStart = "<td style=\"text-align: left; font-weight: bold;\" width=";
constexpr std::string_view kCellStart = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";

// The document read from the front, piece by piece.
class Markup {
public:
    explicit Markup(const QByteArray &doc) : m_doc(doc) {}

    bool atEnd() const { return m_pos == m_doc.size(); }
    // The literal, consumed; false (nothing consumed) when it is not next.
    bool take(std::string_view literal)
    {
        if (!QByteArrayView(m_doc).sliced(m_pos).startsWith(QByteArrayView(literal.data(), qsizetype(literal.size()))))
            return false;
        m_pos += qsizetype(literal.size());
        return true;
    }
    // Everything up to the next "<": a text between tags.
    QByteArray text()
    {
        qsizetype end = m_doc.indexOf('<', m_pos);
        if (end < 0)
            end = m_doc.size();
        const QByteArray t = m_doc.mid(m_pos, end - m_pos);
        m_pos = end;
        return t;
    }
    // Everything from here to the end of the next `literal`, left unconsumed.
    QByteArray upTo(std::string_view literal) const
    {
        const qsizetype at = m_doc.indexOf(QByteArrayView(literal.data(), qsizetype(literal.size())), m_pos);
        return at < 0 ? QByteArray() : m_doc.mid(m_pos, at + qsizetype(literal.size()) - m_pos);
    }

private:
    const QByteArray &m_doc;
    qsizetype m_pos = 0;
};

// A text of the document read back: Windows-1252 with the references of
// "&", "<", ">" and of what the code page lacks ("&#N;") resolved. Nothing
// when it holds "<", ">" or an "&" that starts no reference.
std::optional<QString> readBack(const QByteArray &bytes)
{
    QString t;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes.at(i);
        if (b == '<' || b == '>')
            return std::nullopt;
        if (b != '&') {
            t += records::fromCp1252(QByteArrayView(&b, 1));
            continue;
        }
        const qsizetype semicolon = bytes.indexOf(';', i);
        if (semicolon < 0)
            return std::nullopt;
        const QByteArray name = bytes.mid(i + 1, semicolon - i - 1);
        i = semicolon;
        if (name == "amp") {
            t += QLatin1Char('&');
        } else if (name == "lt") {
            t += QLatin1Char('<');
        } else if (name == "gt") {
            t += QLatin1Char('>');
        } else if (name.startsWith('#') && name.size() > 1) {
            quint32 code = 0;
            const auto [end, error] = std::from_chars(name.constData() + 1, name.constData() + name.size(), code);
            if (error != std::errc() || end != name.constData() + name.size() || code > 0x10FFFF)
                return std::nullopt;
            // A reference stands for one character the code page lacks (a lone
            // surrogate too): one code unit, or a pair.
            if (code > 0xFFFF) {
                t += QChar(QChar::highSurrogate(code));
                t += QChar(QChar::lowSurrogate(code));
            } else {
                FUZZ_REQUIRE(records::cp1252Byte(char16_t(code)) < 0);
                t += QChar(char16_t(code));
            }
        } else {
            return std::nullopt;
        }
    }
    return t;
}

void requireText(Markup &m, const QString &expected)
{
    const std::optional<QString> text = readBack(m.text());
    FUZZ_REQUIRE(text.has_value());
    FUZZ_REQUIRE(*text == expected);
}

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// A text as the document shows it: each control character a blank.
QString blanked(QString text)
{
    for (QChar &c : text) {
        if (isControl(c))
            c = QLatin1Char(' ');
    }
    return text;
}

struct Export {
    ExportLayout layout;
    QVector<QStringList> rows;
};

Export exportOf(const std::uint8_t *data, std::size_t size)
{
    fuzz::Reader in(data, size);
    Export e;
    e.layout.fileName = QStringLiteral("Prova.xls");
    const int columns = in.next() % 5;
    e.layout.worksheet = in.text(24);
    for (int c = 0; c < columns; ++c) {
        const int width = qint16(in.next16());
        e.layout.columns.append({in.text(24), width});
    }
    for (int r = in.next() % 8; r > 0; --r) {
        QStringList row;
        for (int c = in.next() % (columns + 2); c > 0; --c) // short rows, and rows with cells to spare
            row << in.text(24);
        e.rows << row;
    }
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The fixed markup around the worksheet name, from a document with no texts.
    static const QByteArray plain = spreadsheetDocument({}, {});
    static const QByteArray head = Markup(plain).upTo(kNameStart);
    static const QByteArray afterName = [] {
        Markup m(plain);
        (void)m.take(std::string_view(head.constData(), std::size_t(head.size())));
        return m.upTo(kTableStart);
    }();
    FUZZ_REQUIRE(!head.isEmpty() && afterName.startsWith(kNameEnd.data()));
    static const QByteArray markupControls = [] {
        QByteArray found;
        for (const char b : plain) {
            if (isControl(QLatin1Char(b)) && !found.contains(b))
                found += b;
        }
        return found;
    }();

    const Export e = exportOf(data, size);
    const QByteArray doc = spreadsheetDocument(e.layout, e.rows);
    for (const char b : doc)
        FUZZ_REQUIRE(!isControl(QLatin1Char(b)) || markupControls.contains(b));
    Markup m(doc);
    const auto view = [](const QByteArray &b) { return std::string_view(b.constData(), std::size_t(b.size())); };

    FUZZ_REQUIRE(m.take(view(head)));
    requireText(m, blanked(e.layout.worksheet));
    FUZZ_REQUIRE(m.take(view(afterName)));

    FUZZ_REQUIRE(m.take("<tr>"));
    for (const ExportColumn &c : e.layout.columns) {
        FUZZ_REQUIRE(m.take(kHeaderStart));
        const QByteArray widthAndText = m.text();
        const qsizetype close = widthAndText.indexOf('>');
        FUZZ_REQUIRE(close > 0 && widthAndText.left(close) == QByteArray::number(c.width));
        const std::optional<QString> header = readBack(widthAndText.mid(close + 1));
        FUZZ_REQUIRE(header.has_value() && *header == blanked(c.header));
        FUZZ_REQUIRE(m.take("</td>"));
    }
    FUZZ_REQUIRE(m.take("</tr>"));

    for (const QStringList &row : e.rows) {
        FUZZ_REQUIRE(m.take("<tr>"));
        for (qsizetype i = 0; i < e.layout.columns.size(); ++i) {
            FUZZ_REQUIRE(m.take(kCellStart));
            requireText(m, i < row.size() ? records::trimText(blanked(row.at(i))) : QString());
            FUZZ_REQUIRE(m.take("</td>"));
        }
        FUZZ_REQUIRE(m.take("</tr>"));
    }
    FUZZ_REQUIRE(m.take("</table></body></html>"));
    FUZZ_REQUIRE(m.atEnd());
    return 0;
}
