/*
 * Maps the staff card's named members to the record's numbered fields through a table of member
 * pointers, and builds the card's list, record, display and archive forms on that mapping.
 * value(i) is the only indexed access. staffCardValues and staffCardFrom walk it in record order,
 * and encoding and decoding go through those lists to kStaffLayout's write and read. The table's
 * order must match kStaffLayout's declarations, because record field i is read into member i.
 */
#include "staff/StaffCard.h"

#include "records/Text.h"
#include "ui/World.h"

namespace staff {

namespace {

// The members in record order, so that the record's field i is member i.
constexpr std::array<QString StaffCard::*, kStaffLayout.count()> kMembers{{
    &StaffCard::Cognome,    &StaffCard::Nome,        &StaffCard::CodFisc,    &StaffCard::Sesso,
    &StaffCard::DataNasc,   &StaffCard::ComuneNasc,  &StaffCard::ProvNasc,   &StaffCard::Iva,
    &StaffCard::Indirizzo,  &StaffCard::Cap,         &StaffCard::ComuneRes,  &StaffCard::ProvRes,
    &StaffCard::Stato,      &StaffCard::Familiari,   &StaffCard::Recapito,   &StaffCard::TelCasa,
    &StaffCard::TelCel,     &StaffCard::TelUff,      &StaffCard::Fax,        &StaffCard::Email,
    &StaffCard::Qualifiche, &StaffCard::Professione, &StaffCard::Iban,       &StaffCard::Intestatario,
    &StaffCard::Banca,      &StaffCard::Carta,       &StaffCard::ScadeCarta, &StaffCard::Prodotti,
    &StaffCard::Pagamento,  &StaffCard::Note,        &StaffCard::TipoDoc,    &StaffCard::NumDoc,
    &StaffCard::EnteRil,    &StaffCard::DataRil,     &StaffCard::DataSca,    &StaffCard::Codice,
    &StaffCard::Categoria,  &StaffCard::Zona,        &StaffCard::Acquisto,   &StaffCard::Decorrenza,
    &StaffCard::Scadenza,   &StaffCard::Preavviso,   &StaffCard::Totale,     &StaffCard::Frazionamento,
    &StaffCard::Rata,       &StaffCard::File01,      &StaffCard::File02,     &StaffCard::File03,
    &StaffCard::Desc01,     &StaffCard::Desc02,      &StaffCard::Desc03,
}};

} // namespace

// at() throws std::out_of_range for i outside 0..50 instead of reading past the table.
QString &StaffCard::value(int i) { return this->*kMembers.at(std::size_t(i)); }
const QString &StaffCard::value(int i) const { return this->*kMembers.at(std::size_t(i)); }

QString staffControlName(int i)
{
    // The explicit size is passed because a string_view need not end in a zero.
    const std::string_view name = kStaffLayout.declaration(std::size_t(i)).name;
    // Index 44 (Rata), the last edit, gives "txtRata"; from 45 (File01) on the prefix is "lbl".
    return (i < kStaffEditCount ? QStringLiteral("txt") : QStringLiteral("lbl"))
           + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QStringList staffCardValues(const StaffCard &card)
{
    QStringList values;
    values.reserve(int(kMembers.size()));
    for (int i = 0; i < int(kMembers.size()); ++i)
        values << card.value(i);
    return values;
}

StaffCard staffCardFrom(const QStringList &values)
{
    StaffCard card;
    // The loop stops at the shorter of the two: extra values are ignored, and members with no
    // value stay empty.
    for (int i = 0; i < int(kMembers.size()) && i < values.size(); ++i)
        card.value(i) = values.at(i);
    return card;
}

QByteArray encodeStaffCard(const StaffCard &card) { return kStaffLayout.write(staffCardValues(card)); }

StaffCard decodeStaffCard(const QByteArray &record) { return staffCardFrom(kStaffLayout.read(record)); }

QString staffFullName(const StaffCard &card)
{
    return records::trimText(card.Cognome) + QLatin1Char(' ') + records::trimText(card.Nome);
}

QString staffNameColumn(const StaffCard &card, int n)
{
    // Padding by n blanks and cutting at n always gives n characters: with n 5, surname "AB" and
    // name "C" give "AB C ".
    return (staffFullName(card) + QString(n, QLatin1Char(' '))).left(n);
}

const ui::RecordCodec &staffCodec()
{
    // Built once from kStaffLayout on the first call and shared by later calls; the language
    // initialises a function-local static once, even under concurrent first calls.
    static const ui::RecordCodec codec = ui::codecOf(kStaffLayout);
    return codec;
}

// No separator is added, so the folder text is expected to end in one.
QString staffArchivePath() { return ui::programFolder() + kStaffArchiveName; }

// Each call builds a new Archive on that path with records of 4,043 bytes.
records::Archive staffArchive() { return records::Archive(staffArchivePath(), kStaffRecordSize); }

} // namespace staff
