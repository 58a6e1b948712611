// The staff card record: its layout byte by byte, storing and reading back,
// and the archive "Dipendenti.pro".

#include "core/StaffCard.h"

#include "staff/StaffFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace staff;

namespace {

struct FieldPlace {
    const char *name;
    int offset;
    int capacity;
};

// The record as the file format fixes it: name, offset and capacity of every field.
const FieldPlace kGolden[] = {
    {"Cognome", 0, 50},       {"Nome", 51, 50},          {"CodFisc", 102, 16},     {"Sesso", 119, 1},
    {"DataNasc", 121, 10},    {"ComuneNasc", 132, 50},   {"ProvNasc", 183, 2},     {"Iva", 186, 11},
    {"Indirizzo", 198, 50},   {"Cap", 249, 5},           {"ComuneRes", 255, 50},   {"ProvRes", 306, 2},
    {"Stato", 309, 50},       {"Familiari", 360, 250},   {"Recapito", 611, 50},    {"TelCasa", 662, 50},
    {"TelCel", 713, 50},      {"TelUff", 764, 50},       {"Fax", 815, 50},         {"Email", 866, 50},
    {"Qualifiche", 917, 250}, {"Professione", 1168, 50}, {"Iban", 1219, 27},       {"Intestatario", 1247, 50},
    {"Banca", 1298, 50},      {"Carta", 1349, 50},       {"ScadeCarta", 1400, 10}, {"Prodotti", 1411, 250},
    {"Pagamento", 1662, 120}, {"Note", 1783, 250},       {"TipoDoc", 2034, 50},    {"NumDoc", 2085, 50},
    {"EnteRil", 2136, 50},    {"DataRil", 2187, 10},     {"DataSca", 2198, 10},    {"Codice", 2209, 30},
    {"Categoria", 2240, 50},  {"Zona", 2291, 50},        {"Acquisto", 2342, 50},   {"Decorrenza", 2393, 10},
    {"Scadenza", 2404, 10},   {"Preavviso", 2415, 3},    {"Totale", 2419, 15},     {"Frazionamento", 2435, 50},
    {"Rata", 2486, 50},       {"File01", 2537, 250},     {"File02", 2788, 250},    {"File03", 3039, 250},
    {"Desc01", 3290, 250},    {"Desc02", 3541, 250},     {"Desc03", 3792, 250},
};

// A value that fills the field and tells it from every other one: the field's
// name repeated, with a Windows-1252 letter in it.
QString fillerFor(const FieldPlace &f)
{
    QString text;
    while (text.size() < f.capacity)
        text += QString::fromLatin1(f.name) + QChar(0x00E8);
    return text.left(f.capacity);
}

TEST(StaffCardLayout, EveryFieldStandsWhereTheFileFormatPutsIt)
{
    ASSERT_EQ(std::size(kGolden), kStaffLayout.count());
    EXPECT_EQ(kStaffLayout.size(), 4043);
    for (std::size_t i = 0; i < std::size(kGolden); ++i) {
        SCOPED_TRACE(kGolden[i].name);
        EXPECT_EQ(kStaffLayout.declaration(i).name, kGolden[i].name);
        EXPECT_EQ(kStaffLayout.field(i).offset, kGolden[i].offset);
        EXPECT_EQ(kStaffLayout.field(i).capacity, kGolden[i].capacity);
    }
}

TEST(StaffCardLayout, FullCardIsStoredByteForByteAndReadsBack)
{
    StaffCard card;
    for (const FieldPlace &f : kGolden)
        card.at(std::size_t(&f - kGolden)) = fillerFor(f);
    const QByteArray record = card.write();
    ASSERT_EQ(record.size(), 4043);
    for (const FieldPlace &f : kGolden) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(quint8(record.at(f.offset)), quint8(f.capacity));
        EXPECT_EQ(record.mid(f.offset + 1, f.capacity), fillerFor(f).toLatin1());
    }
    EXPECT_EQ(StaffCard::read(record), card);
}

TEST(StaffCardLayout, ValuesAreTrimmedAndCutToTheirFields)
{
    StaffCard card = stafftest::freshCard(QStringLiteral("  Rossi \t"), QStringLiteral("Mario"));
    card["Rata"] = QStringLiteral("123456789012345");      // 15 typed into a field of 50
    card["Totale"] = QStringLiteral("999999999999999,00"); // 18 characters for a field of 15
    card["Desc01"] = QString(300, QLatin1Char('d'));       // attachments dialog limits nothing
    const StaffCard stored = StaffCard::read(card.write());
    EXPECT_EQ(stored["Cognome"], QStringLiteral("Rossi"));
    EXPECT_EQ(stored["Rata"], card["Rata"]);
    EXPECT_EQ(stored["Totale"], QStringLiteral("999999999999999"));
    EXPECT_EQ(stored["Desc01"], QString(250, QLatin1Char('d')));

    StaffCard empty;
    EXPECT_EQ(empty.write(), QByteArray(4043, '\0'));
}

} // namespace
