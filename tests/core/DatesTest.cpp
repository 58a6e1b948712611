// Reading the dates the user types: "dd/mm/yyyy", the year optional or in two digits.

#include "core/Dates.h"

#include "support/VelmoraTest.h"

#include <gtest/gtest.h>

namespace {

struct BoolCase {
    const char16_t *s;
    bool expected;
};

// --- IsDate (today is 12/12/2026 in the fake world) -----------------------------

class IsDateTest : public VelmoraTest, public ::testing::WithParamInterface<BoolCase> {};
TEST_P(IsDateTest, Answers)
{
    EXPECT_EQ(IsDate(QString::fromUtf16(GetParam().s)), GetParam().expected)
        << '"' << QString::fromUtf16(GetParam().s).toStdString() << '"';
}
INSTANTIATE_TEST_SUITE_P(
    Cases, IsDateTest,
    ::testing::Values(
        // Plain dates and the usual mistakes.
        BoolCase{u"31/12/2024", true}, BoolCase{u"  1/2/2024  ", true}, BoolCase{u"1/2", true},
        BoolCase{u"31/12/2024/", true}, BoolCase{u"", false}, BoolCase{u"31/11/2024", false},
        BoolCase{u"29/02/2023", false}, BoolCase{u"12-05-2024", false}, BoolCase{u"12/05/20245", false},
        BoolCase{u"12/05/2024 x", false}, BoolCase{u"29/02/24", true},
        // Blanks around every part, and only U+0020 counts as a blank.
        BoolCase{u" 1 / 2 / 2024 / ", true}, BoolCase{u"1/2/2024 /", true}, BoolCase{u"\t1/2/2024", false},
        BoolCase{u"1/2/2024\u00A0", false},
        // Without a year, a separator after the month is the one trailing separator.
        BoolCase{u"1/2/", true}, BoolCase{u"1/2 /", true}, BoolCase{u" 1 / 2 / ", true}, BoolCase{u"1/2//", false},
        BoolCase{u"1/2/ x", false}, BoolCase{u"1/2/2024//", false}, BoolCase{u"1", false}, BoolCase{u"1/", false},
        BoolCase{u"/2/2024", false},
        // Ranges and the calendar.
        BoolCase{u"0/1/2024", false}, BoolCase{u"1/0/2024", false}, BoolCase{u"1/13/2024", false},
        BoolCase{u"32/1/2024", false}, BoolCase{u"30/04/2024", true}, BoolCase{u"31/04/2024", false},
        BoolCase{u"29/02/2000", true}, BoolCase{u"29/02/1900", false}, BoolCase{u"29/02/2400", true},
        BoolCase{u"1/1/0001", true}, BoolCase{u"1/1/0", true}, // year 0 in two digits: 2000
        BoolCase{u"1/1/000", false},                           // three digits: year 0 does not exist
        BoolCase{u"31/12/9999", true}, BoolCase{u"1/1/10000", false},
        // Numbers read while below 1000: "2015" whole, a fifth digit is left over.
        BoolCase{u"01/01/2015", true}, BoolCase{u"0001/0001/2015", true}, BoolCase{u"12/05/12345", false},
        // Without a year: the current year, 2026, which is no leap year.
        BoolCase{u"29/02", false}, BoolCase{u"28/02", true},
        // Two-digit years: the window from 1976 to 2075.
        BoolCase{u"29/02/76", true},  // 1976
        BoolCase{u"29/02/72", true},  // 2072
        BoolCase{u"29/02/75", false}, // 2075
        BoolCase{u"29/02/00", true},  // 2000
        BoolCase{u"29/2/4", true},    // 2004
        BoolCase{u"29/2/004", true},  // year 4, a leap year
        BoolCase{u"29/2/005", false}, // year 5
        BoolCase{u"1\uFF0F2\uFF0F2024", false}, BoolCase{u"\uFF11/2/2024", false}));

TEST_F(VelmoraTest, ATwoDigitYearIsReadInTheHundredYearsFromFiftyBeforeNow)
{
    // Today is 12/12/2026: the window runs from 1976 to 2075. Dates of years
    // that are no leap years tell its two ends apart.
    const std::pair<const char *, QDate> cases[] = {
        {"1/1/76", QDate(1976, 1, 1)},   {"31/12/75", QDate(2075, 12, 31)}, {"1/3/26", QDate(2026, 3, 1)},
        {"15/6/99", QDate(1999, 6, 15)}, {"1/1/00", QDate(2000, 1, 1)},     {"7/7/7", QDate(2007, 7, 7)},
        {"1/1/076", QDate(76, 1, 1)}, // three digits are the year as written
    };
    const auto iso = [](const std::optional<QDate> &d) { return d ? d->toString(Qt::ISODate).toStdString() : "none"; };
    for (const auto &[text, date] : cases)
        EXPECT_EQ(iso(ReadDate(QString::fromLatin1(text))), iso(date)) << text;
}

TEST_F(VelmoraTest, IsDateTakesTheCurrentYearFromTheSeam)
{
    fake.clock = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
    EXPECT_TRUE(IsDate(QStringLiteral("29/02")));
    EXPECT_TRUE(IsDate(QStringLiteral("29/2/72")));  // 2072 in 2024's window
    EXPECT_FALSE(IsDate(QStringLiteral("29/2/73"))); // 2073 is no leap year
    EXPECT_TRUE(IsDate(QStringLiteral("29/2/76")));  // 1976
    fake.clock = QDateTime(QDate(2027, 1, 1), QTime(9, 0));
    EXPECT_FALSE(IsDate(QStringLiteral("29/02")));
    EXPECT_TRUE(IsDate(QStringLiteral("29/2/76"))); // 2076: the window is 1977 to 2076
}

} // namespace
