// The three cards (customer, staff, quote) decoded from arbitrary bytes: a
// record as long as the input (short, whole or longer) and one of the
// layout's size with the input repeated over it, so every length byte is the
// fuzzer's. Decoding never crashes; what was decoded encodes into a record
// of the layout's size, each length byte within its field and nothing behind
// the text; decoding that record gives the same values, and encoding them
// again the same bytes. Any typed text (the input as UTF-16, cut into values
// at "|") encodes the same way, and decoding is stable from there.

#include "FuzzSupport.h"

#include "core/CustomerCard.h"
#include "core/QuoteRecord.h"
#include "core/StaffCard.h"
#include "records/Cp1252.h"
#include "records/Text.h"

namespace {

template <const auto &L>
void requireWellFormed(const QByteArray &record)
{
    FUZZ_REQUIRE(record.size() == L.size());
    for (const records::Field &f : L.fields()) {
        const int length = static_cast<unsigned char>(record.at(f.offset));
        FUZZ_REQUIRE(length <= f.capacity);
        for (int i = f.offset + 1 + length; i < f.offset + f.size(); ++i)
            FUZZ_REQUIRE(record.at(i) == '\0');
    }
}

// Values as the program holds them after reading a record: trimmed, within
// their capacities, in the code page.
template <const auto &L>
void requireDecoded(const records::Values<L> &values)
{
    for (std::size_t i = 0; i < L.count(); ++i) {
        const QString &v = values.at(i);
        FUZZ_REQUIRE(v.size() <= L.declaration(i).capacity);
        FUZZ_REQUIRE(records::trimText(v) == v);
        FUZZ_REQUIRE(records::fitsCp1252(v));
    }
}

template <const auto &L>
void requireRoundTrip(const QByteArray &record)
{
    using Values = records::Values<L>;
    const Values decoded = Values::read(record);
    requireDecoded(decoded);
    const QByteArray encoded = decoded.write();
    requireWellFormed<L>(encoded);
    const Values again = Values::read(encoded);
    FUZZ_REQUIRE(again == decoded);
    FUZZ_REQUIRE(again.write() == encoded);
}

// A record of L's size holding `bytes` over and over.
template <const auto &L>
QByteArray tiled(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QByteArray(L.size(), '\0');
    return bytes.repeated(L.size() / bytes.size() + 1).left(L.size());
}

template <const auto &L>
void requireCard(const QByteArray &bytes, const QStringList &typed)
{
    using Values = records::Values<L>;
    requireRoundTrip<L>(bytes);
    requireRoundTrip<L>(tiled<L>(bytes));

    // What a window hands over, stored: the record is well formed and its
    // values come back as they were stored.
    const QByteArray stored = Values::of(typed).write();
    requireWellFormed<L>(stored);
    requireRoundTrip<L>(stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList typed = fuzz::unitsOf(data, size).split(QLatin1Char('|'));

    requireCard<customers::kCustomerCard>(bytes, typed);
    requireCard<staff::kStaffLayout>(bytes, typed);
    requireCard<quotes::kQuoteLayout>(bytes, typed);

    // The list lines of the customer searches keep their columns.
    for (const QString &line : {customers::CustomerListLine(bytes), customers::CallBackListLine(bytes)}) {
        FUZZ_REQUIRE(line.size() >= 91);
        FUZZ_REQUIRE(line.mid(30, 2) == QLatin1String("  ") && line.mid(62, 7) == QLatin1String("  Tel. ")
                     && line.mid(89, 2) == QLatin1String("  "));
    }
    FUZZ_REQUIRE(staff::staffNameColumn(staff::StaffCard::read(bytes), 30).size() == 30);
    return 0;
}
