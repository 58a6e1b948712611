// The record-file layer every archive uses: field codec, open-or-create,
// whole records, flushing, locking and failures.

#include "records/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using records::FileError;
using records::FileOp;
using records::RecordFile;

namespace {

// One round trip through a field: the value to write, the exact bytes expected at the field's
// place, and the text read back from them.
struct FieldCase {
    const char16_t *value;
    QByteArray stored; // length byte and text, then zeros to the capacity
    const char16_t *readBack;
};

class FieldCodecTest : public ::testing::TestWithParam<FieldCase> {};

// The field starts at offset 2 with five text bytes after its length byte, so it spans offsets 2
// to 7. The 0xAA filler around it shows the write stays inside those six bytes.
TEST_P(FieldCodecTest, StoresTrimmedCutAndZeroFilled)
{
    const FieldCase &c = GetParam();
    const records::Field field{2, 5};
    QByteArray record(9, '\xAA');
    records::writeField(record, field, QString::fromUtf16(c.value));
    QByteArray expected = c.stored;
    // Pads the expected bytes with zeros up to the field's full size, so a value shorter than five
    // characters must leave zeros behind it.
    expected.append(QByteArray(field.size() - expected.size(), '\0'));
    EXPECT_EQ(record.mid(2, 6), expected);
    EXPECT_EQ(record.left(2), QByteArray(2, '\xAA')) << "bytes before the field untouched";
    EXPECT_EQ(record.mid(8), QByteArray(1, '\xAA')) << "bytes after the field untouched";
    EXPECT_EQ(records::readField(record, field), QString::fromUtf16(c.readBack));
}

// The cases cover an empty value, which has length 0, and surrounding blanks and tabs, which are
// trimmed. A value longer than the capacity is cut to five characters. Each character takes one
// byte, the euro sign included. A character with no one-byte form is stored as '?' and reads back
// as '?', not as the original.
INSTANTIATE_TEST_SUITE_P(Cases, FieldCodecTest,
                         ::testing::Values(FieldCase{u"", QByteArray("\x00", 1), u""},
                                           FieldCase{u"  ab \t",
                                                     QByteArray("\x02"
                                                                "ab"),
                                                     u"ab"},
                                           FieldCase{u"abcdefgh",
                                                     QByteArray("\x05"
                                                                "abcde"),
                                                     u"abcde"},
                                           FieldCase{u"caff\u00e8",
                                                     QByteArray("\x05"
                                                                "caff\xe8"),
                                                     u"caff\u00e8"},
                                           FieldCase{u"\u20ac1",
                                                     QByteArray("\x02"
                                                                "\x80"
                                                                "1"),
                                                     u"\u20ac1"},
                                           FieldCase{u"a\u4e2db",
                                                     QByteArray("\x03"
                                                                "a?b"),
                                                     u"a?b"}));

TEST(FieldCodec, ShorterValueLeavesNothingOfTheLongerOneBehind)
{
    // "Rossi Mario" has eleven characters, so it is cut to the ten-byte capacity. The record holds
    // the length byte plus those ten bytes.
    QByteArray record(11, '\0');
    records::writeField(record, {0, 10}, QStringLiteral("Rossi Mario"));
    records::writeField(record, {0, 10}, QStringLiteral("Bo"));
    // After "Bo" only the length byte 2 and the two letters remain, and the eight bytes behind
    // them are zero.
    EXPECT_EQ(record, QByteArray("\x02"
                                 "Bo",
                                 3)
                          + QByteArray(8, '\0'));
}

TEST(FieldCodec, DamagedLengthByteReadsAsTheCapacity)
{
    // The length byte 0xFF exceeds the capacity of 5, so the read stops at five characters.
    QByteArray record("\xFF"
                      "abcdefgh");
    EXPECT_EQ(records::readField(record, {0, 5}), QStringLiteral("abcde"));
    // The length byte claims nine bytes but only two follow, so the read returns what is there.
    EXPECT_EQ(records::readField(QByteArray("\x09"
                                            "ab"),
                                 {0, 10}),
              QStringLiteral("ab"))
        << "short record";
    EXPECT_EQ(records::readField(QByteArray(), {0, 10}), QString());
}

class RecordFileTest : public ::testing::Test {
protected:
    // Clears any injected fault so that a failure set by one test cannot reach the next one.
    void TearDown() override { records::setFaultInjector({}); }
    QString file(const QString &name = QStringLiteral("a.dat")) const { return dir.path() + QLatin1Char('/') + name; }
    void put(const QByteArray &bytes, const QString &name = QStringLiteral("a.dat"))
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray content(const QString &name = QStringLiteral("a.dat")) const
    {
        QFile f(file(name));
        // The marker text tells a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static int openDescriptors()
    {
        // Counts the process's open descriptors through the Linux /proc listing. An unchanged
        // count after a failure shows the handle was closed.
        return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    }
    void failOn(FileOp which)
    {
        // Makes every operation of the given kind fail, whatever the path.
        records::setFaultInjector([which](FileOp op, const QString &) { return op == which; });
    }

    QTemporaryDir dir;
};

TEST_F(RecordFileTest, CreatesAMissingFileEmptyAndNeverTruncatesAnExistingOne)
{
    {
        RecordFile f(file(), 4);
        f.openOrCreate();
        EXPECT_EQ(f.recordCount(), 0);
        f.close();
    }
    EXPECT_EQ(content(), QByteArray());
    put("abcdefgh");
    RecordFile f(file(), 4);
    f.openOrCreate();
    // Eight bytes at four per record make two records. Reading one advances the position from 0 to
    // 1.
    EXPECT_EQ(f.recordCount(), 2);
    EXPECT_EQ(f.readNext(), QByteArray("abcd"));
    EXPECT_EQ(f.position(), 1);
    f.close();
    EXPECT_EQ(content(), QByteArray("abcdefgh"));
}

// Where the folder can be written, a reader still creates a missing file, as
// every handler did; a write through a reader's handle is refused.
TEST_F(RecordFileTest, OpenedForReadingItCreatesAMissingFileAndWritesNothing)
{
    RecordFile f(file(), 4);
    f.openForReading();
    EXPECT_EQ(content(), QByteArray());
    EXPECT_THROW(f.write("abcd"), FileError);
    f.close();
    EXPECT_EQ(content(), QByteArray());
}

TEST_F(RecordFileTest, AFileThatCannotBeOpenedIsAFailureNeverRecreated)
{
    // A directory with the file's name cannot be opened as a record file. The failure leaves it a
    // directory.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.dat")));
    RecordFile f(file(), 4);
    EXPECT_THROW(f.openOrCreate(), FileError);
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(QFileInfo(file()).isDir());

    put("abcd", QStringLiteral("b.dat"));
    failOn(FileOp::Open);
    RecordFile g(file(QStringLiteral("b.dat")), 4);
    EXPECT_THROW(g.openOrCreate(), FileError);
    EXPECT_EQ(content(QStringLiteral("b.dat")), QByteArray("abcd"));

    RecordFile h(dir.path() + QStringLiteral("/missing/c.dat"), 4);
    // With the injector cleared, the open fails only because the parent folder does not exist.
    records::setFaultInjector({});
    EXPECT_THROW(h.openOrCreate(), FileError);
}

TEST_F(RecordFileTest, IncompleteLastRecordIsNotCountedAndTheNextAppendReplacesIt)
{
    // Ten bytes at four per record make two whole records and two leftover bytes, "XY".
    put("abcdefghXY");
    RecordFile f(file(), 4);
    f.openOrCreate();
    EXPECT_EQ(f.recordCount(), 2);
    f.seek(2);
    EXPECT_THROW(f.readNext(), FileError);
    // The write at record 2 lands on the leftover bytes. The file grows to twelve bytes and the
    // position moves to 3.
    f.write("1234");
    EXPECT_EQ(f.position(), 3);
    f.close();
    EXPECT_EQ(content(), QByteArray("abcdefgh1234"));
}

TEST_F(RecordFileTest, OverwritesInPlaceAndRefusesHolesAndWrongSizes)
{
    put("abcdefgh");
    RecordFile f(file(), 4);
    f.openOrCreate();
    f.seek(0);
    f.write("WXYZ");
    EXPECT_THROW(f.seek(-1), FileError);
    // Seeking one record past the end is accepted; only the write that would follow is refused.
    f.seek(3);
    EXPECT_THROW(f.write("1234"), FileError) << "a write past the end would leave zeros between";
    f.seek(2);
    EXPECT_THROW(f.write("12345"), FileError);
    // Reads two bytes at offset 1 of record 1 ("efgh"), giving "fg". Reading record 2 of a
    // two-record file fails.
    EXPECT_EQ(f.readPart(1, 1, 2), QByteArray("fg"));
    EXPECT_THROW(f.readPart(2, 0, 1), FileError);
    f.close();
    EXPECT_EQ(content(), QByteArray("WXYZefgh"));
}

TEST_F(RecordFileTest, FailuresAreReportedAndTheFileIsClosedOnEveryPath)
{
    put("abcd");
    const int before = openDescriptors();
    // Each pass fails a different step of the same sequence. Whichever step throws, the descriptor
    // count must come back to its starting value.
    for (FileOp op : {FileOp::Lock, FileOp::Read, FileOp::Write, FileOp::Sync, FileOp::Close}) {
        failOn(op);
        bool thrown = false;
        try {
            RecordFile f(file(), 4);
            f.openOrCreate();
            f.lock();
            f.readNext();
            f.seek(1);
            f.write("efgh");
            f.close();
        } catch (const FileError &) {
            thrown = true;
        }
        EXPECT_TRUE(thrown) << int(op);
        EXPECT_EQ(openDescriptors(), before) << int(op);
    }
    // Only the failures after the write itself left the record behind.
    EXPECT_EQ(content().left(4), QByteArray("abcd"));
}

TEST_F(RecordFileTest, LockIsExclusiveUntilClose)
{
    put("abcd");
    RecordFile f(file(), 4);
    f.openOrCreate();
    f.lock();
    // A second open of the same file gets a separate open file description. A flock on it
    // conflicts with the first handle's lock even within this process.
    const int other = ::open(QFile::encodeName(file()).constData(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "another workstation must wait";
    f.close();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

TEST_F(RecordFileTest, CountsTheBytesItReads)
{
    put(QByteArray(40, 'x'));
    RecordFile f(file(), 10);
    f.openOrCreate();
    // The total is shared by every RecordFile, so only its increase during this test is compared.
    const qint64 total = RecordFile::totalBytesRead();
    f.readNext();
    f.readPart(3, 2, 3);
    // A whole record is 10 bytes and the part read is 3 bytes, so 13 bytes are counted.
    EXPECT_EQ(f.bytesRead(), 13);
    EXPECT_EQ(RecordFile::totalBytesRead() - total, 13);
}

} // namespace
