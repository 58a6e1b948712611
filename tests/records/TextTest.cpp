// Trimming (Overview, Conventions) and the Windows-1252 code page.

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

} // namespace
