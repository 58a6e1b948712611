// The customer card's record: its 30 fields at their offsets, and a golden
// card built byte by byte from the file format.

#include "core/CustomerCard.h"

#include "support/CardTest.h"

#include <gtest/gtest.h>

namespace {

// In the file format, each field is one length byte followed by its capacity in bytes. For
// example, "Ditta" at 0x000 with 50 bytes puts "Titolare" at 0x033 = 51.
struct FieldAt {
    const char *name;
    int offset;
    int capacity;
};

// The file format of "Clienti.pro", field by field.
const FieldAt kFormat[30] = {
    {"Ditta", 0x000, 50},      {"Titolare", 0x033, 120},  {"Recapito", 0x0AC, 50},  {"IndirizzoRes", 0x0DF, 50},
    {"ProvRes", 0x112, 2},     {"ComuneRes", 0x115, 50},  {"CapRes", 0x148, 5},     {"Pagamento", 0x14E, 250},
    {"TelCasa", 0x249, 30},    {"TelUff", 0x268, 30},     {"TelCel", 0x287, 30},    {"Fax", 0x2A6, 30},
    {"Email", 0x2C5, 50},      {"CodFisc", 0x2F8, 16},    {"Carta", 0x309, 30},     {"ScadeCarta", 0x328, 30},
    {"PartitaIva", 0x347, 11}, {"Iban", 0x353, 27},       {"Articoli", 0x36F, 250}, {"Offerte", 0x46A, 250},
    {"Ordine", 0x565, 250},    {"Questioni", 0x660, 250}, {"Note", 0x75B, 250},     {"Ricontatta", 0x856, 2},
    {"File01", 0x859, 250},    {"File02", 0x954, 250},    {"File03", 0xA4F, 250},   {"Desc01", 0xB4A, 250},
    {"Desc02", 0xC45, 250},    {"Desc03", 0xD40, 250},
};

// The declaration order has to match the file format, since field `i` of the layout is compared
// with entry `i` of the table.
TEST(CustomerCard, FieldsStandAtTheirOffsetsWithTheirCapacities)
{
    ASSERT_EQ(customers::kCustomerCard.count(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(customers::kCustomerCard.declaration(i).name, kFormat[i].name) << i;
        EXPECT_EQ(customers::kCustomerCard.field(i).offset, kFormat[i].offset) << kFormat[i].name;
        EXPECT_EQ(customers::kCustomerCard.field(i).capacity, kFormat[i].capacity) << kFormat[i].name;
    }
}

// The record is 3643 bytes: the last field starts at 0xD40 = 3392, and 3392 + 1 + 250 = 3643.
// Values are trimmed, converted to Windows-1252 and cut to their capacity. Empty fields stay zero
// bytes.
TEST(CustomerCard, AGoldenCardByteByByte)
{
    const QStringList values = {QStringLiteral("  Rossi Mario  "),
                                QStringLiteral("Caffè Centrale"),
                                QStringLiteral("Ufficio"),
                                QStringLiteral("Via Roma 1"),
                                QStringLiteral("MI"),
                                QStringLiteral("Città Alta"),
                                QStringLiteral("20100"),
                                QString(300, QLatin1Char('p')),
                                QStringLiteral("02 123"),
                                QString(),
                                QStringLiteral("333 4567"),
                                QString(),
                                QStringLiteral("mario@example.it"),
                                QStringLiteral("RSSMRA80A01H501U"),
                                QStringLiteral("4111111111111111"),
                                QStringLiteral("12/27"),
                                QStringLiteral("01234567890"),
                                QStringLiteral("IT60X0542811101000000123456"),
                                QStringLiteral("Tavolo 12"),
                                QStringLiteral("Glutine"),
                                QStringLiteral("Pesce"),
                                QStringLiteral("Fattura"),
                                QStringLiteral("Nota Ж €"),
                                QStringLiteral("Sì"),
                                QStringLiteral("/srv/doc/patente.pdf"),
                                QString(),
                                QString(),
                                QStringLiteral("Patente"),
                                QString(),
                                QString()};
    const QByteArray record = customers::CustomerCard::of(values).write();

    // The same card laid out from the format alone.
    QByteArray golden(3643, '\0');
    // Writes the length byte at the field's offset and the text just after it. Lengths up to 250
    // fit in the one byte.
    auto put = [&](int offset, const QByteArray &bytes) {
        golden[offset] = char(bytes.size());
        golden.replace(offset + 1, bytes.size(), bytes);
    };
    put(0x000, "Rossi Mario"); // trimmed
    put(0x033, "Caff\xE8 Centrale");
    put(0x0AC, "Ufficio");
    put(0x0DF, "Via Roma 1");
    put(0x112, "MI");
    put(0x115, "Citt\xE0 Alta");
    put(0x148, "20100");
    put(0x14E, QByteArray(250, 'p')); // cut to its capacity
    put(0x249, "02 123");
    // The empty "TelUff" at 0x268 and "Fax" at 0x2A6 get no `put`, because a zero length byte and
    // zero padding are already in `golden`.
    put(0x287, "333 4567");
    put(0x2C5, "mario@example.it");
    put(0x2F8, "RSSMRA80A01H501U");
    put(0x309, "4111111111111111");
    put(0x328, "12/27");
    put(0x347, "01234567890");
    put(0x353, "IT60X0542811101000000123456");
    put(0x36F, "Tavolo 12");
    put(0x46A, "Glutine");
    put(0x565, "Pesce");
    put(0x660, "Fattura");
    put(0x75B, "Nota ? \x80"); // what Windows-1252 cannot hold becomes '?'
    put(0x856, "S\xEC");
    put(0x859, "/srv/doc/patente.pdf");
    put(0xB4A, "Patente");
    EXPECT_EQ(record.size(), 3643);
    EXPECT_EQ(record, golden);

    // Reading converts Windows-1252 back, so the accented letters in "Città Alta" and "Sì"
    // round-trip. "Ditta" comes back already trimmed.
    const QStringList back = customers::CustomerCard::read(record).list();
    EXPECT_EQ(back.at(0), "Rossi Mario");
    EXPECT_EQ(back.at(5), "Città Alta");
    EXPECT_EQ(back.at(23), "Sì");
}

// A length byte of 200 in a 50-byte field reads as the field's 50 characters. In a record cut to
// 100 bytes, a field past the end reads empty. The list line built from the short record is
// expected to have size 91.
TEST(CustomerCard, ADamagedRecordReadsSafely)
{
    QByteArray record(3643, '\0');
    record[0] = char(200); // a length beyond the field's 50 characters
    record.replace(1, 60, QByteArray(60, 'x'));
    EXPECT_EQ(customers::CustomerCard::read(record)["Ditta"], QString(50, QLatin1Char('x')));
    const QByteArray shortRecord = record.left(100);
    EXPECT_EQ(customers::CustomerCard::read(shortRecord)["Desc03"], QString());
    EXPECT_EQ(customers::CustomerListLine(shortRecord).size(), 91);
}

} // namespace
