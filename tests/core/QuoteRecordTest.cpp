// The quote record on disk, the yearly archive and the year that names it.

#include "core/QuoteRecord.h"
#include "records/RecordFile.h"

#include "support/VelmoraTest.h"

#include <QFile>

using quotes::QuoteRecord;

namespace {

// Every field a text of its own, as long as its field holds.
QuoteRecord fullQuote(QChar fill)
{
    QuoteRecord q;
    for (std::size_t i = 0; i < quotes::kQuoteLayout.count(); ++i) {
        const int capacity = quotes::kQuoteLayout.declaration(i).capacity;
        // The one-based index comes first so that fields of equal capacity still hold different
        // texts, then fill characters up to the capacity: index 4, of capacity 30, gets "5" and 29
        // fills, exactly 30 long.
        q.at(i) = (QString::number(i + 1) + QString(capacity, fill)).left(capacity);
    }
    return q;
}

class QuoteRecordTest : public VelmoraTest {
protected:
    // Named after the year 2014, the same path quoteArchivePath gives for that year, as the last
    // test checks.
    QString archivePath() const { return path(QStringLiteral("2014.mnu")); }
};

TEST(QuoteLayout, FieldsStandWhereTheFileHasThem)
{
    struct Golden {
        const char *name;
        int offset, capacity;
    };
    // Each field starts one byte after the previous one ends, that byte holding its length:
    // Ristorante has its length byte at 0 and its text at 1 to 250, so IntRigo02 starts at 251;
    // Desc03 at 4590 plus 1 plus 250 gives the record's 4841 bytes.
    const Golden golden[] = {
        {"Ristorante", 0, 250},   {"IntRigo02", 251, 250},  {"IntRigo03", 502, 250},        {"IntRigo04", 753, 250},
        {"NumFatt", 1004, 30},    {"Data", 1035, 10},       {"TipoEvento", 1046, 50},       {"DataEvento", 1097, 10},
        {"OraInizio", 1108, 5},   {"TotPersone", 1114, 3},  {"TotTavoli", 1118, 3},         {"Cliente", 1122, 50},
        {"PartitaIva", 1173, 11}, {"CodFisc", 1185, 16},    {"Recapito", 1202, 50},         {"IndirizzoRes", 1253, 50},
        {"ComuneRes", 1304, 50},  {"CapRes", 1355, 5},      {"ProvRes", 1361, 2},           {"Pagamento", 1364, 50},
        {"Aperitivi", 1415, 250}, {"PrezzoApe", 1666, 10},  {"Antipasti", 1677, 250},       {"PrezzoAnt", 1928, 10},
        {"Primi", 1939, 250},     {"PrezzoPri", 2190, 10},  {"Secondi", 2201, 250},         {"PrezzoSec", 2452, 10},
        {"Contorni", 2463, 250},  {"PrezzoCon", 2714, 10},  {"Dessert", 2725, 250},         {"PrezzoDes", 2976, 10},
        {"Bevande", 2987, 250},   {"PrezzoBev", 3238, 10},  {"TotalePreventivo", 3249, 50}, {"Acconto", 3300, 10},
        {"Saldo", 3311, 10},      {"TotaleMenu", 3322, 12}, {"File01", 3335, 250},          {"File02", 3586, 250},
        {"File03", 3837, 250},    {"Desc01", 4088, 250},    {"Desc02", 4339, 250},          {"Desc03", 4590, 250},
    };
    // The table must name every field of the layout, so a field added or removed fails here before
    // any offset is compared.
    ASSERT_EQ(std::size(golden), quotes::kQuoteLayout.count());

    const QuoteRecord q = fullQuote(QLatin1Char('x'));
    const QByteArray bytes = q.write();
    ASSERT_EQ(bytes.size(), 4841);
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        SCOPED_TRACE(golden[i].name);
        EXPECT_EQ(quotes::kQuoteLayout.declaration(i).name, golden[i].name);
        EXPECT_EQ(quotes::kQuoteLayout.field(i).offset, golden[i].offset);
        EXPECT_EQ(quotes::kQuoteLayout.field(i).capacity, golden[i].capacity);
        // The length byte, then the text filling the whole field.
        EXPECT_EQ(quint8(bytes.at(golden[i].offset)), golden[i].capacity);
        // Digits and the fill are ASCII, so Latin-1 gives the same bytes as the file's
        // Windows-1252.
        EXPECT_EQ(bytes.mid(golden[i].offset + 1, golden[i].capacity), q.at(i).toLatin1());
    }
    EXPECT_EQ(QuoteRecord::read(bytes), q);
}

TEST_F(QuoteRecordTest, StoringTrimsAndCutsToTheCapacities)
{
    QuoteRecord q;
    q["Cliente"] = QStringLiteral("  Rossi Mario \t");
    q["Desc01"] = QString(300, QLatin1Char('d')); // the attachments dialog limits nothing
    q["Saldo"] = QStringLiteral("-1234567,89");   // 11 characters in a field of 10
    // Exactly as long as its field of 50, so it comes back whole.
    q["TotalePreventivo"] = QString(50, QLatin1Char('9'));
    q["ComuneRes"] = QStringLiteral("Città");
    records::Archive archive =
        quotes::quoteArchive(QStringLiteral("  ") + archivePath() + QStringLiteral(" ")); // the label's path, trimmed
    // The first record appended is number 1: records are counted from one, as read(1) relies on.
    ASSERT_EQ(archive.append(q.write()), 1);
    const QuoteRecord back = QuoteRecord::read(archive.read(1));
    EXPECT_EQ(back["Cliente"], QStringLiteral("Rossi Mario"));
    EXPECT_EQ(back["Desc01"], QString(250, QLatin1Char('d')));
    // A value too long keeps its left part: the last digit of -1234567,89 is lost.
    EXPECT_EQ(back["Saldo"], QStringLiteral("-1234567,8"));
    EXPECT_EQ(back["TotalePreventivo"], q["TotalePreventivo"]);
    EXPECT_EQ(back["ComuneRes"], QStringLiteral("Città"));
    // Windows-1252 on disk: one byte for the accented letter.
    EXPECT_EQ(readFile(QStringLiteral("2014.mnu")).mid(1304, 6), QByteArray("\x05"
                                                                            "Citt\xE0"));
}

TEST_F(QuoteRecordTest, AMissingArchiveIsEmptyAndCreatedAtFirstUse)
{
    records::Archive archive = quotes::quoteArchive(archivePath());
    EXPECT_EQ(archive.count(), 0);
    ASSERT_TRUE(QFile::exists(archivePath()));
    EXPECT_EQ(QFile(archivePath()).size(), 0);
    // Record 1 of an empty archive does not exist, so reading it throws instead of giving empty
    // bytes.
    EXPECT_THROW(archive.read(1), records::FileError);
}

TEST_F(QuoteRecordTest, OverwritingRecordThreeTouchesOnlyItsBytes)
{
    records::Archive archive = quotes::quoteArchive(archivePath());
    // Four records, each with its own fill from 'a' to 'd', so a write into the wrong record would
    // show.
    for (int i = 0; i < 4; ++i)
        archive.append(fullQuote(QChar(u'a' + i)).write());
    const QByteArray before = readFile(QStringLiteral("2014.mnu"));
    ASSERT_EQ(before.size(), 4 * 4841);

    QuoteRecord changed = QuoteRecord::read(archive.read(3));
    changed["NumFatt"] = QStringLiteral("4/2014"); // any number, whatever the archive's year
    changed["Data"] = QStringLiteral("10/01/2014");
    archive.overwrite(3, changed.write());

    const QByteArray after = readFile(QStringLiteral("2014.mnu"));
    ASSERT_EQ(after.size(), before.size());
    // Record 3 starts after two records, at 2 × 4841 = 9682, and ends at 3 × 4841 = 14523;
    // everything outside that span must be the same bytes.
    EXPECT_EQ(after.left(9682), before.left(9682));
    EXPECT_EQ(after.mid(14523), before.mid(14523));
    EXPECT_NE(after.mid(9682, 4841), before.mid(9682, 4841));
    EXPECT_EQ(QuoteRecord::read(archive.read(3)), changed);

    std::vector<qint64> seen;
    // The callback returns true each time, and the numbers it receives are the one-based record
    // numbers, in file order.
    archive.scan([&](qint64 n, const QByteArray &) {
        seen.push_back(n);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3, 4}));
    EXPECT_THROW(archive.overwrite(5, changed.write()), records::FileError); // never a hole
}

TEST_F(QuoteRecordTest, TheYearIsFourAsciiDigits)
{
    // Only exactly four ASCII digits pass: "0000" is accepted, while fullwidth digits, path
    // characters, blanks, three or five digits and a null string are refused, since the year
    // becomes part of a file name.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("2014"), true},   {QStringLiteral("0000"), true},      {QStringLiteral("214"), false},
        {QStringLiteral("20145"), false}, {QStringLiteral("../x"), false},     {QStringLiteral("20 4"), false},
        {QStringLiteral(" 201"), false},  {QStringLiteral("２０１４"), false}, {QString(), false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(quotes::isQuoteYear(text), valid) << text.toStdString();
    // The archive of a year is the year's text with ".mnu" under the fixture's path.
    EXPECT_EQ(quotes::quoteArchivePath(QStringLiteral("2014")), path(QStringLiteral("2014.mnu")));
}

} // namespace
