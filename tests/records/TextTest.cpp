// Trimming, the Windows-1252 code page and the shared text and number helpers.

#include "records/Text.h"
#include "records/Cp1252.h"

#include <gtest/gtest.h>

using records::fitsCp1252;
using records::fromCp1252;
using records::toCp1252;
using records::trimText;

namespace {

struct TrimCase {
    const char16_t *input;
    const char16_t *expected;
};

class TrimTextTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTextTest, RemovesCodesUpToBlankAtBothEnds)
{
    const TrimCase &c = GetParam();
    EXPECT_EQ(trimText(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimTextTest,
                         ::testing::Values(TrimCase{u"", u""}, TrimCase{u"   ", u""}, TrimCase{u"abc", u"abc"},
                                           TrimCase{u"  a b  ", u"a b"}, TrimCase{u"\t\r\nabc\r\n", u"abc"},
                                           TrimCase{u"\x01\x1F"
                                                    u"a\x02"
                                                    u"b\x20",
                                                    u"a\x02"
                                                    u"b"},
                                           // U+00A0 and U+2028 are above U+0020: QString::trimmed would remove them.
                                           TrimCase{u"\u00A0x\u00A0", u"\u00A0x\u00A0"},
                                           TrimCase{u"\u2028x ", u"\u2028x"},
                                           // U+007F (DEL) is above U+0020 and stays.
                                           TrimCase{u"\x7F"
                                                    u"x",
                                                    u"\x7F"
                                                    u"x"}));

TEST(TrimText, NulIsAControlCharacter)
{
    const QString s = QString(QChar(0)) + QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0);
    EXPECT_EQ(trimText(s), QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
}

// The 32 bytes 0x80 to 0x9F; the five undefined ones stand for their C1 control.
const char16_t kExpectedHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

TEST(Cp1252, DecodesTheWholeHighTable)
{
    for (int b = 0x80; b <= 0x9F; ++b) {
        const QString s = fromCp1252(QByteArray(1, char(b)));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s.at(0).unicode(), kExpectedHigh[b - 0x80]) << "byte " << b;
    }
}

TEST(Cp1252, AsciiAndLatin1BytesAreTheirOwnCode)
{
    for (int b = 0; b <= 0xFF; ++b) {
        if (b >= 0x80 && b <= 0x9F)
            continue;
        EXPECT_EQ(fromCp1252(QByteArray(1, char(b))).at(0).unicode(), b);
    }
}

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b <= 0xFF; ++b)
        all.append(char(b));
    const QString text = fromCp1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_TRUE(fitsCp1252(text));
    bool lossless = false;
    EXPECT_EQ(toCp1252(text, '?', &lossless), all);
    EXPECT_TRUE(lossless);
}

struct EncodeCase {
    const char16_t *text;
    char replacement;
    const char *expected;
    bool lossless;
};

class Cp1252EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Cp1252EncodeTest, Encodes)
{
    const EncodeCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    bool lossless = !c.lossless;
    EXPECT_EQ(toCp1252(text, c.replacement, &lossless), QByteArray(c.expected));
    EXPECT_EQ(lossless, c.lossless);
    EXPECT_EQ(fitsCp1252(text), c.lossless);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cp1252EncodeTest,
                         ::testing::Values(EncodeCase{u"", '?', "", true},
                                           EncodeCase{u"Tavolo 12", '?', "Tavolo 12", true},
                                           EncodeCase{u"caff\u00E8 \u20AC 5", '?', "caff\xE8 \x80 5", true},
                                           EncodeCase{u"\u201CCiao\u201D \u2013 \u2122", '?',
                                                      "\x93"
                                                      "Ciao\x94 \x96 \x99",
                                                      true},
                                           EncodeCase{u"\u0160\u017D\u0178\u0152", '?', "\x8A\x8E\x9F\x8C", true},
                                           // C1 controls that are not undefined bytes have no byte.
                                           EncodeCase{u"a\u0080b", '?', "a?b", false},
                                           EncodeCase{u"a\u0081b", '?',
                                                      "a\x81"
                                                      "b",
                                                      true},
                                           EncodeCase{u"\u0151\u4E2D", '?', "??", false},
                                           EncodeCase{u"\u0151\u4E2D", '_', "__", false},
                                           EncodeCase{u"x\u0151y", 0, "x&#337;y", false},
                                           EncodeCase{u"\u20AC\u4E2D", 0, "\x80&#20013;", false},
                                           // A character outside the BMP is one character: one reference.
                                           EncodeCase{u"a\U0001F600b", 0, "a&#128512;b", false},
                                           EncodeCase{u"a\U0001F600b", '?', "a?b", false}));

TEST(Cp1252, LosslessMayBeOmitted) { EXPECT_EQ(toCp1252(QStringLiteral("\u0151")), QByteArray("?")); }

// --- LeftStr / MidStr --------------------------------------------

struct CutCase {
    const char16_t *s;
    int start; // MidStr only
    int count;
    const char16_t *expected;
};

class LeftStrTest : public ::testing::TestWithParam<CutCase> {};
TEST_P(LeftStrTest, Cuts)
{
    const CutCase &c = GetParam();
    EXPECT_EQ(LeftStr(QString::fromUtf16(c.s), std::uint16_t(c.count)), QString::fromUtf16(c.expected));
}
INSTANTIATE_TEST_SUITE_P(Cases, LeftStrTest,
                         ::testing::Values(CutCase{u"abc", 0, 5, u"abc"}, CutCase{u"abc", 0, 0, u""},
                                           CutCase{u"", 0, 3, u""}, CutCase{u"abc", 0, 2, u"ab"},
                                           CutCase{u"abc", 0, 3, u"abc"}, CutCase{u"perché", 0, 6, u"perché"},
                                           CutCase{u"abc", 0, 65535, u"abc"}));

class MidStrTest : public ::testing::TestWithParam<CutCase> {};
TEST_P(MidStrTest, Cuts)
{
    const CutCase &c = GetParam();
    EXPECT_EQ(MidStr(QString::fromUtf16(c.s), std::uint16_t(c.start), std::uint16_t(c.count)),
              QString::fromUtf16(c.expected));
}
INSTANTIATE_TEST_SUITE_P(Cases, MidStrTest,
                         ::testing::Values(CutCase{u"12/05/2024", 7, 4, u"2024"}, CutCase{u"12/05/2024", 0, 2, u"12"},
                                           CutCase{u"12/05/2024", 1, 2, u"12"}, CutCase{u"abc", 5, 2, u""},
                                           CutCase{u"abc", 4, 1, u""}, CutCase{u"abc", 3, 1, u"c"},
                                           CutCase{u"abc", 2, 10, u"bc"}, CutCase{u"abc", 2, 0, u""},
                                           CutCase{u"", 0, 3, u""}, CutCase{u"abc", 65535, 65535, u""},
                                           CutCase{u"abc", 1, 65535, u"abc"}));

// --- IsStrANumber -------------------------------------------------------------

struct BoolCase {
    const char16_t *s;
    bool expected;
};

class IsStrANumberTest : public ::testing::TestWithParam<BoolCase> {};
TEST_P(IsStrANumberTest, Answers)
{
    EXPECT_EQ(IsStrANumber(QString::fromUtf16(GetParam().s)), GetParam().expected)
        << QString::fromUtf16(GetParam().s).toStdString();
}
INSTANTIATE_TEST_SUITE_P(Cases, IsStrANumberTest,
                         ::testing::Values(BoolCase{u"", true}, BoolCase{u"0123", true}, BoolCase{u"9", true},
                                           BoolCase{u"12345678901", true}, BoolCase{u"12 3", false},
                                           BoolCase{u"-1", false}, BoolCase{u"+1", false}, BoolCase{u"1,5", false},
                                           BoolCase{u"1.5", false}, BoolCase{u" 1", false}, BoolCase{u"1 ", false},
                                           BoolCase{u"12a", false},
                                           BoolCase{u"\uFF11\uFF12", false}, // full-width digits
                                           BoolCase{u"\u0661", false}));     // Arabic-Indic one

// --- Rounder ---------------------------------------------------------------------

struct RoundCase {
    double x;
    int d;
    double expected;
};

class RounderTest : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RounderTest, Rounds)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(Rounder(c.x, c.d), c.expected) << c.x << " to " << c.d;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RounderTest,
    ::testing::Values(RoundCase{0.125, 2, 0.13}, RoundCase{1.005, 2, 1.0}, RoundCase{2.675, 2, 2.67},
                      RoundCase{1.5, 0, 2.0}, RoundCase{2.5, 0, 3.0}, RoundCase{7.0, 4, 7.0}, RoundCase{-5.0, 2, -5.0},
                      RoundCase{0.0, 2, 0.0}, RoundCase{1234.5678, 2, 1234.57}, RoundCase{1234.5678, 4, 1234.5678},
                      RoundCase{19.999, 2, 20.0},
                      // Negative amounts round to d decimals too; halves go up (towards +infinity).
                      RoundCase{-1.234, 2, -1.23}, RoundCase{-1.236, 2, -1.24}, RoundCase{-2.5, 0, -2.0},
                      RoundCase{-0.125, 2, -0.12}, RoundCase{-1234.5678, 2, -1234.57},
                      // d of 0 or less: whole numbers.
                      RoundCase{2.4, 0, 2.0}, RoundCase{2.5, -1, 3.0}, RoundCase{41.7, -3, 42.0}));

} // namespace
