// The print dialog's choices as the program applies them: the pages, their
// order and their copies, by sheets where the print system puts several
// pages on one; and the options of a job, which leave those choices out.
// Through a real print system: PrintSystemTest.cpp.

#include "report/PrintChoice.h"

#include "support/VelmoraTest.h"

#include <tuple>

using namespace report;

namespace {

// One case for pageSequence: a page count, the dialog's choice, and the expected 0-based page
// indexes, where kBlankPage stands for a side left empty.
struct Sequence {
    const char *what;
    size_t pages;
    PageChoice choice;
    std::vector<size_t> expected;
};

// Where several pages share a sheet, each copy is padded with blanks to whole sheets, but the last
// sheet is not. For example, 3 pages at 2 a sheet, 2 uncollated copies: the sheets {0,1} and {2,B}
// each come twice, giving 0,1,0,1,2,B,2.
TEST(PageSequence, ThePagesOfTheRangeComeInTheChosenOrderAndCopies)
{
    // Ranges are written 1-based, as the user types them, while the expected indexes are 0-based:
    // "2-3" selects indexes 1 and 2.
    const auto ranges = [](const char *text) { return QPageRanges::fromString(QString::fromLatin1(text)); };
    const PageSet odd = PageSet::Odd, even = PageSet::Even;
    // The short name keeps the padded rows readable beside the real page indexes.
    constexpr size_t B = kBlankPage;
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
        {"odd pages", 5, {.set = odd}, {0, 2, 4}},
        {"even pages", 5, {.set = even}, {1, 3}},
        {"odd pages last first", 4, {.set = odd, .reverse = true}, {2, 0}},
        {"even pages last first", 4, {.set = even, .reverse = true}, {3, 1}},
        {"odd pages of a range from an even page", 5, {.ranges = ranges("2-5"), .set = odd}, {2, 4}},
        {"no even page", 1, {.set = even}, {}},
        {"odd pages, uncollated copies", 3, {.set = odd, .copies = 2, .collate = false}, {0, 0, 2, 2}},
        // Two pages to a sheet: both sides, or two to a side.
        {"one copy ends without a blank", 3, {.pagesPerSheet = 2}, {0, 1, 2}},
        {"each collated copy starts a sheet", 3, {.copies = 2, .pagesPerSheet = 2}, {0, 1, 2, B, 0, 1, 2}},
        {"uncollated copies repeat whole sheets",
         3,
         {.copies = 2, .collate = false, .pagesPerSheet = 2},
         {0, 1, 0, 1, 2, B, 2}},
        {"last sheet first, each page on its own side", 3, {.reverse = true, .pagesPerSheet = 2}, {2, B, 0, 1}},
        {"four to a sheet", 5, {.copies = 2, .pagesPerSheet = 4}, {0, 1, 2, 3, 4, B, B, B, 0, 1, 2, 3, 4}},
        // No copies or sheet said: one copy, a page a sheet.
        {"no copies", 2, {.copies = 0}, {0, 1}},
        {"no sheet", 3, {.copies = 2, .pagesPerSheet = 0}, {0, 1, 2, 0, 1, 2}},
    };
    // The case's name travels with any mismatch, so a failing row can be found in the table.
    for (const Sequence &c : cases)
        EXPECT_EQ(pageSequence(c.pages, c.choice), c.expected) << c.what;
}

// pageList either returns the whole list in normal form or an empty one.
TEST(PageList, PagesAndRangesSeparatedByCommasInEitherDirection)
{
    // The normal form sorts the parts, turns reversed ranges around and merges overlaps: "2-4,3-6"
    // becomes "2-6". Any part that is malformed makes the whole result empty, even beside good
    // parts, as in "0-2,3". Malformed parts include page 0, an open end, a separator other than a
    // comma, an empty part and an oversized number.
    const std::vector<std::pair<const char *, const char *>> lists{
        {"3", "3"},         {" 2 - 3 , 5 ", "2-3,5"},
        {"7-5", "5-7"},     {"5-7,1", "1,5-7"},
        {"2-4,3-6", "2-6"}, {"", ""},
        {"0", ""},          {"3-0", ""},
        {"2-", ""},         {"1;3", ""},
        {"tutte", ""},      {"1,,2", ""},
        {"-2", ""},         {"9999999", ""},
        {"0-2,3", ""},      {"2,3-0", ""},
    };
    for (const auto &[text, pages] : lists)
        EXPECT_EQ(pageList(QString::fromLatin1(text)).toString(), QString::fromLatin1(pages)) << text;
}

// A page the document lacks is told with the document's own count.
TEST(PageList, APageBeyondTheEndIsToldWithTheDocumentsCount)
{
    // The one-page wording differs from the counted one. Both use CRLF line breaks with a blank
    // line between warning and advice.
    EXPECT_EQ(pagesBeyondEnd(1).toStdString(), "Attenzione: il documento ha una sola pagina.\r\n\r\n"
                                               "Indicare la pagina 1 oppure scegliere di stampare tutte le pagine.");
    EXPECT_EQ(pagesBeyondEnd(2).toStdString(), "Attenzione: il documento ha 2 pagine.\r\n\r\n"
                                               "Indicare soltanto pagine comprese tra 1 e 2.");
}

TEST(JobOptions, PaperSidesAndTheQueuesOwnSettingsGoToThePrintSystemButNotWhatThePdfHolds)
{
    // The saved options mix what the program applies itself (copies, collation, page set, order,
    // ranges), values the arguments override (sides, media) and options passed through untouched.
    const std::vector<JobOption> saved{
        {"copies", "3"},
        {"Collate", "True"},
        {"page-set", "odd"},
        {"outputorder", "reverse"},
        {"page-ranges", "1-2"},
        {"number-up", "2"},
        {"job-sheets", "standard,none"},
        {"sides", "one-sided"},
        {"media", "Letter"},
    };
    // Order matters to the comparison: media first, then sides, then the surviving saved options
    // in their saved order.
    const std::vector<JobOption> expected{
        {"media", "A4"},
        {"sides", "two-sided-short-edge"},
        {"number-up", "2"},
        {"job-sheets", "standard,none"},
    };
    EXPECT_EQ(jobOptions("A4", Sides::ShortEdge, saved), expected);
    // One-sided is still stated explicitly rather than left to the queue.
    EXPECT_EQ(jobOptions("A4", Sides::One, {}), (std::vector<JobOption>{{"media", "A4"}, {"sides", "one-sided"}}));
    // Index 1 is the sides option, because media always comes first.
    EXPECT_EQ(jobOptions("A4", Sides::LongEdge, {}).at(1), (JobOption{"sides", "two-sided-long-edge"}));
    // Sides left to the queue: the job says none.
    EXPECT_EQ(jobOptions("A4", std::nullopt, saved),
              (std::vector<JobOption>{{"media", "A4"}, {"number-up", "2"}, {"job-sheets", "standard,none"}}));
}

// The saved copy count, the last one saved winning, within the dialog's limit.
TEST(SavedCopies, TheLastSavedCountWithinTheLimitElseNone)
{
    // Each case pairs saved options with the expected count under a limit of 999. "5000" is
    // clamped to 999, while "0" and a non-number give no count. A different-case name read earlier
    // is overridden by a later "copies".
    const std::vector<std::pair<std::vector<JobOption>, std::optional<int>>> cases{
        {{}, std::nullopt},
        {{{"copies", "2"}}, 2},
        {{{"Copies", "2"}, {"copies", "4"}}, 4},
        {{{"copies", "5000"}}, 999},
        {{{"copies", "1"}}, 1},
        {{{"copies", "0"}}, std::nullopt},
        {{{"copies", "due"}}, std::nullopt},
        {{{"number-up", "2"}}, std::nullopt},
    };
    // The last saved value labels a failing case.
    for (const auto &[saved, copies] : cases)
        EXPECT_EQ(savedCopies(saved, 999), copies) << (saved.empty() ? "" : saved.back().value.constData());
}

// The sides and the grey the user saved for a queue, in any letter case, the
// last one saved winning; what the dialog cannot show is left to the queue.
TEST(SavedSidesAndGrey, TheLastSavedChoiceElseNone)
{
    // Each case holds saved options, the expected sides and the expected grey. Names and values
    // match in any case. A repeated "sides" keeps the later one. Values outside the known set
    // ("both", "auto") give no choice.
    const std::vector<std::tuple<std::vector<JobOption>, std::optional<Sides>, std::optional<bool>>> cases{
        {{}, std::nullopt, std::nullopt},
        {{{"sides", "one-sided"}, {"print-color-mode", "color"}}, Sides::One, false},
        {{{"Sides", "Two-Sided-Long-Edge"}, {"print-color-mode", "monochrome"}}, Sides::LongEdge, true},
        {{{"sides", "two-sided-long-edge"}, {"sides", "two-sided-short-edge"}}, Sides::ShortEdge, std::nullopt},
        {{{"print-color-mode", "process-monochrome"}}, std::nullopt, true},
        {{{"sides", "both"}, {"print-color-mode", "auto"}}, std::nullopt, std::nullopt},
    };
    for (const auto &[saved, sides, grey] : cases) {
        // The first saved value labels a failing case.
        const std::string what = saved.empty() ? "" : saved.front().value.toStdString();
        EXPECT_EQ(savedSides(saved), sides) << what;
        EXPECT_EQ(savedGrey(saved), grey) << what;
    }
}

TEST(JobOptions, BothSidesAndPagesPerSideMakeTheSheet)
{
    // Pages per sheet is the sides factor (1 one-sided, 2 two-sided) times number-up. LongEdge
    // with "Number-Up" 2 gives 2 × 2 = 4. An unreadable number-up counts as 1.
    const std::vector<std::tuple<Sides, std::vector<JobOption>, int>> cases{
        {Sides::One, {}, 1},
        {Sides::LongEdge, {}, 2},
        {Sides::ShortEdge, {}, 2},
        {Sides::One, {{"number-up", "4"}}, 4},
        {Sides::LongEdge, {{"Number-Up", "2"}}, 4},
        {Sides::One, {{"number-up", "x"}}, 1},
    };
    // Sides is streamed as its number, with the saved-option count, to tell cases apart.
    for (const auto &[sides, saved, perSheet] : cases)
        EXPECT_EQ(pagesPerSheet(sides, saved), perSheet) << int(sides) << " " << saved.size();
}

} // namespace
