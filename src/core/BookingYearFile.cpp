#include "core/BookingYearFile.h"

#include "records/Text.h"

namespace bookings {

using records::trimText;

TableBooking asStored(const TableBooking &entry) { return TableBooking::read(entry.write()); }

QByteArray encodeDay(const DayBookings &day)
{
    QByteArray record(kRecordSize, '\0');
    kDayLayout.writeInto(record, {day.Data}, 0);
    for (int n = 1; n <= kTables; ++n)
        day.Prenotazioni[n - 1].writeInto(record, entryOffset(n));
    return record;
}

DayBookings decodeDay(const QByteArray &record)
{
    DayBookings day;
    day.Data = kDayLayout.value(record, 0);
    for (int n = 1; n <= kTables; ++n)
        day.Prenotazioni[n - 1] = TableBooking::read(record, entryOffset(n));
    return day;
}

QString yearFilePath(const QString &folder, const QString &dateText, MealService service)
{
    return folder + trimText(MidStr(dateText, 7, 4)) + yearFileExtension(service);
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
        file.seek(found.recordNumber - 1);
        found.day = decodeDay(file.readNext());
    }
    return found;
}

DayLookup loadDay(const QString &path, const QString &dateText)
{
    records::RecordFile file(path, kRecordSize);
    file.openForReading();                // a sheet on a read-only share still shows its day
    file.lock(records::LockMode::Shared); // no day is read half written by another workstation
    DayLookup found = findDay(file, dateText);
    file.close();
    return found;
}

namespace {

// Table N's entry once the action is done.
TableBooking actionEntry(int table, BookingAction action, const TableBooking &entry)
{
    TableBooking target;
    if (action != BookingAction::Cancel)
        target = entry;
    target["NumTavolo"] = QString::number(table);
    target["Stato"] = action == BookingAction::Cancel ? kLibero : kPrenotato;
    return asStored(target);
}

} // namespace

ActionResult applyAction(const QString &path, const QString &dateText, const DayBookings &fromSheet, int table,
                         BookingAction action, const TableBooking &entry, const std::optional<TableBooking> &shown)
{
    records::RecordFile file(path, kRecordSize);
    file.openOrCreate();
    file.lock();

    // Another workstation may have written the day since this sheet loaded it:
    // the file, not the sheet, holds the other tables' bookings.
    const DayLookup now = findDay(file, dateText);
    ActionResult result;
    result.recordNumber = now.recordNumber;
    result.day = now.recordNumber > 0 ? now.day : fromSheet;

    const bool valid = table >= 1 && table <= kTables;
    const TableBooking target = valid ? actionEntry(table, action, entry) : TableBooking{};
    const TableBooking *inFile = valid && now.recordNumber > 0 ? &now.day.Prenotazioni[table - 1] : nullptr;
    const auto done = [&](ActionResult::Status status) {
        file.close();
        result.status = status;
        return result;
    };
    if (inFile && *inFile == target)
        return done(ActionResult::Written); // already there: a retry after a failed flush
    if (action == BookingAction::Book && valid && isBooked(result.day.Prenotazioni[table - 1]))
        return done(ActionResult::TakenElsewhere);
    if (action != BookingAction::Book && now.recordNumber == 0)
        return done(ActionResult::DayMissing);
    // A change or cancellation made on a stale sheet would erase whatever
    // another workstation has put in this table since.
    if (action != BookingAction::Book && inFile && shown && *inFile != asStored(*shown))
        return done(ActionResult::ChangedElsewhere);

    result.day.Data = trimText(dateText);
    if (valid)
        result.day.Prenotazioni[table - 1] = target;
    const QByteArray record = encodeDay(result.day);
    const qint64 index = now.recordNumber > 0 ? now.recordNumber - 1 : file.recordCount();
    file.seek(index);
    file.write(record);
    file.close();
    result.status = ActionResult::Written;
    result.recordNumber = int(index + 1);
    result.day = decodeDay(record); // exactly what the file now holds
    return result;
}

} // namespace bookings
