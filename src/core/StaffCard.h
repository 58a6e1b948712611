#pragma once
// The staff card: one record of 4,043 bytes in "Dipendenti.pro", 51 text
// fields in a row (the 45 edits of the card, then the paths and descriptions
// of its three attachments). Numbers, codes, amounts and dates are text as
// typed. Records are appended or overwritten in place, never removed, so a
// record's number is its place in the file for ever.

#include "records/Archive.h"
#include "records/RecordLayout.h"

#include <QString>

namespace staff {

inline constexpr records::RecordLayout<51> kStaffLayout{{{
    {"Cognome", 50},     {"Nome", 50},        {"CodFisc", 16},   {"Sesso", 1},          {"DataNasc", 10},
    {"ComuneNasc", 50},  {"ProvNasc", 2},     {"Iva", 11},       {"Indirizzo", 50},     {"Cap", 5},
    {"ComuneRes", 50},   {"ProvRes", 2},      {"Stato", 50},     {"Familiari", 250},    {"Recapito", 50},
    {"TelCasa", 50},     {"TelCel", 50},      {"TelUff", 50},    {"Fax", 50},           {"Email", 50},
    {"Qualifiche", 250}, {"Professione", 50}, {"Iban", 27},      {"Intestatario", 50},  {"Banca", 50},
    {"Carta", 50},       {"ScadeCarta", 10},  {"Prodotti", 250}, {"Pagamento", 120},    {"Note", 250},
    {"TipoDoc", 50},     {"NumDoc", 50},      {"EnteRil", 50},   {"DataRil", 10},       {"DataSca", 10},
    {"Codice", 30},      {"Categoria", 50},   {"Zona", 50},      {"Acquisto", 50},      {"Decorrenza", 10},
    {"Scadenza", 10},    {"Preavviso", 3},    {"Totale", 15},    {"Frazionamento", 50}, {"Rata", 50},
    {"File01", 250},     {"File02", 250},     {"File03", 250},   {"Desc01", 250},       {"Desc02", 250},
    {"Desc03", 250},
}}};
static_assert(kStaffLayout.size() == 4043);

constexpr int kStaffRecordSize = kStaffLayout.size();
inline const QString kStaffArchiveName = QStringLiteral("Dipendenti.pro");

// One staff card's values, named as the record's fields: card["Cognome"].
// Texts are kept as the window hands them over; storing trims them and cuts
// them to their capacities.
using StaffCard = records::Values<kStaffLayout>;
using StaffField = records::FieldOf<kStaffLayout>;

// The trimmed surname, one blank and the trimmed name, not trimmed again as a
// whole: a card without a name ends in a blank, one without a surname begins
// with one.
QString staffFullName(const StaffCard &card);
// The same in a column of n characters (blanks added, or cut at n).
QString staffNameColumn(const StaffCard &card, int n);

// "Dipendenti.pro" in the program folder.
QString staffArchivePath();
records::Archive staffArchive();

} // namespace staff
