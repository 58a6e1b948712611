#pragma once
// The staff card: one record of 4,043 bytes in "Dipendenti.pro", 51 text
// fields in a row (the 45 edits of the card, then the paths and descriptions
// of its three attachments). Numbers, codes, amounts and dates are text as
// typed. Records are appended or overwritten in place, never removed, so a
// record's number is its place in the file for ever.

#include "records/Archive.h"
#include "records/RecordLayout.h"
#include "ui/RecordCodec.h"

#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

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
// The first 45 fields are edits of the card; the last 6 are hidden labels.
constexpr int kStaffEditCount = 45;
inline const QString kStaffArchiveName = QStringLiteral("Dipendenti.pro");

// The values of one card, named as the record's fields. Texts are kept as the
// window hands them over; storing trims them and cuts them to their capacities.
struct StaffCard {
    QString Cognome, Nome, CodFisc, Sesso, DataNasc, ComuneNasc, ProvNasc, Iva, Indirizzo, Cap, ComuneRes, ProvRes,
        Stato, Familiari, Recapito, TelCasa, TelCel, TelUff, Fax, Email, Qualifiche, Professione, Iban, Intestatario,
        Banca, Carta, ScadeCarta, Prodotti, Pagamento, Note, TipoDoc, NumDoc, EnteRil, DataRil, DataSca, Codice,
        Categoria, Zona, Acquisto, Decorrenza, Scadenza, Preavviso, Totale, Frazionamento, Rata;
    QString File01, File02, File03, Desc01, Desc02, Desc03;

    bool operator==(const StaffCard &) const = default;

    // Field i (0-based, in record order).
    QString &value(int i);
    const QString &value(int i) const;
    // The field named as in the record ("Cognome", "Rata", "Desc03").
    QString &value(std::string_view name) { return value(int(kStaffLayout.indexOf(name))); }
    const QString &value(std::string_view name) const { return value(int(kStaffLayout.indexOf(name))); }
};

// The name of field i's control on the card: "txt" + the field's name for the
// 45 edits ("txtCognome", "txtProvNasc"), "lbl" + the name for the six hidden
// attachment labels ("lblFile01", "lblDesc03").
QString staffControlName(int i);

// The card as values in record order (as the card workspace hands them over),
// and back; missing values are empty.
QStringList staffCardValues(const StaffCard &card);
StaffCard staffCardFrom(const QStringList &values);

// The whole record: every value trimmed, cut to its capacity, the rest zero.
QByteArray encodeStaffCard(const StaffCard &card);
// A record read back; every value comes out trimmed. A damaged or short record
// reads safely (see records::readField).
StaffCard decodeStaffCard(const QByteArray &record);

// The trimmed surname, one blank and the trimmed name, not trimmed again as a
// whole: a card without a name ends in a blank, one without a surname begins
// with one.
QString staffFullName(const StaffCard &card);
// The same in a column of n characters (blanks added, or cut at n).
QString staffNameColumn(const StaffCard &card, int n);

// The record as the window shapes read and write it, by field name.
const ui::RecordCodec &staffCodec();
// "Dipendenti.pro" in the program folder.
QString staffArchivePath();
records::Archive staffArchive();

} // namespace staff
