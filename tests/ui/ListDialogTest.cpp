// The list dialog's text rules: fixed-width columns, the list's order, and
// the letters A to Z as the only ones that fold.

#include "ui/ListDialog.h"
#include "records/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(ListLines, PadColumnLeftAlignsAndCuts)
{
    const struct {
        const char *x;
        int n;
        const char *padded;
    } cases[] = {
        {"Rossi", 8, "Rossi   "}, {"  Rossi  ", 8, "Rossi   "}, {"Rossi Mario", 5, "Rossi"},
        {"", 3, "   "},           {"\tRossi\r\n", 6, "Rossi "}, {"abc", 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadColumn(QString::fromLatin1(c.x), c.n).toStdString(), c.padded) << c.x;
}

TEST(ListLines, OnlyTheLettersAToZFold)
{
    EXPECT_EQ(ui::lowerAZ(QStringLiteral("ROSSI Àngelo É z[")), QStringLiteral("rossi Àngelo É z["));
}

TEST(ListLines, TheListsOrder)
{
    EXPECT_TRUE(ui::listLineLess(QStringLiteral("alfa"), QStringLiteral("Beta")));  // a..z taken as A..Z
    EXPECT_TRUE(ui::listLineLess(QStringLiteral("ALFA"), QStringLiteral("alfaa"))); // a beginning comes first
    EXPECT_TRUE(ui::listLineLess(QStringLiteral("Zeta"), QStringLiteral("[x")));    // 'Z' 0x5A, '[' 0x5B
    EXPECT_TRUE(ui::listLineLess(QStringLiteral("zeta"), QStringLiteral("[x")));
    EXPECT_TRUE(ui::listLineLess(QStringLiteral("a"), QStringLiteral("_x"))); // 'A' 0x41, '_' 0x5F
    EXPECT_TRUE(ui::listLineLess(QStringLiteral(" Rossi"), QStringLiteral("Abate")));
    EXPECT_TRUE(ui::listLineLess(QStringLiteral("Zorro"), QStringLiteral("Àngelo"))); // accented letters by code
    EXPECT_FALSE(ui::listLineLess(QStringLiteral("alfa"), QStringLiteral("ALFA")));
    EXPECT_FALSE(ui::listLineLess(QStringLiteral("ALFA"), QStringLiteral("alfa")));

    QVector<ui::ListEntry> entries{{"beta", 1}, {"ALFA", 2}, {"Beta", 3}, {"alfa", 4}, {"alf", 5}};
    ui::sortEntries(entries);
    const QVector<ui::ListEntry> sorted{{"alf", 5}, {"ALFA", 2}, {"alfa", 4}, {"beta", 1}, {"Beta", 3}};
    EXPECT_EQ(entries, sorted); // equal lines keep the archive's order
}

} // namespace
