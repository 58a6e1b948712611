// Table cards in the settings file: sections, key order, trimming.

#include "core/TableCard.h"
#include "records/IniFile.h"

#include "support/VelmoraTest.h"

using records::TIniFile;
using tables::TableCard;

namespace {

// The written settings file is expected to begin with the UTF-8 byte order mark.
const QByteArray kBom("\xEF\xBB\xBF", 3);

// Each of the kCardValues slots gets the prefix and its 1-based position ("v1" … "v13"), so every
// key's value can be recognised in the output.
TableCard cardOf(const QString &prefix)
{
    TableCard card;
    for (int i = 0; i < tables::kCardValues; ++i)
        card[i] = prefix + QString::number(i + 1);
    return card;
}

class TableCardTest : public VelmoraTest {
protected:
    // The fixture's settings file path, as the code under test computes it.
    QString ini() const { return tables::settingsPath(); }
};

// Sections appear in the order written, under the decimal table number. Their thirteen keys come
// in a fixed order and each section ends with a blank line. "007" is kept as typed, and an empty
// value is still written as "Utilizzo=". The file's bytes are read only after `close()`.
TEST_F(TableCardTest, WritesThirteenKeysInOrderUnderTheDecimalSectionName)
{
    TIniFile f(ini());
    TableCard card = cardOf(QStringLiteral("v"));
    card[1] = QStringLiteral("007"); // capacity kept as typed
    card[3] = QString();             // empty values are written, not left out
    ASSERT_TRUE(tables::WriteTableCard(f, 7, card));
    ASSERT_TRUE(tables::WriteTableCard(f, 100, cardOf(QStringLiteral("c"))));
    f.close();
    const QByteArray bytes = readFile(QStringLiteral("Velmora.ini"));
    EXPECT_EQ(bytes, kBom
                         + QByteArray("[Descrizione Tavolo 7]\nNome=v1\nCapienza=007\nCollocazione=v3\nUtilizzo=\n"
                                      "Difetti=v5\nCameriere=v6\nCasa=v7\nCellulare=v8\nGiorni=v9\nRecapito=v10\n"
                                      "Equipaggiamento=v11\nAllestimento=v12\nNote=v13\n\n"
                                      "[Descrizione Tavolo 100]\nNome=c1\nCapienza=c2\nCollocazione=c3\nUtilizzo=c4\n"
                                      "Difetti=c5\nCameriere=c6\nCasa=c7\nCellulare=c8\nGiorni=c9\nRecapito=c10\n"
                                      "Equipaggiamento=c11\nAllestimento=c12\nNote=c13\n\n"));
}

// Writing trims the name's leading tab and blanks as well as the trailing control character and
// blank, leaving "Sala grande". A value of 101 characters is not cut. The read uses a new TIniFile
// on the same path.
TEST_F(TableCardTest, RoundTripTrimsOnWriteButNotOnRead)
{
    {
        TIniFile f(ini());
        TableCard card = cardOf(QStringLiteral("x"));
        card[0] = QStringLiteral("  \tSala grande \x01 ");
        card[5] = QString(101, QLatin1Char('W')); // longer than the field accepts from the keyboard
        tables::WriteTableCard(f, 12, card);
        f.close();
    }
    TIniFile f(ini());
    const TableCard back = tables::ReadTableCard(f, 12);
    EXPECT_EQ(back[0], QStringLiteral("Sala grande"));
    EXPECT_EQ(back[5], QString(101, QLatin1Char('W')));
    EXPECT_EQ(back[12], QStringLiteral("x13"));

    // In the same object a value with blanks reads back as written: reading never trims.
    f.WriteString(QStringLiteral("Descrizione Tavolo 12"), QStringLiteral("Note"), QStringLiteral("  a  "));
    EXPECT_EQ(tables::ReadTableCard(f, 12)[12], QStringLiteral("  a  "));
}

// A section whose name and keys differ in case is still found, and a missing key reads empty.
// Saving table 9 keeps that section's own header casing, rewrites every key under its standard
// name and leaves the heading section and table 3 intact.
TEST_F(TableCardTest, SavingOneTableLeavesTheOthersAndForeignSectionsIntact)
{
    writeFile(QStringLiteral("Velmora.ini"), kBom
                                                 + QByteArray("[Intestazione Ristorante]\nDenominazione=Da Mario\n\n"
                                                              "[Descrizione Tavolo 3]\nNome=Tre\nCapienza=4\n\n"
                                                              "[descrizione tavolo 9]\nNOME=Nove\n\n"));
    {
        TIniFile f(ini());
        TableCard card = tables::ReadTableCard(f, 9);
        EXPECT_EQ(card[0], QStringLiteral("Nove")); // names match without regard to case
        EXPECT_EQ(card[1], QString());              // a missing key reads empty
        card[1] = QStringLiteral("6");
        tables::WriteTableCard(f, 9, card);
        f.close();
    }
    TIniFile f(ini());
    EXPECT_EQ(f.ReadString(QStringLiteral("Intestazione Ristorante"), QStringLiteral("Denominazione")),
              QStringLiteral("Da Mario"));
    const TableCard three = tables::ReadTableCard(f, 3);
    EXPECT_EQ(three[0], QStringLiteral("Tre"));
    EXPECT_EQ(three[1], QStringLiteral("4"));
    const TableCard nine = tables::ReadTableCard(f, 9);
    EXPECT_EQ(nine[0], QStringLiteral("Nove"));
    EXPECT_EQ(nine[1], QStringLiteral("6"));
    // The partial section now holds all thirteen keys.
    EXPECT_TRUE(f.text().contains(QStringLiteral("[descrizione tavolo 9]\nNome=Nove\nCapienza=6\nCollocazione=\n")));
    EXPECT_TRUE(f.text().contains(QStringLiteral("\nNote=\n")));
    // Table 50 was never saved, so reading it returns a card equal to a default one.
    EXPECT_EQ(tables::ReadTableCard(f, 50), TableCard{}); // never saved: thirteen empty values
}

// Numbers 0, −1, 101 and 1000 make `WriteTableCard` return false and leave the file text empty.
// Reading table 101 returns an empty card.
TEST_F(TableCardTest, TableNumbersOutsideOneToHundredAreNeverWritten)
{
    TIniFile f(ini());
    for (int n : {0, -1, 101, 1000})
        EXPECT_FALSE(tables::WriteTableCard(f, n, cardOf(QStringLiteral("z"))));
    EXPECT_EQ(f.text(), QString());
    EXPECT_EQ(tables::ReadTableCard(f, 101), TableCard{});
}

// Surrounding blanks, tab and newline included, are allowed. A leading zero, a plus sign, a
// fraction, an inner blank, a minus sign, letters and values outside 1 to 100 all give 0.
TEST(TableNumber, OnlyTheDecimalTextsOneToHundredNameATable)
{
    const struct {
        const char *text;
        int table;
    } cases[] = {{"1", 1},   {"100", 100}, {" 12 ", 12}, {"\t7\n", 7}, {"07", 0}, {"+7", 0}, {"0", 0},
                 {"101", 0}, {"", 0},      {"7.0", 0},   {"1 2", 0},   {"-1", 0}, {"x", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(tables::tableNumber(QString::fromLatin1(c.text)), c.table) << c.text;
}

} // namespace
