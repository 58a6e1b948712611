// The booking year file: the record layout, the day lookup and the three
// actions under the lock, without windows.

#include "core/BookingYearFile.h"
#include "support/FaultGuard.h"
#include "support/ReadOnlyFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace bookings;

namespace {

// A field written by hand at its documented offset: length byte, text, zeros.
void put(QByteArray &record, int offset, int capacity, const QByteArray &text)
{
    // Each field is a length byte at its offset followed by the text; the rest of its 1 + capacity
    // bytes stays zero because the golden record starts all zero. Date at 0 with capacity 10 takes
    // 11 bytes, so tables start at 11.
    record[offset] = char(text.size());
    record.replace(offset + 1, text.size(), text);
    Q_UNUSED(capacity);
}

TEST(BookingRecord, LayoutMatchesTheGoldenRecord)
{
    DayBookings day;
    // The blanks are dropped when encoding, so decoding gives "05/03/2026" and the comparison
    // below first trims day.Data.
    day.Data = QStringLiteral(" 05/03/2026 ");
    // Index 6 is table 7: tables are stored at number minus one.
    day.Prenotazioni[6] =
        TableBooking::of({"7", "20:30", "Rossi Mario", "4", "333 1234567", "Pesce", "Prenotato", "Compleanno"});
    // The last table with a 250-character note fills its record up to the last byte; its empty
    // phone and the next field stay all zero.
    day.Prenotazioni[99] =
        TableBooking::of({"100", "13:00", "Bianchi", "12", "", "", "Libero", QString(250, QLatin1Char('n'))});

    // 11 bytes of date plus 100 tables of 609 bytes each: 11 + 60900 = 60911.
    QByteArray golden(60911, '\0');
    put(golden, 0, 10, "05/03/2026");
    // Each table takes 609 bytes: 4 + 6 + 51 + 4 + 31 + 251 + 11 + 251, matching the offsets
    // below.
    const int t7 = 3665; // 11 + 609 x 6
    put(golden, t7 + 0, 3, "7");
    put(golden, t7 + 4, 5, "20:30");
    put(golden, t7 + 10, 50, "Rossi Mario");
    put(golden, t7 + 61, 3, "4");
    put(golden, t7 + 65, 30, "333 1234567");
    put(golden, t7 + 96, 250, "Pesce");
    put(golden, t7 + 347, 10, "Prenotato");
    put(golden, t7 + 358, 250, "Compleanno");
    // 11 + 609 x 99; its note ends at 60302 + 358 + 1 + 250 = 60911.
    const int t100 = 60302;
    put(golden, t100 + 0, 3, "100");
    put(golden, t100 + 4, 5, "13:00");
    put(golden, t100 + 10, 50, "Bianchi");
    put(golden, t100 + 61, 3, "12");
    put(golden, t100 + 347, 10, "Libero");
    put(golden, t100 + 358, 250, QByteArray(250, 'n')); // its last byte is the record's last byte

    const QByteArray record = encodeDay(day);
    ASSERT_EQ(record.size(), 60911);
    EXPECT_EQ(record, golden);
    // The encoder writes the record's final byte too, not one byte short.
    EXPECT_EQ(record.at(60910), 'n');

    // Decoding the golden bytes gives the day back, apart from the trimmed date.
    DayBookings back = decodeDay(record);
    day.Data = QStringLiteral("05/03/2026");
    EXPECT_EQ(back, day);
}

// Cliente keeps 50 of 60 characters, Ora 5 of 8 ("20:30:00" becomes "20:30").
TEST(BookingRecord, ValuesAreCutToTheirCapacity)
{
    DayBookings day;
    day.Prenotazioni[0]["Cliente"] = QString(60, QLatin1Char('c'));
    day.Prenotazioni[0]["Ora"] = QStringLiteral("20:30:00");
    const DayBookings back = decodeDay(encodeDay(day));
    EXPECT_EQ(back.Prenotazioni[0]["Cliente"], QString(50, QLatin1Char('c')));
    EXPECT_EQ(back.Prenotazioni[0]["Ora"], QStringLiteral("20:30"));
}

// The year comes from the date and the extension from the service: lunch .pra, dinner .cen; the
// folder is joined as given, without an added separator.
TEST(BookingRecord, YearFiles)
{
    EXPECT_EQ(yearFilePath(QStringLiteral("/p/"), QStringLiteral("05/03/2025"), MealService::Lunch),
              QStringLiteral("/p/2025.pra"));
    EXPECT_EQ(yearFilePath(QStringLiteral("/p/"), QStringLiteral("31/12/2026"), MealService::Dinner),
              QStringLiteral("/p/2026.cen"));
}

// Each test gets its own temporary folder and a file named for lunch of 2026.
class YearFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + QStringLiteral("/2026.pra"); }
    // Builds a day with at most one booking, at table number table (stored at table - 1); table 0
    // means none.
    static DayBookings dayOf(const QString &date, int table = 0, const QString &customer = QString())
    {
        DayBookings d;
        d.Data = date;
        if (table)
            d.Prenotazioni[table - 1] =
                TableBooking::of({QString::number(table), "20:00", customer, "2", "", "", "Prenotato", ""});
        return d;
    }
    // Truncates the file and writes the encoded records back to back, then any tail bytes, such as
    // an incomplete record.
    void writeRecords(const QList<DayBookings> &days, const QByteArray &tail = {})
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const DayBookings &d : days)
            f.write(encodeDay(d));
        f.write(tail);
    }
    // An empty array when the file cannot be opened, as for a missing file.
    QByteArray content() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // NumTavolo and Stato are left empty; the Book action fills them in, as the first booking test
    // shows.
    static TableBooking booking(const QString &customer)
    {
        return TableBooking::of({QString(), "13:00", customer, "3", "", "", "", ""});
    }

    QTemporaryDir dir;
};

// Records 5 and 16 both hold 12/12/2026, the second with blanks around the date.
TEST_F(YearFileTest, LookupTakesTheLastRecordOfTheDayAndReadsOnlyDatesAndThatRecord)
{
    QList<DayBookings> days;
    for (int i = 1; i <= 20; ++i)
        days << dayOf(QStringLiteral("%1/01/2026").arg(i, 2, 10, QLatin1Char('0')));
    days[4] = dayOf(QStringLiteral("12/12/2026"), 3, QStringLiteral("Primo"));
    days[15] = dayOf(QStringLiteral("  12/12/2026 "), 3, QStringLiteral("Secondo"));
    writeRecords(days);

    // The file is opened before findDay reads it in records of kRecordSize bytes.
    records::RecordFile f(path(), kRecordSize);
    f.openOrCreate();
    const DayLookup found = findDay(f, QStringLiteral("12/12/2026"));
    // Records are numbered from 1 and the later match wins.
    EXPECT_EQ(found.recordNumber, 16);
    EXPECT_EQ(found.day.Prenotazioni[2]["Cliente"], QStringLiteral("Secondo"));
    EXPECT_EQ(found.day.Data, QStringLiteral("12/12/2026"));
    // Only the 11-byte date field of each of the 20 records is read, then the one record found:
    // 220 + 60911 bytes.
    EXPECT_EQ(f.bytesRead(), 20 * 11 + kRecordSize);

    // 0 means the day is not in the file.
    EXPECT_EQ(findDay(f, QStringLiteral("12/12/2025")).recordNumber, 0);
    EXPECT_EQ(findDay(f, QStringLiteral("1/01/2026")).recordNumber, 0) << "texts, not dates, are compared";
}

// A missing year file is created empty when a day is loaded.
TEST_F(YearFileTest, LoadingCreatesAMissingFileEmpty)
{
    EXPECT_EQ(loadDay(path(), QStringLiteral("12/12/2026")).recordNumber, 0);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(content().size(), 0);
}

// Two full records and 100 stray bytes: the first booking of the day is written at offset 2 x
// kRecordSize, over the stray bytes, as record 3, and the next booking rewrites that record.
TEST_F(YearFileTest, FirstBookingAppendsOverAnIncompleteRecordAndTheNextOverwritesIt)
{
    writeRecords({dayOf(QStringLiteral("01/01/2026")), dayOf(QStringLiteral("02/01/2026"))}, QByteArray(100, 'x'));
    const ActionResult first = applyAction(path(), QStringLiteral("12/12/2026"), dayOf(QStringLiteral("12/12/2026")),
                                           12, BookingAction::Book, booking(QStringLiteral("Rossi")));
    EXPECT_EQ(first.status, ActionResult::Written);
    EXPECT_EQ(first.recordNumber, 3);
    // The 100 stray bytes are covered, not kept after the new record.
    EXPECT_EQ(content().size(), 3 * kRecordSize);

    // The day returned by the first action is the sheet's new state for the second.
    const ActionResult second = applyAction(path(), QStringLiteral("12/12/2026"), first.day, 40, BookingAction::Book,
                                            booking(QStringLiteral("Verdi")));
    EXPECT_EQ(second.recordNumber, 3);
    EXPECT_EQ(content().size(), 3 * kRecordSize) << "one record per day";
    // mid(2 * kRecordSize) is record 3.
    const DayBookings onDisk = decodeDay(content().mid(2 * kRecordSize));
    EXPECT_EQ(onDisk.Prenotazioni[11]["Cliente"], QStringLiteral("Rossi"));
    EXPECT_EQ(onDisk.Prenotazioni[11]["NumTavolo"], QStringLiteral("12"));
    EXPECT_EQ(onDisk.Prenotazioni[11]["Stato"], kPrenotato);
    EXPECT_EQ(onDisk.Prenotazioni[39]["Cliente"], QStringLiteral("Verdi"));
    EXPECT_EQ(second.day, onDisk);
}

// Both workstations start from the same empty sheet; the second one's actions are checked against
// the file, not against its sheet.
TEST_F(YearFileTest, AnotherWorkstationsBookingsSurviveAndItsTableIsRefused)
{
    // Workstation A booked table 5 after workstation B loaded an empty day.
    const DayBookings emptyDay = dayOf(QStringLiteral("12/12/2026"));
    applyAction(path(), emptyDay.Data, emptyDay, 5, BookingAction::Book, booking(QStringLiteral("A")));

    const ActionResult taken =
        applyAction(path(), emptyDay.Data, emptyDay, 5, BookingAction::Book, booking(QStringLiteral("B")));
    // Refused, with the day as the file holds it, so the sheet can show A's booking.
    EXPECT_EQ(taken.status, ActionResult::TakenElsewhere);
    EXPECT_EQ(taken.day.Prenotazioni[4]["Cliente"], QStringLiteral("A"));
    const QByteArray before = content();

    const ActionResult other =
        applyAction(path(), emptyDay.Data, emptyDay, 6, BookingAction::Book, booking(QStringLiteral("B")));
    EXPECT_EQ(other.status, ActionResult::Written);
    // B's booking is merged into A's record, keeping A's table.
    EXPECT_EQ(other.recordNumber, 1) << "the day's record that A appended, not a second one";
    EXPECT_EQ(content().size(), kRecordSize);
    EXPECT_NE(content(), before);
    const DayBookings onDisk = decodeDay(content());
    EXPECT_EQ(onDisk.Prenotazioni[4]["Cliente"], QStringLiteral("A"));
    EXPECT_EQ(onDisk.Prenotazioni[5]["Cliente"], QStringLiteral("B"));
}

// Cancelling leaves the table number and Stato "Libero", and zeroes the bytes of every other field
// of that table.
TEST_F(YearFileTest, CancellingLeavesNoPersonalDataInTheRecord)
{
    DayBookings day = dayOf(QStringLiteral("12/12/2026"), 9, QStringLiteral("Mario Rossi"));
    day.Prenotazioni[8]["Note"] = QStringLiteral("allergico alle noci");
    writeRecords({day});
    // Cancel takes no new booking.
    const ActionResult r = applyAction(path(), day.Data, day, 9, BookingAction::Cancel);
    EXPECT_EQ(r.status, ActionResult::Written);
    const QByteArray bytes = content();
    EXPECT_EQ(bytes.size(), kRecordSize);
    EXPECT_FALSE(bytes.contains("Mario")) << "the cancelled customer's bytes are zeroed";
    EXPECT_FALSE(bytes.contains("noci"));
    const DayBookings back = decodeDay(bytes);
    EXPECT_EQ(back.Prenotazioni[8], (TableBooking::of({"9", "", "", "", "", "", "Libero", ""})));
}

// Change and Cancel need the day already in the file; each reports DayMissing and the file stays
// byte for byte the same.
TEST_F(YearFileTest, ChangeOrCancelOfADayTheFileNoLongerHoldsWritesNothing)
{
    writeRecords({dayOf(QStringLiteral("01/01/2026"))});
    const QByteArray before = content();
    for (BookingAction a : {BookingAction::Change, BookingAction::Cancel}) {
        const ActionResult r =
            applyAction(path(), QStringLiteral("12/12/2026"), dayOf(QStringLiteral("12/12/2026"), 3, "X"), 3, a,
                        booking(QStringLiteral("Y")));
        EXPECT_EQ(r.status, ActionResult::DayMissing);
    }
    EXPECT_EQ(content(), before);
}

// The last argument is the entry as the sheet showed it; when the file's entry differs, nothing is
// written and the file's day comes back.
TEST_F(YearFileTest, ChangeOrCancelIsWrittenOnlyOverTheEntryTheSheetShowed)
{
    const DayBookings rossi = dayOf(QStringLiteral("12/12/2026"), 5, QStringLiteral("Rossi"));
    const DayBookings bianchi = dayOf(QStringLiteral("12/12/2026"), 5, QStringLiteral("Bianchi"));
    for (BookingAction a : {BookingAction::Change, BookingAction::Cancel}) {
        // Rewritten on each pass so both actions start from Bianchi's entry.
        writeRecords({bianchi}); // another workstation replaced Rossi with Bianchi
        const QByteArray before = content();
        const ActionResult r =
            applyAction(path(), rossi.Data, rossi, 5, a, booking(QStringLiteral("Rossi")), rossi.Prenotazioni[4]);
        EXPECT_EQ(r.status, ActionResult::ChangedElsewhere);
        EXPECT_EQ(r.day.Prenotazioni[4]["Cliente"], QStringLiteral("Bianchi")) << "the day as the file holds it";
        EXPECT_EQ(content(), before);
    }
    // The same entry, as the file gives it back (trimmed, cut), is no conflict.
    writeRecords({rossi});
    TableBooking shown = rossi.Prenotazioni[4];
    shown["Cliente"] = QStringLiteral("  Rossi ");
    EXPECT_EQ(applyAction(path(), rossi.Data, rossi, 5, BookingAction::Cancel, {}, shown).status,
              ActionResult::Written);
    // The cancel went through: the table is free again.
    EXPECT_EQ(decodeDay(content()).Prenotazioni[4]["Stato"], kLibero);
}

// Booking the same entry twice reports success on the record already holding it, without writing.
TEST_F(YearFileTest, AnActionWhoseEntryIsAlreadyInTheFileWritesNothingAndSucceeds)
{
    // A booking whose flush failed after its bytes reached the file, tried again.
    const DayBookings day = dayOf(QStringLiteral("12/12/2026"));
    ASSERT_EQ(applyAction(path(), day.Data, day, 7, BookingAction::Book, booking(QStringLiteral("Rossi"))).status,
              ActionResult::Written);
    const QByteArray before = content();
    QList<records::FileOp> ops;
    ActionResult again;
    {
        // The guard records every file operation the repeated booking performs; the braces end it
        // before the last action.
        FaultGuard watch([&ops](records::FileOp op, const QString &) {
            ops << op;
            return false;
        });
        again = applyAction(path(), day.Data, day, 7, BookingAction::Book, booking(QStringLiteral("Rossi")));
    }
    EXPECT_EQ(again.status, ActionResult::Written);
    EXPECT_EQ(again.recordNumber, 1);
    EXPECT_FALSE(ops.contains(records::FileOp::Write));
    EXPECT_EQ(content(), before);
    // A different customer on the same table is still refused.
    EXPECT_EQ(applyAction(path(), day.Data, day, 7, BookingAction::Book, booking(QStringLiteral("Verdi"))).status,
              ActionResult::TakenElsewhere)
        << "another booking of the table is still refused";
}

// At each read or write, a second descriptor of the same file tries non-blocking locks; flock
// locks belong to open file descriptions, so they conflict even within this process. "read:R-"
// means another reader may read but not write, "write:--" that nobody may do either.
TEST_F(YearFileTest, TheDayIsReadUnderASharedLockAndWrittenUnderAnExclusiveOne)
{
    writeRecords({dayOf(QStringLiteral("12/12/2026"), 1, QStringLiteral("Rossi"))});
    // What another workstation could do while the program reads or writes.
    QStringList seen;
    FaultGuard probe([&](records::FileOp op, const QString &file) {
        if (op == records::FileOp::Read || op == records::FileOp::Write) {
            const int other = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            const bool canRead = ::flock(other, LOCK_SH | LOCK_NB) == 0;
            ::flock(other, LOCK_UN);
            // The shared lock was released first, so the exclusive try meets only the program's
            // own lock.
            const bool canWrite = ::flock(other, LOCK_EX | LOCK_NB) == 0;
            ::close(other);
            seen << QStringLiteral("%1:%2%3").arg(op == records::FileOp::Read ? "read" : "write", canRead ? "R" : "-",
                                                  canWrite ? "W" : "-");
        }
        return false;
    });
    loadDay(path(), QStringLiteral("12/12/2026"));
    // Requiring a non-empty list proves the probe ran at all.
    EXPECT_TRUE(!seen.isEmpty() && seen.count(QStringLiteral("read:R-")) == seen.size())
        << seen.join(' ').toStdString();
    seen.clear();
    applyAction(path(), QStringLiteral("12/12/2026"), {}, 2, BookingAction::Book, booking(QStringLiteral("Verdi")));
    // No observation during the action allows a shared lock, so even the action's reads happen
    // under the exclusive lock.
    EXPECT_TRUE(seen.contains(QStringLiteral("write:--"))) << seen.join(' ').toStdString();
    EXPECT_FALSE(seen.join(' ').contains(QStringLiteral("R"))) << "nobody reads while the day is written";
}

// A folder the user may only read: the sheet shows the day, a year without a
// file is a year without bookings (and gets no file), a booking fails and
// writes nothing.
class ReadOnlyYearFileTest : public YearFileTest, public ::testing::WithParamInterface<readonly::Way> {
protected:
    // The path of a file inside the folder the child run sees.
    static QString childFile(const QString &name) { return readonly::childFolder() + QLatin1Char('/') + name; }
};

// Outside the child the test writes two days into its folder and hands it to runInChild with this
// case's way, then returns; the checks below run only in the child.
TEST_P(ReadOnlyYearFileTest, TheDayIsLoadedAndABookingWritesNothing)
{
    if (!readonly::inChild()) {
        writeRecords({dayOf(QStringLiteral("11/12/2026"), 4, QStringLiteral("Bianchi")),
                      dayOf(QStringLiteral("12/12/2026"), 12, QStringLiteral("Rossi"))});
        readonly::runInChild(dir.path(), GetParam());
        return;
    }
    const QString file = childFile(QStringLiteral("2026.pra"));
    const DayLookup found = loadDay(file, QStringLiteral("12/12/2026"));
    // The second record holds 12/12/2026.
    EXPECT_EQ(found.recordNumber, 2);
    EXPECT_EQ(found.day.Prenotazioni[11]["Cliente"], QStringLiteral("Rossi"));
    const QString nextYear = childFile(QStringLiteral("2027.pra"));
    EXPECT_EQ(loadDay(nextYear, QStringLiteral("12/12/2027")).recordNumber, 0);

    // Booking throws FileError both in an existing year file and in a year whose file cannot be
    // created.
    EXPECT_THROW(applyAction(file, QStringLiteral("12/12/2026"), found.day, 5, BookingAction::Book,
                             booking(QStringLiteral("Verdi"))),
                 records::FileError);
    EXPECT_THROW(applyAction(nextYear, QStringLiteral("12/12/2027"), {}, 5, BookingAction::Book,
                             booking(QStringLiteral("Verdi"))),
                 records::FileError);
}

// One run for each way in kWays, each named by wayName.
INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyYearFileTest, readonly::kWays, readonly::wayName);

} // namespace
