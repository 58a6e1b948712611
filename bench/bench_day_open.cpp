// Opening a day of a full booking year file: the day sheet's lookup (every
// record's date field, then the one record of the day) side by side with
// reading the whole file record by record. Prints bytes read and times.
//
//   bench_day_open [repetitions]

#include "Measure.h"
#include "core/BookingYearFile.h"
#include "records/RecordFile.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace bookings;

namespace {

// The whole-file reading: every record read and decoded, the last match kept.
DayLookup readWholeFile(const QString &path, const QString &date)
{
    records::RecordFile file(path, kRecordSize);
    file.openOrCreate();
    DayLookup found;
    for (qint64 n = file.recordCount(); file.position() < n;) {
        DayBookings day = decodeDay(file.readNext());
        if (day.Data == date) {
            found.day = std::move(day);
            found.recordNumber = int(file.position());
        }
    }
    file.close();
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/2028.pra");

    // A full leap year: 366 day records, every table booked with long values.
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QDate d(2028, 1, 1);
        for (int i = 0; i < 366; ++i, d = d.addDays(1)) {
            DayBookings day;
            day.Data = d.toString(QStringLiteral("dd/MM/yyyy"));
            for (int n = 1; n <= kTables; ++n)
                day.Prenotazioni[n - 1] = TableBooking::of(
                    {QString::number(n), "20:30", QString(50, QLatin1Char('c')), "8", QString(30, QLatin1Char('3')),
                     QString(250, QLatin1Char('m')), "Prenotato", QString(250, QLatin1Char('n'))});
            f.write(encodeDay(day));
        }
    }
    const qint64 size = QFileInfo(path).size();
    const QString last = QStringLiteral("31/12/2028");

    DayLookup a, b;
    const Sample lookup = measure(repetitions, [&] { a = loadDay(path, last); });
    const Sample whole = measure(repetitions, [&] { b = readWholeFile(path, last); });
    if (a.recordNumber != 366 || b.recordNumber != 366 || !(a.day == b.day)) {
        std::fprintf(stderr, "the two readings disagree\n");
        return 1;
    }

    // A booking on that day writes exactly one record.
    const qint64 wchar0 = ioCounter("wchar:");
    TableBooking changed = a.day.Prenotazioni[0];
    changed["Cliente"] = QStringLiteral("Rossi Mario");
    const ActionResult r = applyAction(path, last, a.day, 1, BookingAction::Change, changed, a.day.Prenotazioni[0]);
    const qint64 written = ioCounter("wchar:") - wchar0;

    std::printf("year file: %lld bytes (%d records of %d bytes), opening day %s, median of %d runs\n",
                static_cast<long long>(size), 366, kRecordSize, qPrintable(last), repetitions);
    std::printf("%-22s %14s %14s %10s %12s\n", "", "layer bytes", "rchar bytes", "% of file", "time (ms)");
    auto row = [size](const char *name, const Sample &s) {
        std::printf("%-22s %14lld %14lld %9.3f%% %12.3f\n", name, static_cast<long long>(s.layerBytes),
                    static_cast<long long>(s.rchar), 100.0 * double(s.layerBytes) / double(size), s.ms);
    };
    row("day lookup", lookup);
    row("whole-file reading", whole);
    std::printf("speed-up: %.1fx; bytes read: %.2f%% of the whole-file reading\n", whole.ms / lookup.ms,
                100.0 * double(lookup.layerBytes) / double(whole.layerBytes));
    std::printf("one booking action: record %d written, %lld bytes written (record size %d)\n", r.recordNumber,
                static_cast<long long>(written), kRecordSize);
    return 0;
}
