#pragma once
// The description card of a table: thirteen text values kept in section
// "Descrizione Tavolo N" of the settings file "Velmora.ini".

#include <QString>
#include <QStringList>
#include <array>

namespace records {
class TIniFile;
}

namespace tables {

constexpr int kTableCount = 100;
constexpr int kCardValues = 13;

// The thirteen values in key order (the order of writing, of the register's
// fields and of the summary's columns).
using TableCard = std::array<QString, kCardValues>;

// "Nome", "Capienza", ... "Note".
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
