// The quotes' sections of the settings file: numbering and restaurant heading.

#include "core/QuoteSettings.h"
#include "records/Error.h"

#include "support/VelmoraTest.h"

#include <QDir>

using quotes::NumberingSettings;
using quotes::RestaurantHeading;

namespace {

// A fixed date keeps the "/2015" year suffix the same on every run; the year is taken from this
// date passed in, whatever archive is open.
const QDate kToday(2015, 6, 1);

// The number is the start plus the quotes already in the archive. A blank start behaves as 1 (""
// with 4 quotes gives "5"), "-5" with 7 gives "2", and 2147483647 plus 1 gives 2147483648, so the
// sum does not wrap at 32 bits.
TEST(QuoteNumbering, StartPlusQuotesInTheArchive)
{
    // Both texts are converted from UTF-8 so that "Sì" keeps its accented letter.
    struct Case {
        const char *inizio;
        const char *annoSolare;
        qint64 count;
        const char *expected;
    };
    const Case cases[] = {
        {"", "", 0, "1"}, // no settings at all
        {"", "", 4, "5"},
        {"100", "Sì", 7, "107/2015"}, // the current year, whatever archive is open
        {"100", "No", 7, "107"},
        {"100", "si", 7, "107"}, // only exactly "Sì" adds the year
        {" 100 ", " Sì ", 7, "107/2015"},
        {"0", "", 0, "0"},
        {"00012", "", 0, "12"},
        {"-5", "", 7, "2"},
        {"+3", "", 1, "4"},
        {"2147483647", "", 1, "2147483648"},
    };
    for (const Case &c : cases) {
        const NumberingSettings settings{QString::fromUtf8(c.inizio), QString::fromUtf8(c.annoSolare)};
        // The start text is streamed into the failure message so a failing case can be found in
        // the table.
        EXPECT_EQ(quotes::formQuoteNumber(settings, c.count, kToday), QString::fromUtf8(c.expected)) << c.inizio;
    }
}

// Only whole decimal numbers within the 32-bit range are accepted as a start. Lone signs,
// hexadecimal, a comma, an inner blank, full-width digits and values one past either 32-bit bound
// all throw records::FileError.
TEST(QuoteNumbering, AStartThatIsNoWholeNumberIsAnArchiveFailure)
{
    for (const char *bad : {"12a", "1,5", "1 2", "+", "-", "0x10", "2147483648", "-2147483649", "１２"}) {
        const NumberingSettings settings{QString::fromUtf8(bad), QStringLiteral("Sì")};
        EXPECT_THROW(quotes::formQuoteNumber(settings, 3, kToday), records::FileError) << bad;
    }
}

// Normalizing keeps a form the formatter accepts. Blank or unreadable text becomes "1", leading
// zeros drop ("00012" gives "12"), and a single comma fraction rounds half up ("12,5" gives "13",
// "12,4" gives "12"). "1,2,3" counts as unreadable.
TEST(QuoteNumbering, StartFieldWhenLeft)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "1"},      {"   ", "1"}, {"00012", "12"}, {"12,5", "13"},
        {"12,4", "12"}, {"abc", "1"}, {"1,2,3", "1"},  {"0", "0"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(quotes::normalizeStartNumber(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

class QuoteSettingsTest : public VelmoraTest {};

// With no settings file the start is empty and no year follows. Writing trims " 100 " to "100",
// and `true` is stored as the UTF-8 bytes of "Sì".
TEST_F(QuoteSettingsTest, NumberingIsWrittenAndReadBack)
{
    NumberingSettings none = quotes::readNumbering();
    EXPECT_TRUE(none.Inizio.isEmpty());
    EXPECT_FALSE(quotes::yearFollows(none));

    quotes::writeNumbering(QStringLiteral(" 100 "), true);
    // The raw bytes are checked so that the section name, the order of the two keys and the UTF-8
    // encoding are all fixed.
    EXPECT_TRUE(readFile(QStringLiteral("Velmora.ini"))
                    .contains(QByteArray("[Numerazione Preventivi]\nInizio=100\nIndicazione Anno Solare=S\xC3\xAC\n")));
    const NumberingSettings back = quotes::readNumbering();
    EXPECT_EQ(back.Inizio, QStringLiteral("100"));
    EXPECT_TRUE(quotes::yearFollows(back));

    // `false` is written as the text "No", not as an empty value.
    quotes::writeNumbering(QStringLiteral("7"), false);
    EXPECT_EQ(quotes::readNumbering().AnnoSolare, QStringLiteral("No"));
}

// The heading's four lines are trimmed, tab included, and markup is kept as text. An empty third
// line is still written as "Rigo 3=". A table section that was already in the file must survive
// the write.
TEST_F(QuoteSettingsTest, HeadingKeepsTheOtherSectionsAndIsTrimmed)
{
    EXPECT_EQ(quotes::readHeading(), RestaurantHeading{}); // no settings file: an empty heading
    writeFile(QStringLiteral("Velmora.ini"), QByteArray("[Descrizione Tavolo 3]\nNome=Tre\n"));

    quotes::writeHeading({QStringLiteral("  <b>Da Mario</b> "), QStringLiteral("Via Roma 1"), QString(),
                          QStringLiteral("Tel. 06 123\t")});
    const QByteArray bytes = readFile(QStringLiteral("Velmora.ini"));
    EXPECT_TRUE(bytes.contains("[Descrizione Tavolo 3]\nNome=Tre\n"));
    EXPECT_TRUE(bytes.contains("[Intestazione Ristorante]\nDenominazione=<b>Da Mario</b>\nRigo 2=Via Roma 1\n"
                               "Rigo 3=\nRigo 4=Tel. 06 123\n"));
    EXPECT_EQ(quotes::readHeading(), (RestaurantHeading{QStringLiteral("<b>Da Mario</b>"), QStringLiteral("Via Roma 1"),
                                                        QString(), QStringLiteral("Tel. 06 123")}));
}

// A folder in the file's place makes `writeHeading` throw records::FileError, and the folder is
// still there afterwards.
TEST_F(QuoteSettingsTest, AHeadingThatCannotBeWrittenThrows)
{
    // A folder in the settings file's place: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Velmora.ini")));
    EXPECT_THROW(quotes::writeHeading({QStringLiteral("Da Mario"), {}, {}, {}}), records::FileError);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Velmora.ini"))).isDir());
}

} // namespace
