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

// A case's name from its description.
const auto caseName = [](const auto &param) {
    std::string name;
    for (const char *p = param.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
};

const FieldRules kDigits3{.max = 3, .chars = FieldChars::Digits};
const FieldRules kCap5{.max = 5, .record = true};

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
        // A code the program loaded in lower case is all capitals once edited.
        EditCase{"a lower-case code the program set, edited",
                 {.max = 16, .upper = true, .trim = true},
                 "rssmra80a01h501",
                 {15, 0, "x"},
                 "RSSMRA80A01H501X",
                 16},
        EditCase{"a lower-case code shortened", {.upper = true}, "rssmra", {5, 1, ""}, "RSSMR", 5},
        // A save trims them: they would push the last digit out.
        EditCase{"a paste's leading blanks take no room", kCap5, "", {0, 0, "\t20100\r\n"}, "20100", 5},
        EditCase{"a blank typed before the text", kCap5, "201", {0, 0, " "}, "201", 0},
        EditCase{"a blank typed after it stays", {.max = 50}, "Rossi", {5, 0, " "}, "Rossi ", 6},
        EditCase{"a trimmed program text", {.trim = true}, "  ab ", {4, 0, "c"}, "abc", 3},
        // A tab becomes a blank, the other control characters go.
        EditCase{"control characters",
                 {.max = 50, .record = true},
                 "x",
                 {1, 0, QStringLiteral("a\tb\0c\x7F\x1B[31m")},
                 "xa bc[31m",
                 9},
        EditCase{"a row copied from a spreadsheet",
                 {.max = 50},
                 "",
                 {0, 0, "Rossi\tMario\r\nVerdi"},
                 "Rossi Mario Verdi",
                 17},
        EditCase{"a memo keeps its line breaks", {.lines = true}, "", {0, 0, "a\r\nb\rc\td\x1B"}, "a\nb\nc d", 7},
        EditCase{"control characters alone bring nothing", {.max = 5}, "abc", {1, 1, "\x1B\x7F"}, "ac", 1},
        EditCase{"blanks behind a control character take no room",
                 {.max = 3, .trim = true},
                 "",
                 {0, 0, "\x7F abc"},
                 "abc",
                 3}),
    caseName);

// A value copied from another record, against the rules of the field it is
// copied into (those of the quote's customer fields).
struct CopiedCase {
    const char *what;
    FieldRules rules;
    QString value;
    QString shown;
};

class CopiedValue : public ::testing::TestWithParam<CopiedCase> {};

TEST_P(CopiedValue, LosesOnlyWhatARecordCannotHoldAndTrimmedBlanks)
{
    const CopiedCase &c = GetParam();
    EXPECT_EQ(core::copiedValue(c.rules, c.value).toStdString(), c.shown.toStdString());
}

const FieldRules kPartitaIva{.max = 11, .chars = FieldChars::Digits, .record = true};
const FieldRules kCap{.max = 5, .record = true};
const FieldRules kProvince{.max = 2, .upper = true, .trim = true, .record = true};
const FieldRules kCodFisc{.max = 16, .upper = true, .trim = true, .record = true};
const FieldRules kText50{.max = 50, .record = true};

// 250 characters whose 50th is a blank.
const QString kPayment = QString(49, QLatin1Char('b')) + QLatin1Char(' ') + QString(200, QLatin1Char('c'));

INSTANTIATE_TEST_SUITE_P(
    Cases, CopiedValue,
    ::testing::Values(CopiedCase{"letters in a VAT number stay", kPartitaIva, "12AB5", "12AB5"},
                      CopiedCase{"a VAT number too long is cut", kPartitaIva, "IT 012345678901", "IT 01234567"},
                      CopiedCase{"a province keeps its case", kProvince, "mi", "mi"},
                      CopiedCase{"a tax code keeps its inner blank, trimmed and cut", kCodFisc, " rss mra 85t10a562s",
                                 "rss mra 85t10a56"},
                      CopiedCase{"blanks a save trims take no room", kCap, "\t20100\r\n", "20100"},
                      CopiedCase{"cut at the field, then trimmed", kText50, kPayment, QString(49, QLatin1Char('b'))},
                      CopiedCase{"a tab and control characters", kText50,
                                 QStringLiteral("a\tb\x1B"
                                                "c\x7F"
                                                "d\0"),
                                 "a bcd"},
                      CopiedCase{"what a record cannot hold", kText50, "\tŁukasz Nicolò " + kSmile + "\r\n",
                                 "ukasz Nicolò"},
                      CopiedCase{"never half a character", {.max = 3}, "ab" + kSmile + "c", "ab"}),
    caseName);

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

namespace {

TEST(SettledText, TrimsAndCapitalisesOnlyAsTheRulesSay)
{
    const QString loaded = QStringLiteral(" rssmra80a01h501x è ");
    EXPECT_EQ(core::settledText({.upper = true, .trim = true}, loaded), QStringLiteral("RSSMRA80A01H501X è"));
    EXPECT_EQ(core::settledText({.upper = true}, loaded), QStringLiteral(" RSSMRA80A01H501X è "));
    EXPECT_EQ(core::settledText({.trim = true}, loaded), QStringLiteral("rssmra80a01h501x è"));
    EXPECT_EQ(core::settledText({.max = 3}, loaded), loaded);
}

} // namespace
