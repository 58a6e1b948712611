/*
 * Reads and writes one table's thirteen description values in the settings file, one section per
 * table. Each value sits under the key at the same index of the card's key list, so the array
 * order and the key order must stay the same.
 */
#include "core/TableCard.h"

#include "core/Place.h"
#include "records/IniFile.h"
#include "records/Text.h"

namespace tables {

const QStringList &cardKeys()
{
    // Built once, on the first call, from kCardKeys; every later call returns the same list.
    static const QStringList keys = [] {
        QStringList list;
        for (std::string_view key : kCardKeys)
            list << QString::fromLatin1(key.data(), qsizetype(key.size()));
        return list;
    }();
    return keys;
}

QString cardSection(int table) { return QStringLiteral("Descrizione Tavolo ") + QString::number(table); }

QString settingsPath() { return core::programFolder() + QStringLiteral("Velmora.ini"); }

int tableNumber(const QString &text)
{
    // String equality with "1".."100": "07", "+7" or "7.0" name no table.
    const QString t = records::trimText(text);
    bool ok = false;
    const int n = t.toInt(&ok);
    // Comparing with QString::number(n) rejects other spellings: "07" parses to 7, but 7 prints as
    // "7", so the result is 0.
    return ok && n >= 1 && n <= kTableCount && QString::number(n) == t ? n : 0;
}

TableCard ReadTableCard(const records::TIniFile &ini, int table)
{
    TableCard card;
    // A table outside 1..100 gives thirteen empty values without reading the file.
    if (table < 1 || table > kTableCount)
        return card;
    const QString section = cardSection(table);
    // card[i] pairs with cardKeys()[i], so every value goes under its own key.
    for (int i = 0; i < kCardValues; ++i)
        card[i] = ini.ReadString(section, cardKeys().at(i), QString());
    return card;
}

bool WriteTableCard(records::TIniFile &ini, int table, const TableCard &card)
{
    if (table < 1 || table > kTableCount)
        return false;
    const QString section = cardSection(table);
    for (int i = 0; i < kCardValues; ++i)
        ini.WriteString(section, cardKeys().at(i), records::trimText(card[i]));
    return true;
}

} // namespace tables
