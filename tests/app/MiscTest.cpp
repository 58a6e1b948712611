// The opener, the date reading and the shared text and number helpers.

#include "ui/Misc.h"
#include "core/Dates.h"

#include "support/VelmoraTest.h"

#include <QDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// --- LeftStr / MidStr --------------------------------------------

struct CutCase {
    // The text is read by QString::fromUtf16 up to its terminating null, so each case must be a
    // null-terminated u"" literal.
    const char16_t *s;
    int start; // MidStr only
    int count;
    const char16_t *expected;
};

// LeftStr keeps at most count leading characters: 0 gives an empty result, and any count at or
// past the length, up to 65535, gives the whole string.
class LeftStrTest : public ::testing::TestWithParam<CutCase> {};
TEST_P(LeftStrTest, Cuts)
{
    const CutCase &c = GetParam();
    // The count is cast to std::uint16_t, so 65535 is the largest value a case can pass, and the
    // last case checks that it still returns the whole string.
    EXPECT_EQ(LeftStr(QString::fromUtf16(c.s), std::uint16_t(c.count)), QString::fromUtf16(c.expected));
}
// "perché" with a count of 6 keeps the é, because é is a single UTF-16 unit here.
INSTANTIATE_TEST_SUITE_P(Cases, LeftStrTest,
                         ::testing::Values(CutCase{u"abc", 0, 5, u"abc"}, CutCase{u"abc", 0, 0, u""},
                                           CutCase{u"", 0, 3, u""}, CutCase{u"abc", 0, 2, u"ab"},
                                           CutCase{u"abc", 0, 3, u"abc"}, CutCase{u"perché", 0, 6, u"perché"},
                                           CutCase{u"abc", 0, 65535, u"abc"}));

// MidStr counts start from 1: for "12/05/2024", start 7 and count 4 take characters 7 to 10,
// giving "2024". A start of 0 behaves like 1, and a count running past the end stops at the last
// character.
class MidStrTest : public ::testing::TestWithParam<CutCase> {};
TEST_P(MidStrTest, Cuts)
{
    const CutCase &c = GetParam();
    EXPECT_EQ(MidStr(QString::fromUtf16(c.s), std::uint16_t(c.start), std::uint16_t(c.count)),
              QString::fromUtf16(c.expected));
}
// "abc" with start 3 gives "c" but start 4 gives empty, so the last start that yields anything
// equals the length. The cases "abc", 1, 65535 and 65535, 65535 check both limits of the 16-bit
// arguments.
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

// IsStrANumber accepts only the ASCII digits 0 to 9. Signs, commas, points, blanks at either end,
// letters, full-width digits and other scripts' digits all make it false. There is no length
// limit, since 11 digits pass, and the empty string counts as true.
class IsStrANumberTest : public ::testing::TestWithParam<BoolCase> {};
TEST_P(IsStrANumberTest, Answers)
{
    // The input is streamed into the failure message so the failing parameter can be seen.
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

// --- IsDate (today is 12/12/2026 in the fake world) -----------------------------

class IsDateTest : public VelmoraTest, public ::testing::WithParamInterface<BoolCase> {};
// IsDate runs under the VelmoraTest fixture, so the fake clock fixes today at 12/12/2026, and that
// date decides both the year used when none is written and the window for two-digit years.
TEST_P(IsDateTest, Answers)
{
    EXPECT_EQ(IsDate(QString::fromUtf16(GetParam().s)), GetParam().expected)
        << '"' << QString::fromUtf16(GetParam().s).toStdString() << '"';
}
// The expected format is day/month with an optional /year and at most one trailing "/". Only "/"
// separates the parts, and only U+0020 blanks may surround them. Days are checked against real
// month lengths and Gregorian leap years: 1900 is not a leap year, 2000 and 2400 are. Years run
// from 1 to 9999. A three-digit year is taken literally, so 004 is year 4, whereas one- or
// two-digit years go through the window, so 0 is 2000 and 4 is 2004. Leading zeros are allowed, as
// "0001/0001/2015" shows.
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

// Moving the fake clock shows that the window follows the current year. From 2024 it runs from
// 1974 to 2073, so 72 maps to 2072 and 76 to 1976. From 2027 it runs from 1977 to 2076, so 76 maps
// to 2076. That is 50 years back to 49 ahead. A missing year also follows the clock: 29/02 is
// valid in 2024 and not in 2027.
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

// --- Rounder ---------------------------------------------------------------------

struct RoundCase {
    double x;
    int d;
    double expected;
};

// Rounder rounds to d decimals and sends halves towards +infinity. EXPECT_EQ compares doubles
// exactly, so each expected value must be the double that the rounding actually produces.
class RounderTest : public ::testing::TestWithParam<RoundCase> {};
TEST_P(RounderTest, Rounds)
{
    const RoundCase &c = GetParam();
    // On failure, the input and the number of decimals are printed.
    EXPECT_EQ(Rounder(c.x, c.d), c.expected) << c.x << " to " << c.d;
}
// 1.005 and 2.675 are stored as doubles just below the half, so they round down. 0.125 is stored
// exactly, so it rounds up to 0.13. On the negative side, -2.5 goes to -2.0 and -0.125 to -0.12,
// so halves are not rounded away from zero. A d of 0 or less rounds to whole numbers: 41.7 with -3
// gives 42.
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

// --- TMisc::Open ----------------------------------------------------------------------

class OpenTest : public VelmoraTest {};

// Open removes one pair of surrounding double quotes and passes the path on as a local-file URL.
// fake.opened records each URL handed to the desktop, so a size of 1 means exactly one open.
TEST_F(OpenTest, QuotedPathWithBlanksOpensTheFile)
{
    const QString file = fake.folder + QStringLiteral("Prenotazioni Pranzo.xls");
    TMisc::Open(QLatin1Char('"') + file + QLatin1Char('"'));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(fake.opened[0].isLocalFile());
    EXPECT_EQ(fake.opened[0].toLocalFile(), file);
}

TEST_F(OpenTest, PathWithShellCharactersReachesTheDesktopUnchanged)
{
    // Quotes, $, backquotes, backslashes, ;, &, %, # and ? must all come back unchanged from
    // toLocalFile, so Open neither interprets nor escapes any of them.
    const QString file = fake.folder + QStringLiteral("a\"b $HOME `id` c\\d; rm -rf x & % # ? è.pdf");
    TMisc::Open(QLatin1Char('"') + file + QLatin1Char('"'));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(fake.opened[0].isLocalFile());
    EXPECT_EQ(fake.opened[0].toLocalFile(), file);
}

// Only the outer pair of quotes is removed; the inner quotes stay part of the file name.
TEST_F(OpenTest, OnlyOnePairOfQuotesGoes)
{
    const QString file = QStringLiteral("/tmp/\"quoted\"");
    TMisc::Open(QLatin1Char('"') + file + QLatin1Char('"'));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), file);
}

TEST_F(OpenTest, UnquotedPathOpensToo)
{
    TMisc::Open(QStringLiteral("/tmp/Velmora/Guida.pdf"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), QStringLiteral("/tmp/Velmora/Guida.pdf"));
}

// A relative name is made absolute against QDir::current(), not against fake.folder.
TEST_F(OpenTest, RelativePathIsTakenFromTheCurrentFolder)
{
    TMisc::Open(QStringLiteral("\"Velmora.xls\""));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("Velmora.xls")));
}

// A string with a scheme opens as a URL rather than a file, and the toString round-trip shows that
// its query is kept as written.
TEST_F(OpenTest, BareWebAddress)
{
    TMisc::Open(QStringLiteral("https://www.velmora.it/guida?x=1"));
    ASSERT_EQ(fake.opened.size(), 1u);
    const QUrl &url = fake.opened[0];
    EXPECT_FALSE(url.isLocalFile());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("www.velmora.it"));
    EXPECT_EQ(url.toString(), QStringLiteral("https://www.velmora.it/guida?x=1"));
}

// A blank in an http path reaches the desktop percent-encoded as %20.
TEST_F(OpenTest, HttpWithBlanksIsPercentEncoded)
{
    TMisc::Open(QStringLiteral("http://example.org/a b"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toEncoded(), QByteArray("http://example.org/a%20b"));
}

// The mailto target is written with raw blanks, a slash, a comma and é. Its subject and body must
// still decode back exactly, so Open has to read the query into separate items instead of taking
// the string as one opaque path.
TEST_F(OpenTest, MailtoWithSubjectAndBodyUnencoded)
{
    TMisc::Open(
        QStringLiteral("\"mailto:info@velmora.it?subject=Prenotazione del 12/12&body=Buongiorno, perché no?\""));
    ASSERT_EQ(fake.opened.size(), 1u);
    const QUrl &url = fake.opened[0];
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("info@velmora.it"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Prenotazione del 12/12"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Buongiorno, perché no?"));
    // What reaches the desktop is a well-formed URL: no raw blank in it.
    EXPECT_FALSE(url.toEncoded().contains(' '));
}

TEST_F(OpenTest, BareMailto)
{
    TMisc::Open(QStringLiteral("mailto:mario.rossi@example.it"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0].toString(), QStringLiteral("mailto:mario.rossi@example.it"));
}

// "C:" could parse as a one-letter scheme, but the test expects it to be treated as a local file.
TEST_F(OpenTest, DriveLetterIsNotAScheme)
{
    TMisc::Open(QStringLiteral("\"C:/Dati/Clienti.pdf\""));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_TRUE(fake.opened[0].isLocalFile());
}

// Neither a null string nor a bare pair of quotes opens anything or shows a message.
TEST_F(OpenTest, EmptyTargetOpensNothing)
{
    TMisc::Open(QString());
    TMisc::Open(QStringLiteral("\"\""));
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_TRUE(fake.messages.empty());
}

} // namespace
