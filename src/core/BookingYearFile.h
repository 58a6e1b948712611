#pragma once
// The booking year file: one DayBookings record of 60,911 bytes for each day
// of the year that got a booking, in the order of the days' first bookings.
// Lunch and dinner files share the format and differ in their extension.

#include "core/MealService.h"
#include "records/RecordFile.h"
#include "records/RecordLayout.h"

#include <QString>
#include <array>
#include <optional>

namespace bookings {

constexpr int kTables = 100;

// One table's entry, TableBooking, repeated for the 100 tables of a day.
inline constexpr records::RecordLayout<8> kEntryLayout{{{
    {"NumTavolo", 3},
    {"Ora", 5},
    {"Cliente", 50},
    {"TotPersone", 3},
    {"TelCel", 30},
    {"Menu", 250},
    {"Stato", 10},
    {"Note", 250},
}}};
// The head of a DayBookings record; the 100 entries follow it.
inline constexpr records::RecordLayout<1> kDayLayout{{{{"Data", 10}}}};

constexpr int kEntrySize = kEntryLayout.size();
constexpr int kEntriesOffset = kDayLayout.size();
constexpr int kRecordSize = kEntriesOffset + kTables * kEntrySize;
static_assert(kEntrySize == 609, "a TableBooking entry is 609 bytes on disk");
static_assert(kEntriesOffset == 11);
static_assert(kRecordSize == 60911, "a DayBookings record is 60,911 bytes on disk");
inline constexpr records::Field kDataField = kDayLayout.field("Data");

inline const QString kPrenotato = QStringLiteral("Prenotato");
inline const QString kLibero = QStringLiteral("Libero");

// The eight values of one table's entry, named as its fields: entry["Cliente"].
using TableBooking = records::Values<kEntryLayout>;
inline bool isBooked(const TableBooking &entry) { return entry["Stato"] == kPrenotato; }
// The entry as the file would give it back: trimmed, converted to the code
// page and cut to the capacities.
TableBooking asStored(const TableBooking &entry);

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

// Loads a day for the day sheet: opens the year file for reading (creating
// it when missing, where the folder allows), finds the day under a shared
// lock and closes the file. Throws records::FileError.
DayLookup loadDay(const QString &path, const QString &dateText);

// The three booking actions. Each holds an exclusive lock on the year file,
// takes the day's record as the file holds it now (or, when the day has no
// record there, as the day sheet holds it), changes only table N's entry and
// writes one record back.
enum class BookingAction { Book, Change, Cancel };
struct ActionResult {
    enum Status {
        Written,          // the record is on the disk (or already held exactly this entry)
        TakenElsewhere,   // Book: the table is already booked in the file; nothing written
        ChangedElsewhere, // Change/Cancel: the file's entry is no longer the one shown; nothing written
        DayMissing,       // Change/Cancel: the file holds no record of the day; nothing written
    };
    Status status = Written;
    int recordNumber = 0; // the day's record (1-based), 0 when it has none
    DayBookings day;      // the day as written, or as the file holds it
};
// `entry` is the new value of table N (ignored for Cancel). `shown` is table
// N's entry as the dialog showed it: a Change or Cancel is written only while
// the file still holds that entry. When the file already holds exactly what
// the action would write (a retry after a write whose flush failed), nothing
// is written and the action counts as done. Throws records::FileError.
ActionResult applyAction(const QString &path, const QString &dateText, const DayBookings &fromSheet, int table,
                         BookingAction action, const TableBooking &entry = {},
                         const std::optional<TableBooking> &shown = std::nullopt);

} // namespace bookings
