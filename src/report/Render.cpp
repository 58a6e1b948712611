// The renderer of the printouts: fonts, formatting tags, and the painting of
// laid-out pages on printers, PDF writers and pictures.

#include "report/Render.h"

#include "report/PrintChoice.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>
#include <numeric>

namespace report {

namespace {

// Text is laid out in hundredths of a point, whatever the device: font
// sizes are whole numbers of these units, and line breaks do not depend on
// the device's resolution.
constexpr double kUnitsPerPoint = 100;
// 72 points to the inch and 25.4 mm to the inch make one millimetre about 283.46 units, so a 10 mm
// margin is about 2834.6 units.
constexpr double kUnitsPerMm = kUnitsPerPoint * 72 / 25.4;

// Every coordinate is scaled alike: {23, 3, 165, 9} mm starts at x ≈ 6519.7 units.
QRectF units(const QRectF &mm)
{
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm};
}

// Judged by the name in the design, not the installed family, so both "Courier New" and "DejaVu
// Sans Mono" count.
bool isMonospaced(const QString &family)
{
    return family.contains(QLatin1String("Courier"), Qt::CaseInsensitive)
           || family.contains(QLatin1String("Mono"), Qt::CaseInsensitive);
}

// A colour as the ink of the device puts it on paper.
QColor inked(const QColor &colour, Ink ink)
{
    // An invalid colour, meaning none was given, comes back unchanged.
    if (ink == Ink::Colour || !colour.isValid())
        return colour;
    // qGray weights red, green and blue 11:16:5 out of 32: pure red (255, 0, 0) becomes grey 87.
    // Alpha is kept.
    const int grey = qGray(colour.rgb());
    return QColor(grey, grey, grey, colour.alpha());
}

// A picture laid on the page's white: a picture with transparency would carry
// a soft mask into the PDF, and the print system then turns the whole page
// into one bitmap without text.
QImage onWhite(const QImage &picture, Ink ink)
{
    // Only an opaque picture in colour is passed on untouched.
    if (!picture.hasAlphaChannel() && ink == Ink::Colour)
        return picture;
    QImage opaque(picture.size(), QImage::Format_RGB32);
    // RGB32 has no alpha, and the white fill is what transparent pixels show through.
    opaque.fill(Qt::white);
    {
        // The painter must end before the image is converted or returned.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    return ink == Ink::Grey ? opaque.convertToFormat(QImage::Format_Grayscale8) : opaque;
}

QFont reportFont(const Font &look)
{
    QFont font(installedFamily(look.family));
    font.setStyleHint(isMonospaced(look.family) ? QFont::TypeWriter : QFont::SansSerif);
    // The size is set in layout units, so 10 pt becomes 1000; qMax keeps a zero or tiny size at
    // least 1, since a pixel size must be positive.
    font.setPixelSize(qMax(1, qRound(look.points * kUnitsPerPoint)));
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    // Advances as the font designs them, not as hinted for one resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The memo's text as one layout: runs become format ranges, line feeds forced breaks.
void fillLayout(QTextLayout &layout, const Item &memo, Ink ink)
{
    const MemoLook &look = memo.memo;
    // The memo's own style and colour, with empty text, are where the tags start.
    const TextRun base{{}, look.font.bold, look.font.italic, look.font.underline, look.colour};
    // Without tags the whole text, tags included, is one run in the memo's style.
    std::vector<TextRun> runs = look.tags ? readTags(memo.text, base) : std::vector<TextRun>{base};
    if (!look.tags)
        runs.front().text = memo.text;

    QString plain;
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun &run : runs) {
        QString text = run.text;
        // "\r\n" becomes one forced break, because a line separator breaks the line inside one
        // paragraph.
        text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontUnderline(run.underline);
        // A run with no colour of its own takes the memo's.
        format.setForeground(inked(run.colour.isValid() ? run.colour : look.colour, ink));
        // Each range starts where the text so far ends, so the ranges follow one another and cover
        // the whole text.
        formats.append({static_cast<int>(plain.size()), static_cast<int>(text.size()), format});
        plain += text;
    }
    layout.setText(plain);
    layout.setFont(reportFont(look.font));
    QTextOption option(Qt::AlignLeft);
    // With wrapping, a word wider than the box is split. Without it, each forced line stays whole
    // and is cut by the clip below.
    option.setWrapMode(look.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
}

void paintMemo(QPainter &painter, const Item &memo, Ink ink)
{
    const MemoLook &look = memo.memo;
    const QRectF box = units(memo.mm);
    // The fill is painted even when there is no text.
    if (look.fill.isValid())
        painter.fillRect(box, inked(look.fill, ink));
    if (memo.text.isEmpty())
        return;

    QTextLayout layout;
    fillLayout(layout, memo, ink);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(box.width());
    layout.endLayout();

    // With lineMm set, lines are evenly spaced: 5 mm gives about 1417.3 units per line; otherwise
    // each line keeps its font's height.
    const double pitch = look.lineMm * kUnitsPerMm;
    const auto heightOf = [&](const QTextLine &line) { return pitch > 0 ? pitch : line.height(); };
    double total = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        total += heightOf(layout.lineAt(i));
    double y = box.top();
    // For a 9 mm box, about 2551 units, holding two 1000-unit lines, y moves down by about 275.5.
    // qMax keeps text that overflows starting at the top.
    if (look.align & Qt::AlignVCenter)
        y += qMax(0.0, (box.height() - total) / 2);
    else if (look.align & Qt::AlignBottom)
        y += qMax(0.0, box.height() - total);

    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // The natural width of the text, not the line's set width, decides the spare room.
        const double spare = box.width() - line.naturalTextWidth();
        double x = box.left(); // a line too long for the memo is cut at its right edge
        if (spare > 0 && (look.align & Qt::AlignHCenter))
            x += spare / 2;
        else if (spare > 0 && (look.align & Qt::AlignRight))
            x += spare;
        line.setPosition(QPointF(x, y));
        y += heightOf(line);
    }
    painter.save();
    // The clip meets any clip already set; save and restore keep it from reaching the next items.
    painter.setClipRect(box, Qt::IntersectClip);
    // The lines already carry absolute positions, so they are drawn from the origin.
    layout.draw(&painter, QPointF(0, 0));
    painter.restore();
}

void paintItem(QPainter &painter, const Item &item, Ink ink)
{
    const QRectF box = units(item.mm);
    switch (item.kind) {
    case ItemKind::Memo:
        paintMemo(painter, item, ink);
        break;
    case ItemKind::Line:
        // The line runs corner to corner, so a box of height 0 gives a horizontal line. A flat cap
        // keeps it from reaching half its width past either end.
        painter.setPen(QPen(inked(item.line.colour, ink), item.line.widthMm * kUnitsPerMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    case ItemKind::Box:
        if (item.box.fill.isValid())
            painter.fillRect(box, inked(item.box.fill, ink));
        if (item.box.frame.isValid()) {
            painter.setPen(QPen(inked(item.box.frame, ink), item.box.frameMm * kUnitsPerMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        break;
    case ItemKind::Picture:
        if (!item.picture.isNull()) {
            // A 200×100 picture in a 17×13 mm box is drawn 17×8.5 mm, centred vertically in the
            // box.
            QSizeF size = QSizeF(item.picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), size);
            target.moveCenter(box.center());
            painter.drawImage(target, onWhite(item.picture, ink));
        }
        break;
    }
}

} // namespace

QString installedFamily(const QString &family)
{
    // Matching ignores case and surrounding spaces: " ARIAL " gives Liberation Sans, but an
    // unmatched name is returned untrimmed.
    const QString key = family.trimmed().toLower();
    if (key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("verdana") || key == QLatin1String("tahoma"))
        return QStringLiteral("DejaVu Sans");
    if (key == QLatin1String("courier new") || key == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    return family;
}

std::vector<TextRun> readTags(const QString &text, const TextRun &base)
{
    static const QRegularExpression styleTag(QStringLiteral("<(/?)([biu])>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only one of the three groups matches (double quotes, single quotes or bare), so joining them
    // gives the value.
    static const QRegularExpression fontTag(
        QStringLiteral("<font\\s+color\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fontEnd(QStringLiteral("</font\\s*>"), QRegularExpression::CaseInsensitiveOption);

    std::vector<TextRun> runs;
    // Counters rather than flags let tags nest: in "<b><b>x</b>y</b>", y is still bold.
    int bold = 0, italic = 0, underline = 0;
    std::vector<QColor> colours;
    const auto append = [&](const QString &piece) {
        TextRun style{{},
                      base.bold || bold > 0,
                      base.italic || italic > 0,
                      base.underline || underline > 0,
                      colours.empty() ? base.colour : colours.back()};
        // The last run's style is compared with its text cleared, so a piece in the same style
        // lengthens it.
        if (!runs.empty()) {
            TextRun last = runs.back();
            last.text.clear();
            if (last == style) {
                runs.back().text += piece;
                return;
            }
        }
        style.text = piece;
        runs.push_back(style);
    };
    const auto at = [&](const QRegularExpression &tag, qsizetype i) {
        // The tag must start exactly at i, not anywhere after it.
        return tag.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    };

    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('<')) {
            if (const auto m = at(styleTag, i); m.hasMatch()) {
                const int step = m.captured(1).isEmpty() ? 1 : -1;
                int &depth = [&]() -> int & {
                    const QChar which = m.captured(2).at(0).toLower();
                    return which == QLatin1Char('b') ? bold : which == QLatin1Char('i') ? italic : underline;
                }();
                // Clamping at 0 stops a stray closing tag from cancelling the next opening one.
                depth = qMax(0, depth + step);
                i += m.capturedLength();
                continue;
            }
            if (const auto m = at(fontTag, i); m.hasMatch()) {
                const QString name = m.captured(1) + m.captured(2) + m.captured(3);
                const QColor colour = QColor::fromString(name.trimmed());
                // An unreadable colour does not match here, so the tag is tested as a closing tag
                // and then kept as text.
                if (colour.isValid()) {
                    colours.push_back(colour);
                    i += m.capturedLength();
                    continue;
                }
            }
            if (const auto m = at(fontEnd, i); m.hasMatch()) {
                // A closing tag pops the innermost colour; one with nothing open is dropped
                // silently.
                if (!colours.empty())
                    colours.pop_back();
                i += m.capturedLength();
                continue;
            }
        }
        // The search starts after i, so a '<' that opens no tag is joined to the text after it:
        // "a<c" gives "a" and then "<c", which merge into one run.
        const qsizetype next = text.indexOf(QLatin1Char('<'), i + 1);
        const qsizetype end = next < 0 ? text.size() : next;
        append(text.mid(i, end - i));
        i = end;
    }
    // Empty text still gives one run in the memo's style, which fillLayout's front() relies on.
    if (runs.empty())
        append(QString());
    return runs;
}

void paintPage(QPainter &painter, const Document &document, const Page &page, double pixelsPerMm, Ink ink)
{
    // Save and restore keep the scale and offset from building up page after page.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // At 300 dpi this scale is about 11.81 / 283.46 ≈ 0.0417 device pixels per unit.
    painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
    // The offset is applied after the scale, so it is in units, and item positions count from the
    // margin.
    painter.translate(document.marginMm() * kUnitsPerMm, document.marginMm() * kUnitsPerMm);
    for (const Item &item : page.items)
        paintItem(painter, item, ink);
    painter.restore();
}

void setUpDevice(QPagedPaintDevice &device, const Document &document)
{
    // Only a QPrinter has this setting.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true); // the paper's corner is the origin, as on the page of the design
    const auto orientation =
        document.orientation() == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    // A4 with zero margins, so the device adds none to the document's own.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(), QPageLayout::Millimeter));
}

bool paintDocument(const Document &document, QPagedPaintDevice &device)
{
    const std::vector<Page> pages = document.pages();
    std::vector<size_t> every(pages.size());
    // The indices 0 to n−1 in order: every page once, in colour.
    std::iota(every.begin(), every.end(), size_t(0));
    return paintPages(document, pages, every, device, Ink::Colour);
}

bool paintPages(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
                QPagedPaintDevice &device, Ink ink)
{
    QPainter painter;
    // A device that cannot start paints nothing and gives false.
    if (!painter.begin(&device))
        return false;
    // A device at 1200 dpi gives about 47.24 pixels per millimetre.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    bool painted = true;
    // The loop stops at the first sheet that could not be started.
    for (size_t i = 0; i < sequence.size() && painted; ++i) {
        // begin() already opened the first sheet, so a new one comes only before each later page.
        if (i > 0)
            painted = device.newPage();
        // A blank entry still takes its sheet side, keeping the sides of later pages in place.
        if (painted && sequence[i] != kBlankPage)
            paintPage(painter, document, pages.at(sequence[i]), pixelsPerMm, ink);
    }
    // end() is called before the result is combined, so it runs even after a failure.
    painted = painter.end() && painted;
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        painted = painted && printer->printerState() != QPrinter::Error && printer->printerState() != QPrinter::Aborted;
    return painted;
}

} // namespace report
