// The PDF of copies: each page is drawn once and repeated by reference, on
// its own paper, in a PDF that a strict reader reads without repairing it;
// where Qt's PDF cannot be read for that, every page is drawn where it comes.

#include "report/ListReport.h"
#include "report/Pdf.h"
#include "report/PrintChoice.h"

#include "support/CustomerList.h"
#include "support/PdfTools.h"
#include "support/VelmoraTest.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <set>

using namespace report;

namespace {

class PdfCopies : public VelmoraTest {
protected:
    void SetUp() override
    {
        if (!havePdfTools() || !haveQpdf())
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) or qpdf are not installed";
    }
    // `pdf` written to a file to read it back; a strict reader must read it
    // without repairing it first.
    QString written(const QByteArray &pdf)
    {
        const QString file = path(QStringLiteral("copie.pdf"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size());
        out.close();
        EXPECT_EQ(strictPdfFaults(file).toStdString(), "");
        return file;
    }

    const Document list = listReport(QStringLiteral("Riepilogo"), customers(150)); // three pages
    const std::vector<Page> pages = list.pages();
};

struct Sequence {
    const char *what;
    PageChoice choice;
    std::vector<int> pages;
};

const std::vector<Sequence> kOrders{
    {"uncollated, last first", {.reverse = true, .copies = 2, .collate = false}, {3, 3, 2, 2, 1, 1}},
    {"both sides, each copy from a new sheet", {.copies = 2, .pagesPerSheet = 2}, {1, 2, 3, 0, 1, 2, 3}},
    {"a range last page first: reordered, no page added",
     {.ranges = QPageRanges::fromString(QStringLiteral("2-3")), .reverse = true},
     {3, 2}},
};

// How many drawings the pages of `pdf` show: the distinct contents they name.
size_t drawings(const QByteArray &pdf)
{
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    std::set<QString> distinct;
    for (auto it = contents.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
        distinct.insert(it.next().captured(1));
    return distinct.size();
}

TEST_F(PdfCopies, EachPageIsDrawnOnceAndRepeatedByReference)
{
    const QByteArray once = pdfBytes(list, pages, pageSequence(pages.size(), {}));
    const QByteArray copies = pdfBytes(list, pages, pageSequence(pages.size(), {.copies = 20}));
    std::vector<int> expected;
    for (int copy = 0; copy < 20; ++copy)
        expected.insert(expected.end(), {1, 2, 3});
    const QString file = written(copies);
    EXPECT_EQ(listPages(file), expected);
    // Twenty copies cost a little more than one, not twenty times as much.
    EXPECT_LT(copies.size(), 2 * once.size()) << once.size() << " " << copies.size();
    EXPECT_EQ(drawings(copies), 3u);
    EXPECT_TRUE(pdfInfo(file).contains(QRegularExpression(QStringLiteral("Subject: +Riepilogo dati\n"))));

    for (const Sequence &c : kOrders)
        EXPECT_EQ(listPages(written(pdfBytes(list, pages, pageSequence(pages.size(), c.choice)))), c.pages) << c.what;
}

TEST_F(PdfCopies, WhereQtsPdfCannotBeReadEveryPageIsDrawnWhereItComes)
{
    const PageOrdering givesUp = [](const QByteArray &, const std::vector<size_t> &) { return QByteArray(); };
    const QByteArray copies = pdfBytes(list, pages, pageSequence(pages.size(), {.copies = 3}), Ink::Colour, givesUp);
    const QString file = written(copies);
    EXPECT_EQ(listPages(file), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(drawings(copies), 9u); // each copy drawn
    EXPECT_TRUE(pdfInfo(file).contains(QRegularExpression(QStringLiteral("Subject: +Riepilogo dati\n"))));

    for (const Sequence &c : kOrders) {
        const QByteArray drawn = pdfBytes(list, pages, pageSequence(pages.size(), c.choice), Ink::Colour, givesUp);
        EXPECT_EQ(listPages(written(drawn)), c.pages) << c.what;
    }
}

// A PDF as Qt writes it with an upright first page and a landscape second one.
QByteArray uprightThenLandscape()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Verticale"));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Orizzontale"));
    }
    return buffer.data();
}

TEST_F(PdfCopies, ARepeatedPageHasThePaperOfThePageItRepeats)
{
    const QByteArray pdf = withPageOrder(uprightThenLandscape(), {0, 1, kBlankPage, 0, 1, 0, kBlankPage});
    ASSERT_FALSE(pdf.isEmpty());
    const QString upright = QStringLiteral("595x842"), landscape = QStringLiteral("842x595");
    // A blank page is the back of the page before it.
    EXPECT_EQ(pdfPageSizes(written(pdf)),
              (QStringList{upright, landscape, landscape, upright, landscape, upright, upright}));
}

TEST(PdfPageOrder, APdfNotLaidOutAsQtWritesItIsLeftToBeDrawnInFull)
{
    const Document list = listReport(QStringLiteral("Riepilogo"), customers(60));
    const std::vector<Page> pages = list.pages();
    const QByteArray withInfo = pdfBytes(list, pages, {0, 1}); // an update after Qt's table
    const std::vector<std::pair<const char *, QByteArray>> unreadable{
        {"no PDF", "Riepilogo"},
        {"cut short", withInfo.left(withInfo.size() / 2)},
        {"updated already", withInfo},
    };
    for (const auto &[what, pdf] : unreadable)
        EXPECT_TRUE(withPageOrder(pdf, {0, 1, 0, 1}).isEmpty()) << what;
}

} // namespace
