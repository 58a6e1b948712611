// The layout of bands into pages at the boundaries where a fault would show:
// a band that exactly fills the rest of the page, one a little taller, a band
// taller than a page, bands that split once, several times, or cannot start
// where they are.

#include "report/Document.h"

#include <gtest/gtest.h>

#include <functional>

using namespace report;

namespace {

// Margins of 48.5 mm leave a printable height of exactly 200 mm.
constexpr double kMargin = 48.5;

// A band named `name` with a marker box of that name at its top.
void band(Document &doc, const char *name, double height, bool maySplit = false)
{
    doc.addBand(QString::fromLatin1(name), height, maySplit);
    doc.addBox(QString::fromLatin1(name).toLower(), {0, 0, 10, 1});
}

// A memo of `lines` lines, `lineMm` apart, `top` below its band's top.
void flow(Document &doc, const char *name, double top, int lines, double lineMm)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("riga %1").arg(i);
    doc.addMemo(QString::fromLatin1(name), {0, top, 100, lines * lineMm}, text.join(QLatin1Char('\n')),
                {.lineMm = lineMm});
}

// The pages in short: "name@top" per item, "#n" after a memo's line count,
// pages separated by " | ".
QString layout(const Document &doc)
{
    QStringList pages;
    for (const Page &page : doc.pages()) {
        QStringList items;
        for (const Item &item : page.items) {
            QString entry = item.name + QLatin1Char('@') + QString::number(qRound(item.mm.top() * 100) / 100.0);
            if (item.kind == ItemKind::Memo)
                entry += QLatin1Char('#') + QString::number(item.text.isEmpty() ? 0 : item.text.count('\n') + 1);
            items << entry;
        }
        pages << items.join(QLatin1Char(' '));
    }
    return pages.join(QStringLiteral(" | "));
}

struct Case {
    const char *what;
    std::function<void(Document &)> design;
    const char *expected;
};

TEST(BandLayout, BandsFitMoveAndSplitAtTheirBoundaries)
{
    const std::vector<Case> cases{
        {"a band exactly filling the rest of the page stays; the next one starts a page",
         [](Document &d) {
             band(d, "A", 150);
             band(d, "B", 50);
             band(d, "C", 10);
         },
         "a@0 b@150 | c@0"},
        {"a band a tenth of a millimetre taller than the rest moves to the next page",
         [](Document &d) {
             band(d, "A", 150);
             band(d, "B", 50.1);
         },
         "a@0 | b@0"},
        {"a band taller than a page stands whole on a page of its own",
         [](Document &d) {
             band(d, "A", 10);
             band(d, "B", 250);
             band(d, "C", 10);
         },
         "a@0 | b@0 | c@0"},
        {"a band taller than a page, first on its page, starts no empty page",
         [](Document &d) {
             band(d, "A", 250);
             band(d, "B", 200);
             band(d, "C", 250);
         },
         "a@0 | b@0 | c@0"},
        {"a band that may split and fits stays whole",
         [](Document &d) {
             band(d, "A", 100);
             band(d, "S", 100, true);
             flow(d, "m", 0, 10, 10);
         },
         "a@0 s@100 m@100#10"},
        {"one line more than the rest holds continues on the next page",
         [](Document &d) {
             band(d, "A", 100);
             band(d, "S", 110, true);
             flow(d, "m", 0, 11, 10);
         },
         "a@0 s@100 m@100#10 | m@0#1"},
        {"not a line fits under what stands: the band starts on the next page",
         [](Document &d) {
             band(d, "A", 190.1);
             band(d, "S", 30, true);
             flow(d, "m", 0, 3, 10);
         },
         "a@0 | s@0 m@0#3"},
        {"several splits; the room below the memo follows its last lines",
         [](Document &d) {
             band(d, "S", 460, true);
             flow(d, "m", 5, 45, 10);
             band(d, "F", 10);
         },
         "s@0 m@5#19 | m@0#20 | m@0#6 f@65"},
        {"lines that exactly fill the page leave no empty part; the room below pushes the next band over",
         [](Document &d) {
             band(d, "S", 205, true);
             flow(d, "m", 0, 20, 10);
             band(d, "F", 10);
         },
         "s@0 m@0#20 | f@0"},
        {"two memos of one band each take what fits",
         [](Document &d) {
             band(d, "A", 100);
             band(d, "S", 150, true);
             flow(d, "m1", 0, 10, 10);
             flow(d, "m2", 0, 30, 5);
         },
         "a@0 s@100 m1@100#10 m2@100#20 | m2@0#10"},
        {"a line taller than a page still prints, one to a page",
         [](Document &d) {
             band(d, "S", 500, true);
             flow(d, "m", 0, 2, 250);
         },
         "s@0 m@0#1 | m@0#1"},
        {"a band that may split with no lines to continue moves whole",
         [](Document &d) {
             band(d, "A", 150);
             band(d, "S", 60, true);
             flow(d, "m", 0, 0, 10);
         },
         "a@0 | s@0 m@0#0"},
    };
    for (const Case &c : cases) {
        Document doc(QStringLiteral("Prova"), Orientation::Portrait, kMargin);
        c.design(doc);
        EXPECT_EQ(layout(doc), QString::fromLatin1(c.expected)) << c.what;
    }
}

} // namespace
