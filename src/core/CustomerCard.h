#pragma once
// The customer card: one record of 3,643 bytes in "Clienti.pro", 30 text
// fields in a row (the 23 fields of the card, the call-back flag, then the
// paths and descriptions of the three attachments). Records are appended or
// overwritten in place, never removed: a record's number is its place for ever.

#include "records/RecordLayout.h"

#include <QString>

namespace customers {

inline constexpr records::RecordLayout<30> kCustomerCard{{{
    {"Ditta", 50},      {"Titolare", 120},  {"Recapito", 50},   {"IndirizzoRes", 50}, {"ProvRes", 2},
    {"ComuneRes", 50},  {"CapRes", 5},      {"Pagamento", 250}, {"TelCasa", 30},      {"TelUff", 30},
    {"TelCel", 30},     {"Fax", 30},        {"Email", 50},      {"CodFisc", 16},      {"Carta", 30},
    {"ScadeCarta", 30}, {"PartitaIva", 11}, {"Iban", 27},       {"Articoli", 250},    {"Offerte", 250},
    {"Ordine", 250},    {"Questioni", 250}, {"Note", 250},      {"Ricontatta", 2},    {"File01", 250},
    {"File02", 250},    {"File03", 250},    {"Desc01", 250},    {"Desc02", 250},      {"Desc03", 250},
}}};
static_assert(kCustomerCard.size() == 3643);
static_assert(kCustomerCard.field("Ricontatta").offset == 0x856);
static_assert(kCustomerCard.field("Desc03").offset == 0xD40);

// One customer card's values, named as its fields: card["Ditta"].
using CustomerCard = records::Values<kCustomerCard>;
using CustomerField = records::FieldOf<kCustomerCard>;

inline const QString kCustomerArchive = QStringLiteral("Clienti.pro");
// The call-back flag's two stored forms.
inline const QString kCallBack = QStringLiteral("Sì");
inline const QString kNoCallBack = QStringLiteral("No");

// "Clienti.pro" in the program folder.
QString customerArchivePath();

// The lines of the customer search and of the call-back list: the customer's
// name in 30 characters, two blanks, the company in 30, "  Tel. ", the
// contact in 20, two blanks and the notes (the open issues in the call-back list).
QString CustomerListLine(const QByteArray &record);
QString CallBackListLine(const QByteArray &record);

} // namespace customers
