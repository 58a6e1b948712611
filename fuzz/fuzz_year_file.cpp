// A booking year file of arbitrary bytes: records of any content, an
// incomplete last record, dates that repeat. The day sheet's reader must load
// any of them, and a day it loads must survive being written back.

#include "FuzzSupport.h"

#include "core/BookingYearFile.h"
#include "records/Text.h"

namespace {

// Writing a loaded day back stores exactly what was loaded: values come out
// trimmed, within their capacities and in the code page.
void requireRoundTrip(const bookings::DayBookings &day)
{
    FUZZ_REQUIRE(bookings::decodeDay(bookings::encodeDay(day)) == day);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzz::ScratchFile file(QStringLiteral("2024.pra"));
    const QByteArray bytes = fuzz::bytesOf(data, size);

    // The bytes as one record, of whatever length.
    const bookings::DayBookings day = bookings::decodeDay(bytes);
    requireRoundTrip(day);

    // The bytes as a file: look up the date of its first record, which is
    // there whenever the file holds a whole record, and a date it lacks.
    file.write(bytes);
    const qint64 whole = bytes.size() / bookings::kRecordSize;
    const bookings::DayLookup first = bookings::loadDay(file.path(), day.Data);
    if (whole > 0) {
        FUZZ_REQUIRE(first.recordNumber >= 1 && first.recordNumber <= whole);
        FUZZ_REQUIRE(first.day.Data == records::trimText(day.Data));
        requireRoundTrip(first.day);
    } else {
        FUZZ_REQUIRE(first.recordNumber == 0); // an incomplete record is no day
    }
    // Longer than a date field holds, so no record can have it.
    const bookings::DayLookup none = bookings::loadDay(file.path(), QStringLiteral("00/00/00000"));
    FUZZ_REQUIRE(none.recordNumber == 0 && none.day == bookings::DayBookings{});
    return 0;
}
