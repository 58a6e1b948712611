// A record file of arbitrary bytes read through the archive, record by
// record and field by field: any length (an incomplete last record), any
// length byte, any record size. Reading never crashes and gives the file's
// own bytes; a number outside the file is a FileError; a record read and
// written back keeps its values; an append lands after the whole records.

#include "FuzzSupport.h"

#include "records/Archive.h"
#include "records/RecordFile.h"
#include "records/RecordLayout.h"

namespace {

// A card of the usual shape, with the two extreme capacities.
inline constexpr records::RecordLayout<5> kCard{{{
    {"Nome", 50},
    {"Telefono", 30},
    {"Note", 250},
    {"Vuoto", 0},
    {"Lungo", 255},
}}};
static_assert(kCard.size() == 590);

template <typename Call>
bool failsWithFileError(Call call)
{
    try {
        call();
    } catch (const records::FileError &) {
        return true;
    }
    return false;
}

void requireFieldsRoundTrip(const QByteArray &record)
{
    const QStringList values = kCard.read(record);
    FUZZ_REQUIRE(values.size() == int(kCard.count()));
    for (std::size_t i = 0; i < kCard.count(); ++i)
        FUZZ_REQUIRE(values.at(int(i)).size() <= kCard.declaration(i).capacity);
    FUZZ_REQUIRE(kCard.read(kCard.write(values)) == values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzz::ScratchFile file(QStringLiteral("archivio.dat"));
    fuzz::Reader in(data, size);
    const int shape = in.next();
    const qint64 recordSize = shape & 1 ? kCard.size() : 1 + shape / 2;
    const int fieldOffset = in.next16() - 0x100; // negative, inside and past a record
    const int fieldCapacity = in.next();
    const qint64 partIndex = in.next() - 2;
    const int partOffset = in.next16() - 0x100;
    const int partLength = in.next16() - 0x100;
    const QByteArray content = in.rest();
    file.write(content);

    records::Archive archive(file.path(), recordSize);
    const qint64 count = archive.count();
    FUZZ_REQUIRE(count == content.size() / recordSize);

    qint64 visited = 0;
    const qint64 bytesRead = archive.scan([&](qint64 number, const QByteArray &record) {
        FUZZ_REQUIRE(number == ++visited);
        FUZZ_REQUIRE(record == content.mid((number - 1) * recordSize, recordSize));
        requireFieldsRoundTrip(record);
        const QString value = records::readField(record, {fieldOffset, fieldCapacity});
        FUZZ_REQUIRE(value.size() <= fieldCapacity);
        return true;
    });
    FUZZ_REQUIRE(visited == count && bytesRead == count * recordSize);

    FUZZ_REQUIRE(failsWithFileError([&] { archive.read(0); }));
    FUZZ_REQUIRE(failsWithFileError([&] { archive.read(count + 1); }));
    if (count > 0)
        FUZZ_REQUIRE(archive.read(count) == content.mid((count - 1) * recordSize, recordSize));

    {
        records::RecordFile raw(file.path(), recordSize);
        raw.openOrCreate();
        const bool inside = partIndex >= 0 && partIndex < count && partOffset >= 0 && partLength >= 0
                            && partOffset + partLength <= recordSize;
        QByteArray part;
        const bool failed = failsWithFileError([&] { part = raw.readPart(partIndex, partOffset, partLength); });
        FUZZ_REQUIRE(failed == !inside);
        if (inside)
            FUZZ_REQUIRE(part == content.mid(partIndex * recordSize + partOffset, partLength));
        raw.close();
    }

    // An append goes over an incomplete last record, never after it, and
    // leaves the whole records as they were.
    const QByteArray added = kCard.write({QStringLiteral("Aggiunto")}).leftJustified(recordSize, '\0', true);
    FUZZ_REQUIRE(archive.append(added) == count + 1);
    FUZZ_REQUIRE(archive.count() == count + 1);
    FUZZ_REQUIRE(archive.read(count + 1) == added);
    if (count > 0)
        FUZZ_REQUIRE(archive.read(1) == content.left(recordSize));
    return 0;
}
