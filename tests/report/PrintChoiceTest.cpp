// The print dialog's choices as the program applies them: the pages and their
// order, the copies a file holds, and the options of a job (the sides need a
// printer that prints both, which the tests do not have).

#include "report/PrintChoice.h"

#include "support/VelmoraTest.h"

#include <QPrinter>
#include <algorithm>

using namespace report;

namespace {

struct Sequence {
    const char *what;
    size_t pages;
    PageChoice choice;
    std::vector<size_t> expected;
};

TEST(PageSequence, ThePagesOfTheRangeComeInTheChosenOrderAndCopies)
{
    const auto ranges = [](const char *text) { return QPageRanges::fromString(QString::fromLatin1(text)); };
    const std::vector<Sequence> cases{
        {"every page", 3, {}, {0, 1, 2}},
        {"two to two", 3, {.ranges = ranges("2-2")}, {1}},
        {"last first", 3, {.ranges = ranges("2-3"), .reverse = true}, {2, 1}},
        {"past the end", 3, {.ranges = ranges("2-9")}, {1, 2}},
        {"all past the end", 3, {.ranges = ranges("4-5")}, {}},
        {"several ranges", 5, {.ranges = ranges("1,4-5")}, {0, 3, 4}},
        {"collated copies", 2, {.copies = 2}, {0, 1, 0, 1}},
        {"uncollated copies", 2, {.copies = 2, .collate = false}, {0, 0, 1, 1}},
        {"all at once", 4, {.ranges = ranges("2-3"), .reverse = true, .copies = 2, .collate = false}, {2, 2, 1, 1}},
    };
    for (const Sequence &c : cases)
        EXPECT_EQ(pageSequence(c.pages, c.choice), c.expected) << c.what;
}

TEST(JobOptions, PaperAndCopiesGoToThePrintSystem)
{
    QPrinter printer(QPrinter::HighResolution);
    const auto has = [&](const JobOption &option) {
        const std::vector<JobOption> options = jobOptions(printer);
        return std::find(options.begin(), options.end(), option) != options.end();
    };
    EXPECT_TRUE(has({"media", "A4"}));
    EXPECT_TRUE(has({"sides", "one-sided"}));
    EXPECT_FALSE(has({"copies", "1"})); // one copy is the print system's own default

    printer.setCopyCount(3);
    printer.setCollateCopies(false);
    EXPECT_TRUE(has({"copies", "3"}));
    EXPECT_TRUE(has({"Collate", "False"}));
}

} // namespace
