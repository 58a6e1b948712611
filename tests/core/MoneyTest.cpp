// Money text normalisation: 4 decimals on the staff card, 2 in the quotes.

#include "core/Money.h"

#include <gtest/gtest.h>

namespace {

struct AmountCase {
    const char16_t *text;
    const char16_t *fourDecimals;
    const char16_t *twoDecimals;
};

class NormalizeAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(NormalizeAmountTest, RoundsHalfUpAndShowsAtLeastTwoDecimals)
{
    const AmountCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(NormalizeAmount(text, 4), QString::fromUtf16(c.fourDecimals));
    EXPECT_EQ(NormalizeAmount(text, 2), QString::fromUtf16(c.twoDecimals));
}

TEST_P(NormalizeAmountTest, NormalisingAgainChangesNothing)
{
    for (const int d : {4, 2}) {
        const QString once = NormalizeAmount(QString::fromUtf16(GetParam().text), d);
        EXPECT_EQ(NormalizeAmount(once, d), once) << d << " decimals";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeAmountTest,
    ::testing::Values(AmountCase{u"", u"0,00", u"0,00"}, AmountCase{u"   ", u"0,00", u"0,00"},
                      AmountCase{u"12", u"12,00", u"12,00"}, AmountCase{u"12,3", u"12,30", u"12,30"},
                      AmountCase{u"12,345", u"12,345", u"12,35"}, AmountCase{u"12,34567", u"12,3457", u"12,35"},
                      AmountCase{u"1234,56789", u"1234,5679", u"1234,57"}, AmountCase{u"007", u"7,00", u"7,00"},
                      AmountCase{u",5", u"0,50", u"0,50"}, AmountCase{u"5,", u"5,00", u"5,00"},
                      AmountCase{u",", u"0,00", u"0,00"}, AmountCase{u"1,2,3", u"0,00", u"0,00"},
                      AmountCase{u"12.5", u"0,00", u"0,00"}, AmountCase{u"0,00005", u"0,0001", u"0,00"},
                      // The double nearest 2,675 lies just below it; an exact half goes up.
                      AmountCase{u"2,675", u"2,675", u"2,67"}, AmountCase{u"0,125", u"0,125", u"0,13"},
                      AmountCase{u"-5", u"-5,00", u"-5,00"}, AmountCase{u"-1,27", u"-1,27", u"-1,27"},
                      AmountCase{u"-0,001", u"-0,001", u"0,00"}, AmountCase{u"0,00", u"0,00", u"0,00"},
                      AmountCase{u"12,30", u"12,30", u"12,30"},
                      // Blanks around, a sign, an exponent; nothing else.
                      AmountCase{u"  12,5 ", u"12,50", u"12,50"}, AmountCase{u"+3", u"3,00", u"3,00"},
                      AmountCase{u"1,5E3", u"1500,00", u"1500,00"}, AmountCase{u"25e-1", u"2,50", u"2,50"},
                      AmountCase{u"1E", u"0,00", u"0,00"}, AmountCase{u"- 5", u"0,00", u"0,00"},
                      AmountCase{u"12a", u"0,00", u"0,00"}, AmountCase{u"1e400", u"0,00", u"0,00"},
                      // Fifteen digits take ",00" and grow to 18 characters; from 10^15 on an
                      // amount would need an exponent and is no number here.
                      AmountCase{u"999999999999999", u"999999999999999,00", u"999999999999999,00"},
                      AmountCase{u"1000000000000000", u"0,00", u"0,00"}, AmountCase{u"1E20", u"0,00", u"0,00"}));

TEST(ReadAmount, AnAmountTooSmallToHoldReadsAsZeroNotAsNoNumber)
{
    for (const char *text : {"1e-400", "-1e-400", "0,5e-330", "1E-324"}) {
        EXPECT_EQ(readAmount(QString::fromLatin1(text)), 0.0) << text;
        EXPECT_EQ(NormalizeAmount(QString::fromLatin1(text), 2), QStringLiteral("0,00")) << text;
    }
    // Too large is no number, although the conversion gives zero for it as well.
    for (const char *text : {"1e400", "-1E+400", "0,001e312", "1e99999999999999999999"})
        EXPECT_EQ(readAmount(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(readAmount(QStringLiteral("1e-99999999999999999999")), 0.0);
}

} // namespace
