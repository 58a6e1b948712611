#pragma once
// The description card of a table: thirteen text values kept in section
// "Descrizione Tavolo N" of the settings file "Velmora.ini".

#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>
#include <string_view>

namespace records {
class TIniFile;
}

namespace tables {

constexpr int kTableCount = 100;

// The card's keys in their order: the order of writing, of the register's
// fields and of the summary's columns.
inline constexpr std::array<std::string_view, 13> kCardKeys{
    "Nome",      "Capienza", "Collocazione", "Utilizzo",        "Difetti",      "Cameriere", "Casa",
    "Cellulare", "Giorni",   "Recapito",     "Equipaggiamento", "Allestimento", "Note",
};
constexpr int kCardValues = int(kCardKeys.size());

// The place of `key` in the card; a key the card lacks does not compile.
consteval int cardIndex(std::string_view key)
{
    for (int i = 0; i < kCardValues; ++i) {
        if (kCardKeys[i] == key)
            return i;
    }
    throw std::logic_error("key not on the table card");
}

// The thirteen values in key order.
using TableCard = std::array<QString, kCardValues>;

// kCardKeys as texts: "Nome", "Capienza", ... "Note".
const QStringList &cardKeys();
// "Descrizione Tavolo " + n, n in decimal without leading zeros.
QString cardSection(int table);
// The settings file in the program folder.
QString settingsPath();
// The table a text names: its trimmed text equal to "1".."100"; 0 for any other text.
int tableNumber(const QString &text);

// Each value as the file holds it (not trimmed); missing keys read as "".
TableCard ReadTableCard(const records::TIniFile &ini, int table);
// Writes all thirteen values, trimmed, in key order. A table outside 1..100
// is never written (returns false). Nothing reaches the disk before close().
bool WriteTableCard(records::TIniFile &ini, int table, const TableCard &card);

} // namespace tables
