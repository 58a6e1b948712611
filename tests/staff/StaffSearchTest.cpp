// The staff search: filters and list lines, and the waiter's values handed to
// a table card.

#include "staff/StaffSearch.h"
#include "tables/TfrmTavoli.h"

#include <QLineEdit>

#include "StaffFixture.h"

#include <gtest/gtest.h>

using namespace staff;
using namespace Qt::StringLiterals;

namespace {

StaffCard card(const QString &cognome, const QString &nome, const QString &note = QString())
{
    StaffCard c = stafftest::freshCard(cognome, nome);
    c["Note"] = note;
    return c;
}

TEST(StaffListLine, ColumnsStandAtFixedPlaces)
{
    StaffCard c = card(QStringLiteral(" Rossi "), QStringLiteral("Mario"), QStringLiteral(" turni serali "));
    c["CodFisc"] = QStringLiteral("RSSMRA80A01H501U");
    c["Codice"] = QStringLiteral("Cameriere di sala con una mansione lunga");
    c["Recapito"] = QStringLiteral("333 1234567");
    const QString line = StaffListLine(c);
    EXPECT_EQ(line, QStringLiteral("Rossi Mario                   C.F. RSSMRA80A01H501U  "
                                   "Mans. Cameriere di sala con un  Tel. 333 1234567     Note: turni serali"));
    EXPECT_EQ(line.mid(28, 7), QStringLiteral("  C.F. "));
    EXPECT_EQ(line.mid(104, 8), QStringLiteral("  Note: "));

    // The name column is not trimmed as a whole, and is cut at 28.
    EXPECT_EQ(StaffListLine(card(u"Rossi"_s, QString())).left(29), u"Rossi"_s + QString(24, QLatin1Char(' ')));
    EXPECT_EQ(StaffListLine(card(QString(), QStringLiteral("Mario"))).left(6), QStringLiteral(" Mario"));
    EXPECT_EQ(StaffListLine(card(QStringLiteral("Della Valle Bartolomei"), QStringLiteral("Massimiliano"))).left(35),
              QStringLiteral("Della Valle Bartolomei Massi  C.F. "));
    // No notes: the line ends with the label of the notes.
    EXPECT_TRUE(StaffListLine(card(u"Rossi"_s, u"Mario"_s)).endsWith(u"  Note: "_s));
}

TEST(StaffFilters, EachFilterIsTheEditOfARecordField)
{
    const QList<ui::ListFilter> filters = staffSearchFilters();
    ASSERT_EQ(filters.size(), 10);
    for (const ui::ListFilter &f : filters) {
        const std::string_view field = kStaffLayout.declaration(f.field).name;
        EXPECT_EQ(QString::fromLatin1(f.control), QStringLiteral("txt") + QLatin1String(field.data(), field.size()));
    }
}

TEST(WaiterValues, TheChosenCardFillsTheSixTableCardValuesUncut)
{
    StaffCard c = card(u"Della Valle Bartolomei Fontanarosa Giustiniani"_s, u" Massimiliano "_s);
    c["TelCasa"] = QStringLiteral(" 02 1234567 ");
    c["TelCel"] = QString(50, QLatin1Char('3')); // more than the table card takes from the keyboard
    c["Familiari"] = QStringLiteral("Sera");
    c["Recapito"].clear();
    c["Prodotti"] = QStringLiteral("Divisa, badge");
    TfrmTavoli table;
    table.show();
    table.txtRecapito->setText(u"vecchio"_s);
    table.receiveWaiter(c);
    EXPECT_EQ(table.txtCameriere->text(), u"Della Valle Bartolomei Fontanarosa Giustiniani Massimiliano"_s);
    EXPECT_EQ(table.txtTelCasa->text(), u"02 1234567"_s);
    EXPECT_EQ(table.txtTelCel->text(), QString(50, QLatin1Char('3')));
    EXPECT_EQ(table.txtGiorni->text(), u"Sera"_s);
    EXPECT_EQ(table.txtRecapito->text(), QString());
    EXPECT_EQ(table.txtEquipaggiamento->text(), u"Divisa, badge"_s);
    table.receiveWaiter(card(u"Rossi"_s, QString()));
    EXPECT_EQ(table.txtCameriere->text(), u"Rossi "_s);
    // An old staff record holding control characters: a tab becomes a blank, the rest stays out.
    c = card(u"Rossi\tBianchi\x1B[1m"_s, u"Anna"_s);
    c["TelCel"] = u"333\x7F"
                  u"123\0"_s;
    table.receiveWaiter(c);
    EXPECT_EQ(table.txtCameriere->text(), u"Rossi Bianchi[1m Anna"_s);
    EXPECT_EQ(table.txtTelCel->text(), u"333123"_s);
}

} // namespace
