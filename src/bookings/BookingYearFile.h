#pragma once
// The booking year file: one DayBookings record of 60,911 bytes for each day
// of the year that got a booking, in the order of the days' first bookings.
// Lunch and dinner files share the format and differ in their extension.

#include "bookings/MealService.h"
#include "records/RecordFile.h"

#include <QString>
#include <array>

namespace bookings {

constexpr int kTables = 100;
constexpr int kRecordSize = 60911;
constexpr int kEntrySize = 609;
constexpr int kEntriesOffset = 11;
inline constexpr records::Field kDataField{0, 10};

inline const QString kPrenotato = QStringLiteral("Prenotato");
inline const QString kLibero = QStringLiteral("Libero");

// The eight values of one table's entry, in record order.
struct TableBooking {
    QString NumTavolo, Ora, Cliente, TotPersone, TelCel, Menu, Stato, Note;
    bool operator==(const TableBooking &) const = default;
    bool isBooked() const { return Stato == kPrenotato; }
};

// The fields of an entry, offsets from the entry's first byte, in record order.
inline constexpr std::array<records::Field, 8> kEntryFields{{
    {0, 3}, {4, 5}, {10, 50}, {61, 3}, {65, 30}, {96, 250}, {347, 10}, {358, 250},
}};
// The entry's values in record order, to walk them together with kEntryFields.
std::array<QString *, 8> entryValues(TableBooking &entry);
std::array<const QString *, 8> entryValues(const TableBooking &entry);

struct DayBookings {
    QString Data;
    std::array<TableBooking, kTables> Prenotazioni; // table N at index N - 1
    bool operator==(const DayBookings &) const = default;
};

// Encodes a whole record (every value trimmed, cut to its capacity, rest zero).
QByteArray encodeDay(const DayBookings &day);
// Decodes a record; every value comes out trimmed.
DayBookings decodeDay(const QByteArray &record);
// The offset in the record of table N's entry (N from 1 to 100).
constexpr int entryOffset(int table) { return kEntriesOffset + kEntrySize * (table - 1); }

// The year file of a day: the folder, characters 7 to 10 of the date text
// (trimmed) and the service's extension.
QString yearFilePath(const QString &folder, const QString &dateText, MealService service);

// The day's record in an open year file: the last record whose trimmed date
// equals the trimmed key. Only the date field of each record is read, then
// the one record of the day.
struct DayLookup {
    int recordNumber = 0; // 1-based; 0 when the day has no record
    DayBookings day;
};
DayLookup findDay(records::RecordFile &file, const QString &dateText);

// Loads a day for the day sheet: opens or creates the year file, finds the
// day and closes the file. Throws records::FileError.
DayLookup loadDay(const QString &path, const QString &dateText);

// The three booking actions. Each holds an exclusive lock on the year file,
// takes the day's record as the file holds it now (or, when the day has no
// record there, as the day sheet holds it), changes only table N's entry and
// writes one record back.
enum class BookingAction { Book, Change, Cancel };
struct ActionResult {
    enum Status {
        Written,        // the record is on the disk
        TakenElsewhere, // Book: the table is already booked in the file; nothing written
        DayMissing,     // Change/Cancel: the file holds no record of the day; nothing written
    };
    Status status = Written;
    int recordNumber = 0; // the day's record (1-based), 0 when it has none
    DayBookings day;      // the day as written, or as the file holds it
};
// `entry` is the new value of table N (ignored for Cancel). Throws records::FileError.
ActionResult applyAction(const QString &path, const QString &dateText, const DayBookings &fromSheet,
                         int table, BookingAction action, const TableBooking &entry = {});

} // namespace bookings
