// The list printout: its texts, and its pages breaking at whole lines with the
// footer once after the data.

#include "report/Report.h"

#include "support/VelmoraTest.h"

#include <algorithm>

using namespace report;

namespace {

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Riga %1").arg(i, 4, 10, QLatin1Char('0')).leftJustified(40) + QStringLiteral("fine");
    return lines;
}

// The item named `name` on `page`, or nullptr.
const Item *itemOn(const Page &page, const QString &name)
{
    const auto found =
        std::find_if(page.items.begin(), page.items.end(), [&](const Item &item) { return item.name == name; });
    return found == page.items.end() ? nullptr : &*found;
}

class ListReportTest : public VelmoraTest {};

TEST_F(ListReportTest, FillsTitleLinesHeightsAndFooter)
{
    fake.clock = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    const Document list = listReport(QStringLiteral("Riepilogo Clienti abituali"), numberedLines(3));
    EXPECT_EQ(list.name(), QStringLiteral("Riepilogo dati"));
    EXPECT_EQ(list.orientation(), Orientation::Landscape);
    EXPECT_EQ(list.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo Clienti abituali"));
    EXPECT_EQ(list.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n')), numberedLines(3));
    EXPECT_NEAR(list.item(QStringLiteral("txtRiepilogo")).mm.height(), 3 * 12.822 * 25.4 / 96, 1e-9);
    // The data's band holds its lines and 10 units more: the footer follows
    // the 8 mm title band, then 2 mm into its own.
    const std::vector<Page> pages = list.pages();
    const Item *footer = itemOn(pages.front(), QStringLiteral("txtPagina"));
    ASSERT_NE(footer, nullptr);
    EXPECT_NEAR(footer->mm.top(), 8 + (3 * 12.822 + 10) * 25.4 / 96 + 2, 1e-9);
    EXPECT_EQ(list.text(QStringLiteral("txtPagina")), QStringLiteral("Stampa eseguita in data 05/03/2024"));
    EXPECT_EQ(printedAt(), QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore 09:07:03"));
}

// Printable height 190 mm: the first page holds the 8 mm title and 53 lines,
// the next pages 56; the footer needs 8 mm after the band's own 2.6 mm.
struct Paging {
    int lines;
    std::vector<int> linesPerPage;
    size_t footerPage;
};

class ListPaging : public ListReportTest, public ::testing::WithParamInterface<Paging> {};

TEST_P(ListPaging, PagesBreakAtWholeLinesAndTheFooterFollowsTheData)
{
    const Paging &c = GetParam();
    const QStringList lines = numberedLines(c.lines);
    const std::vector<Page> pages = listReport(QStringLiteral("Riepilogo"), lines).pages();
    ASSERT_EQ(pages.size(), std::max(c.linesPerPage.size(), c.footerPage + 1));

    QStringList printed;
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page &page = pages[i];
        EXPECT_EQ(itemOn(page, QStringLiteral("txtTitolo")) != nullptr, i == 0) << "page " << i;
        EXPECT_EQ(itemOn(page, QStringLiteral("txtPagina")) != nullptr, i == c.footerPage) << "page " << i;
        const Item *memo = itemOn(page, QStringLiteral("txtRiepilogo"));
        const int expected = i < c.linesPerPage.size() ? c.linesPerPage[i] : 0;
        if (expected == 0)
            continue;
        ASSERT_NE(memo, nullptr) << "page " << i;
        const QStringList part = memo->text.split(QLatin1Char('\n'));
        EXPECT_EQ(part.size(), expected) << "page " << i;
        EXPECT_LE(memo->mm.bottom(), 190 + 1e-6) << "page " << i;
        printed += part;
    }
    EXPECT_EQ(printed, lines); // no line lost, doubled or reordered
    const Item *footer = itemOn(pages[c.footerPage], QStringLiteral("txtPagina"));
    ASSERT_NE(footer, nullptr);
    EXPECT_LE(footer->mm.bottom(), 190);
}

INSTANTIATE_TEST_SUITE_P(LineCounts, ListPaging,
                         ::testing::Values(Paging{0, {0}, 0}, Paging{1, {1}, 0}, Paging{50, {50}, 0},
                                           Paging{51, {51}, 1}, Paging{53, {53}, 1}, Paging{54, {53, 1}, 1},
                                           Paging{109, {53, 56}, 2}, Paging{110, {53, 56, 1}, 2}));

} // namespace
