// The printout document: filling by name, loud failures on unknown names,
// formatting tags, and the pages the renderer paints on a picture.

#include "report/Report.h"

#include "support/PageImage.h"
#include "support/VelmoraTest.h"

#include <QFontInfo>
#include <functional>
#include <stdexcept>

using namespace report;

namespace {

// Pages are rendered at this resolution and px converts at the same scale, so both must agree for
// a probe to land where it means to; at 96 dpi 10 mm is qRound(37.8) = 38 px.
constexpr double kDpi = 96;

// Pixel of a point given in millimetres from the paper's corner.
QPoint px(double xMm, double yMm) { return {qRound(xMm * kDpi / 25.4), qRound(yMm * kDpi / 25.4)}; }

// Dark pixels (text, lines) inside a box given in millimetres from the paper's corner.
int darkPixels(const QImage &image, const QRectF &mm)
{
    int count = 0;
    // The QRect built from two points has inclusive right() and bottom(), but the loops stop
    // before them, so the last row and column of the box are never counted.
    const QRect box(px(mm.left(), mm.top()), px(mm.right(), mm.bottom()));
    for (int y = box.top(); y < box.bottom(); ++y)
        for (int x = box.left(); x < box.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// Counts strongly red pixels only: pure red text passes, while the orange fill's green of 140
// keeps it out.
int reddishPixels(const QImage &image, const QRectF &mm)
{
    int count = 0;
    const QRect box(px(mm.left(), mm.top()), px(mm.right(), mm.bottom()));
    for (int y = box.top(); y < box.bottom(); ++y)
        for (int x = box.left(); x < box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    return count;
}

// A small card: margins 10 mm, so item positions are 10 mm off the paper's corner.
Document card()
{
    Document doc(QStringLiteral("Scheda informativa"));
    doc.addMemo(
        QStringLiteral("txtTitolo"), {23, 3, 165, 9}, QStringLiteral("Titolo Scheda"),
        {.font = {.points = 16}, .colour = Qt::white, .fill = QColor(0xFF, 0x8C, 0x00), .align = Qt::AlignCenter});
    doc.addLine(QStringLiteral("linSepara01"), {23, 16, 165, 0});
    // The value memo starts empty; each test fills it with setText before painting.
    doc.addMemo(QStringLiteral("txtCampo01"), {60, 24, 40, 6}, QString(), {.align = Qt::AlignVCenter});
    doc.addBox(QStringLiteral("shpRiquadro"), {1, 40, 50, 10}, {.fill = QColor(0x00, 0x80, 0x80)});
    // A 2:1 logo in a 17 × 13 mm box. The probe at 11, 9 mm is close to the box's centre at 11.5,
    // 9.5 mm, so it falls inside the picture.
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    doc.addPicture(QStringLiteral("imgLogo"), {3, 3, 17, 13}, logo);
    return doc;
}

TEST(ReportDocument, AnUnknownNameOrAWrongKindFailsLoudly)
{
    const std::vector<std::pair<const char *, std::function<void(Document &)>>> misuses{
        {"setText", [](Document &d) { d.setText(QStringLiteral("txtManca"), QStringLiteral("x")); }},
        {"setPicture", [](Document &d) { d.setPicture(QStringLiteral("imgManca"), QImage()); }},
        {"setHeight", [](Document &d) { d.setHeight(QStringLiteral("txtManca"), 4); }},
        {"text", [](Document &d) { (void)d.text(QStringLiteral("txtManca")); }},
        {"text on a line", [](Document &d) { d.setText(QStringLiteral("linSepara01"), QStringLiteral("x")); }},
        {"picture on a memo", [](Document &d) { d.setPicture(QStringLiteral("txtTitolo"), QImage()); }},
        {"a name twice",
         [](Document &d) {
             // txtTitolo already exists in the card, so adding it again is the duplicate case.
             d.addMemo(QStringLiteral("txtTitolo"), {0, 0, 1, 1});
         }},
    };
    for (const auto &[what, misuse] : misuses) {
        // Each misuse gets a fresh card, so a call that throws after changing the document cannot
        // affect the next case.
        Document doc = card();
        EXPECT_THROW(misuse(doc), std::logic_error) << what;
    }
}

TEST(ReportDocument, ItemsArePaintedWhereTheDesignPutsThem)
{
    Document doc = card();
    doc.setText(QStringLiteral("txtCampo01"), QStringLiteral("Rossi Mario"));
    const QImage page = pageImage(doc, 0, kDpi);
    // A4 portrait at 96 dpi is qRound(793.7) × qRound(1122.5) = 794 × 1123 px.
    ASSERT_EQ(page.size(), QSize(qRound(210 * kDpi / 25.4), qRound(297 * kDpi / 25.4)));

    // The title spans 33–198 × 13–22 mm on paper. The point 35, 14 lies on its fill, left of the
    // centred text.
    EXPECT_EQ(page.pixelColor(px(10 + 25, 10 + 4)), QColor(0xFF, 0x8C, 0x00));  // the title's fill, off its text
    EXPECT_EQ(page.pixelColor(px(10 + 10, 10 + 45)), QColor(0x00, 0x80, 0x80)); // the box
    EXPECT_EQ(page.pixelColor(px(10 + 11, 10 + 9)), QColor(Qt::blue));          // the picture, centred in its box
    EXPECT_GT(darkPixels(page, {10 + 60, 10 + 24, 40, 6}), 20);                 // the value's text
    // The line sits at 16 mm in the design, 26 mm on paper; the probe is a 1 mm strip around it.
    EXPECT_GT(darkPixels(page, {10 + 30, 10 + 15.5, 100, 1}), 50);              // the line
    // This box starts 1 mm below the value memo, which ends at 40 mm on paper. It lies right of
    // the teal box, which ends at 61 mm.
    EXPECT_EQ(darkPixels(page, {10 + 60, 10 + 31, 120, 8}), 0);                 // nothing beside or below
}

TEST(ReportDocument, AOneLineMemoIsCutAtItsEdge)
{
    Document doc = card();
    // Two hundred W's are far wider than the 40 mm memo, so any text past 110.5 mm or on a second
    // line would show.
    doc.setText(QStringLiteral("txtCampo01"), QString(200, QLatin1Char('W')));
    const QImage page = pageImage(doc, 0, kDpi);
    EXPECT_GT(darkPixels(page, {10 + 60, 10 + 24, 40, 6}), 100);
    EXPECT_EQ(darkPixels(page, {10 + 100.5, 10 + 22, 80, 10}), 0); // right of the memo's edge
    EXPECT_EQ(darkPixels(page, {10 + 60, 10 + 30.5, 40, 6}), 0);   // below it: no wrap
}

TEST(ReportDocument, AWrappingMemoBreaksAtWordsAndKeepsInsideItsBox)
{
    Document doc(QStringLiteral("Preventivo Menu"));
    doc.addMemo(QStringLiteral("txtPrimi"), {2, 146, 150, 15}, QString(), {.font = {.points = 9}, .wrap = true});
    // The repeated text is much longer than one 150 mm line, so it must wrap. The probes stop 0.3
    // and 0.5 mm beyond the box to leave room for antialiasing.
    doc.setText(QStringLiteral("txtPrimi"), QStringLiteral("Risotto ai funghi porcini ").repeated(20));
    const QImage page = pageImage(doc, 0, kDpi);
    EXPECT_GT(darkPixels(page, {12, 156 + 4, 150, 3}), 50);    // a second line
    EXPECT_EQ(darkPixels(page, {12, 156 + 15.3, 150, 20}), 0); // nothing past the memo's bottom
    EXPECT_EQ(darkPixels(page, {12 + 150.5, 156, 30, 15}), 0); // nor its right edge
}

TEST(ReportTags, TagsBecomeStyledRunsAndAnythingElseStaysText)
{
    // Tags applied to the plain base run produce each run's bold, italic, underline and colour.
    const TextRun base{{}, false, false, false, Qt::black};
    const auto run = [&](const char *text, bool b = false, bool i = false, bool u = false, QColor colour = Qt::black) {
        return TextRun{QString::fromUtf8(text), b, i, u, colour};
    };
    // Unknown tags and a lone "<" stay literal. A font tag whose colour does not read stays as
    // text, while its closing tag is dropped. A stray closing tag is dropped too. Empty input
    // still yields one empty run.
    const std::vector<std::pair<const char *, std::vector<TextRun>>> cases{
        {"<b>Da Mario</b> trattoria", {run("Da Mario", true), run(" trattoria")}},
        {"<B><i>x</I></B>", {run("x", true, true)}},
        {"<u>Via</u> <font color=\"red\">Roma</font>",
         {run("Via", false, false, true), run(" "), run("Roma", false, false, false, Qt::red)}},
        {"<font color=#00ff00><b>v</b></font>w", {run("v", true, false, false, Qt::green), run("w")}},
        {"a < b <s>x</s> <br>", {run("a < b <s>x</s> <br>")}},
        {"<font color=\"nessuno\">x</font>", {run("<font color=\"nessuno\">x")}},
        {"</b>x<b>y", {run("x"), run("y", true)}},
        {"", {run("")}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readTags(QString::fromUtf8(text), base), expected) << text;
}

TEST(ReportTags, OnlyMemosThatReadTagsPaintThem)
{
    Document doc(QStringLiteral("Preventivo Menu"));
    const QString heading = QStringLiteral("<font color=\"#ff0000\">MMMMMMMM</font>");
    // The same tagged heading goes into two memos, and only the first one sets tags.
    doc.addMemo(QStringLiteral("txtRistorante"), {83, 1.5, 106, 6}, heading, {.font = {.points = 12}, .tags = true});
    doc.addMemo(QStringLiteral("txtCliente"), {2, 53, 113, 6}, heading, {.font = {.points = 12}});
    const QImage page = pageImage(doc, 0, kDpi);
    EXPECT_GT(reddishPixels(page, {10 + 83, 10 + 1.5, 106, 6}), 50);
    EXPECT_EQ(reddishPixels(page, {10 + 2, 10 + 53, 113, 6}), 0);
    // The second memo prints the tag text itself in dark ink, so dark pixels but no red ones prove
    // it was painted.
    EXPECT_GT(darkPixels(page, {10 + 2, 10 + 53, 113, 6}), 50); // printed as typed, tags and all
}

TEST(ReportFonts, DesignFamiliesMapToInstalledOnesOfTheSameMetrics)
{
    const std::vector<std::pair<const char *, const char *>> families{{"Arial", "Liberation Sans"},
                                                                      {"Verdana", "DejaVu Sans"},
                                                                      {"Tahoma", "DejaVu Sans"},
                                                                      {"Courier New", "Liberation Mono"},
                                                                      {"DejaVu Serif", "DejaVu Serif"}};
    for (const auto &[design, installed] : families)
        EXPECT_EQ(installedFamily(QString::fromLatin1(design)), QString::fromLatin1(installed)) << design;
    // The list's columns line up on paper only in a monospaced font.
    QFont mono(installedFamily(QStringLiteral("Courier New")));
    // The failure message names the family Qt actually resolved, which may differ from the one
    // requested.
    EXPECT_TRUE(QFontInfo(mono).fixedPitch()) << QFontInfo(mono).family().toStdString();
}

} // namespace
