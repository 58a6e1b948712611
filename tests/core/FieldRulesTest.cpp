// The decision behind every field: what an edit at a known place brings in,
// and how that place is found from the texts before and after.

#include "core/FieldRules.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>

using core::FieldChars;
using core::FieldEdit;
using core::FieldRules;

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

struct EditCase {
    const char *what;
    FieldRules rules;
    QString before;
    FieldEdit edit;
    std::optional<QString> after; // nothing: refused, the field keeps its text
    qsizetype cursor = 0;
};

class ApplyEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ApplyEdit, KeepsTheTextAroundAndCutsOnlyWhatCameIn)
{
    const EditCase &c = GetParam();
    const std::optional<core::FieldText> result = core::applyEdit(c.rules, c.before, c.edit);
    ASSERT_EQ(result.has_value(), c.after.has_value()) << (result ? result->text.toStdString() : "refused");
    if (result) {
        EXPECT_EQ(result->text.toStdString(), c.after->toStdString());
        EXPECT_EQ(result->cursor, c.cursor);
    }
}

const FieldRules kDigits3{.max = 3, .chars = FieldChars::Digits};

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyEdit,
    ::testing::Values(
        EditCase{"selection at the start", {.max = 5}, "abcde", {0, 2, "XYZW"}, "XYcde", 2},
        EditCase{"selection in the middle", {.max = 6}, "abcdef", {2, 2, "1234"}, "ab12ef", 4},
        EditCase{"selection at the end", {.max = 5}, "abcde", {3, 2, "xyz"}, "abcxy", 5},
        // The paste ends like the text it replaces: still cut at its own end.
        EditCase{"a paste ending like the replaced text", kDigits3, "30", {0, 2, "12340"}, "123", 3},
        EditCase{"a paste ending like the rest",
                 {.max = 50},
                 "Rossi",
                 {0, 5, QString(59, QLatin1Char('x')) + "ssi"},
                 QString(50, QLatin1Char('x')),
                 50},
        EditCase{"room 0", kDigits3, "123", {3, 0, "4"}, std::nullopt},
        EditCase{"nothing comes into a longer text of the program", kDigits3, "12345", {1, 1, "9"}, std::nullopt},
        EditCase{"a longer text of the program may shrink", kDigits3, "12345", {1, 1, ""}, "1345", 1},
        EditCase{"digits refused whole", kDigits3, "1", {1, 0, "2a"}, std::nullopt},
        EditCase{"a copied cell's blanks", kDigits3, "1", {1, 0, " 23\r\n"}, "123", 3},
        EditCase{
            "a comma in an amount", {.max = 15, .chars = FieldChars::DigitsComma}, "9", {0, 1, "12,50"}, "12,50", 5},
        EditCase{"a character beyond the 16-bit plane whole", {.max = 4}, "ab", {2, 0, kSmile + "x"}, "ab" + kSmile, 4},
        EditCase{"never half of one", {.max = 3}, "ab", {2, 0, kSmile}, std::nullopt},
        EditCase{"never half of one, after what fits", {.max = 3}, "a", {1, 0, "b" + kSmile + "c"}, "ab", 2},
        EditCase{"a letter a record cannot hold", {.record = true}, "Lu", {2, 0, "Łukasz"}, std::nullopt},
        EditCase{"what Windows-1252 holds", {.record = true}, "Lu", {2, 0, "ca “5 €”"}, "Luca “5 €”", 10},
        EditCase{"capitals, trimmed, blanks at the ends take no room",
                 {.max = 6, .upper = true, .trim = true},
                 "RS",
                 {2, 0, "smra80  "},
                 "RSSMRA",
                 6},
        EditCase{"a trimmed program text", {.trim = true}, "  ab ", {4, 0, "c"}, "abc", 3}),
    [](const auto &param) {
        std::string name;
        for (const char *p = param.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(EditBetween, TakesTheRememberedPlaceWhenItFitsAndGuessesOtherwise)
{
    // Select all of "30" and paste "12340": the remembered selection says all of it went.
    EXPECT_EQ(core::editBetween("30", "12340", core::FieldRange{0, 2}), (FieldEdit{0, 2, "12340"}));
    // Without it, the end "0" looks kept.
    EXPECT_EQ(core::editBetween("30", "12340"), (FieldEdit{0, 1, "1234"}));
    // A drop at the start of "12".
    EXPECT_EQ(core::editBetween("12", "1312", core::FieldRange{0, 0}), (FieldEdit{0, 0, "13"}));
    // A range that the new text does not keep around it (an input method
    // replaced the letter before the cursor) is not used.
    EXPECT_EQ(core::editBetween("abc", "abYYc", core::FieldRange{3, 3}), (FieldEdit{2, 0, "YY"}));
    EXPECT_EQ(core::editBetween("abc", "abYY", core::FieldRange{3, 3}), (FieldEdit{2, 1, "YY"}));
    // Backspace at the end.
    EXPECT_EQ(core::editBetween("abc", "ab", core::FieldRange{3, 3}), (FieldEdit{2, 1, ""}));
}

} // namespace
