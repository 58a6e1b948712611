/*
 * Turns a day's bookings into fixed-size year-file records and back, finds a day's record, and
 * applies one booking action to it. encodeDay and decodeDay walk the 100 entries, pairing
 * entryValues with kEntryFields and placing table N's entry at entryOffset(N). findDay scans only
 * the date fields, then decodes the one matching record. loadDay and applyAction both open or
 * create the file and go through findDay. applyAction looks the day up again after taking the
 * lock, so the file's current bookings are the base it edits.
 */
#include "bookings/BookingYearFile.h"

#include "records/Text.h"

namespace bookings {

using records::trimText;

// The pointers follow kEntryFields' order, so walking both arrays with one index writes each value
// through its pointer into its own field.
std::array<QString *, 8> entryValues(TableBooking &e)
{
    return {&e.NumTavolo, &e.Ora, &e.Cliente, &e.TotPersone, &e.TelCel, &e.Menu, &e.Stato, &e.Note};
}

std::array<const QString *, 8> entryValues(const TableBooking &e)
{
    return {&e.NumTavolo, &e.Ora, &e.Cliente, &e.TotPersone, &e.TelCel, &e.Menu, &e.Stato, &e.Note};
}

// Moves a field's offset from the start of the entry to the start of the record: table 2's Ora {4,
// 5} becomes {11 + 609 + 4, 5}, that is {624, 5}.
static records::Field inEntry(int table, const records::Field &field)
{
    return {entryOffset(table) + field.offset, field.capacity};
}

QByteArray encodeDay(const DayBookings &day)
{
    // The buffer starts zeroed, so bytes no field covers stay zero, such as byte 10 between the
    // date and the first entry.
    QByteArray record(kRecordSize, '\0');
    records::writeField(record, kDataField, day.Data);
    for (int n = 1; n <= kTables; ++n) {
        const auto values = entryValues(day.Prenotazioni[n - 1]);
        for (size_t f = 0; f < kEntryFields.size(); ++f)
            records::writeField(record, inEntry(n, kEntryFields[f]), *values[f]);
    }
    return record;
}

DayBookings decodeDay(const QByteArray &record)
{
    DayBookings day;
    day.Data = trimText(records::readField(record, kDataField));
    for (int n = 1; n <= kTables; ++n) {
        const auto values = entryValues(day.Prenotazioni[n - 1]);
        for (size_t f = 0; f < kEntryFields.size(); ++f)
            *values[f] = trimText(records::readField(record, inEntry(n, kEntryFields[f])));
    }
    return day;
}

QString yearFilePath(const QString &folder, const QString &dateText, MealService service)
{
    // The folder and extension are joined with no separator, so the folder must carry its own
    // trailing separator.
    return folder + trimText(MidStr(dateText, 7, 4)) + mealValues(service).extension;
}

DayLookup findDay(records::RecordFile &file, const QString &dateText)
{
    const QString key = trimText(dateText);
    const qint64 count = file.recordCount();
    DayLookup found;
    // The last record of the day wins: the scan reads every date field.
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray date = file.readPart(i, kDataField.offset, kDataField.size());
        if (trimText(records::readField(date, {0, kDataField.capacity})) == key)
            found.recordNumber = int(i + 1);
    }
    if (found.recordNumber > 0) {
        // seek takes a 0-based index, hence the - 1 from the 1-based record number.
        file.seek(found.recordNumber - 1);
        found.day = decodeDay(file.readNext());
    }
    return found;
}

DayLookup loadDay(const QString &path, const QString &dateText)
{
    // Opening a year that has no file creates it, and the empty file gives recordNumber 0.
    records::RecordFile file(path, kRecordSize);
    file.openOrCreate();
    DayLookup found = findDay(file, dateText);
    file.close();
    return found;
}

ActionResult applyAction(const QString &path, const QString &dateText, const DayBookings &fromSheet,
                         int table, BookingAction action, const TableBooking &entry)
{
    records::RecordFile file(path, kRecordSize);
    file.openOrCreate();
    file.lock();

    // Another workstation may have written the day since this sheet loaded it:
    // the file, not the sheet, holds the other tables' bookings.
    const DayLookup now = findDay(file, dateText);
    ActionResult result;
    result.recordNumber = now.recordNumber;
    // With no record in the file, the sheet's copy is the base, so the Book check below tests the
    // sheet's view of the table.
    result.day = now.recordNumber > 0 ? now.day : fromSheet;

    // For a table outside 1..100 the Book check and the edit are skipped, but the record is still
    // written.
    const bool valid = table >= 1 && table <= kTables;
    if (action == BookingAction::Book && valid && result.day.Prenotazioni[table - 1].isBooked()) {
        result.status = ActionResult::TakenElsewhere;
        file.close();
        return result;
    }
    if (action != BookingAction::Book && now.recordNumber == 0) {
        result.status = ActionResult::DayMissing;
        file.close();
        return result;
    }

    // The trimmed date is the key findDay compares, so a new record can be found again.
    result.day.Data = trimText(dateText);
    if (valid) {
        TableBooking &target = result.day.Prenotazioni[table - 1];
        if (action == BookingAction::Cancel) {
            // Cancel clears all eight values, then puts back only the number and the Libero state.
            target = TableBooking{};
            target.NumTavolo = QString::number(table);
            target.Stato = kLibero;
        } else {
            target = entry;
            target.NumTavolo = QString::number(table);
            target.Stato = kPrenotato;
        }
    }
    const QByteArray record = encodeDay(result.day);
    // An existing record is overwritten in place; otherwise the record is appended: with 3 records
    // and no match, index 3 becomes record 4.
    const qint64 index = now.recordNumber > 0 ? now.recordNumber - 1 : file.recordCount();
    file.seek(index);
    file.write(record);
    file.close();
    result.status = ActionResult::Written;
    result.recordNumber = int(index + 1);
    // Decoding the written bytes gives back values trimmed and cut to their capacities, such as a
    // Note longer than 250 characters.
    result.day = decodeDay(record); // exactly what the file now holds
    return result;
}

} // namespace bookings
