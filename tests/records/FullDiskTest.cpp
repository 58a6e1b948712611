// A record file on a disk that fills up. The process's file size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored) makes the disk full at a chosen byte:
// a write past it takes the bytes up to it and then fails with EFBIG, a true
// partial write as on a full disk. A write over old records never grows the
// file, so there the records layer's hook stops it partway. A failed write
// leaves every old byte as it was and the file a whole number of records.

#include "records/Archive.h"
#include "support/FaultGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using records::FileError;

namespace {

// The disk is full once the file reaches `bytes`, for the life of the object.
class FullAt {
public:
    explicit FullAt(qint64 bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_old), 0);
        rlimit full = m_old;
        full.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    }
    ~FullAt()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FullAt(const FullAt &) = delete;
    FullAt &operator=(const FullAt &) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};

// Every record write stops after `bytes` bytes and fails, for the life of the object.
class StopsAfter {
public:
    explicit StopsAfter(qint64 bytes)
    {
        records::setShortWriteHook([bytes](const QString &) { return bytes; });
    }
    ~StopsAfter() { records::setShortWriteHook({}); }
    StopsAfter(const StopsAfter &) = delete;
    StopsAfter &operator=(const StopsAfter &) = delete;
};

struct RecordKind {
    const char *name;
    qint64 size;
};

void PrintTo(const RecordKind &c, std::ostream *os) { *os << c.name; }

class FullDiskTest : public ::testing::TestWithParam<RecordKind> {
protected:
    QString file() const { return dir.path() + QStringLiteral("/archive.dat"); }
    QByteArray content() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QByteArray &bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Record n filled with a pattern of its own, so that any moved or lost byte shows.
    QByteArray record(int n) const
    {
        QByteArray r(GetParam().size, '\0');
        for (qsizetype i = 0; i < r.size(); ++i)
            r[i] = char((i * 7 + n * 31) % 251 + 1);
        return r;
    }

    QTemporaryDir dir;
    records::Archive archive{file(), GetParam().size};
};

TEST_P(FullDiskTest, AnAppendThatFailsPartwayLeavesOnlyTheOldRecords)
{
    const qint64 size = GetParam().size;
    const QByteArray old = record(1) + record(2) + record(3);
    // Room for none of the new record, for one byte, for half and for all but its last byte.
    for (qint64 room : {qint64(0), qint64(1), size / 2, size - 1}) {
        put(old);
        {
            FullAt full(old.size() + room);
            EXPECT_THROW(archive.append(record(4)), FileError) << room;
        }
        EXPECT_EQ(content().size(), old.size()) << "room " << room;
        EXPECT_TRUE(content() == old) << "room " << room;
    }
    // Once there is room, the record goes where it belongs.
    EXPECT_EQ(archive.append(record(4)), 4);
    EXPECT_TRUE(content() == old + record(4));
}

TEST_P(FullDiskTest, AnAppendOverAnIncompleteLastRecordPutsItsBytesBack)
{
    const QByteArray old = record(1) + record(2).left(GetParam().size / 3);
    put(old);
    {
        FullAt full(old.size() + 10); // past the stray bytes, well short of the record's end
        EXPECT_THROW(archive.append(record(3)), FileError);
    }
    EXPECT_TRUE(content() == old);
}

TEST_P(FullDiskTest, AnOverwriteThatStopsPartwayPutsTheOldRecordBackWhole)
{
    const qint64 size = GetParam().size;
    const QByteArray old = record(1) + record(2) + record(3);
    for (int number : {2, 3}) {
        for (qint64 stop : {qint64(0), qint64(1), size / 2, size - 1}) {
            put(old);
            {
                StopsAfter full(stop);
                EXPECT_THROW(archive.overwrite(number, record(9)), FileError) << number << " " << stop;
            }
            EXPECT_TRUE(content() == old) << "record " << number << ", stopped after " << stop;
        }
    }
}

TEST_P(FullDiskTest, AFailedFlushTakesTheAppendOrTheOverwriteBack)
{
    const QByteArray old = record(1) + record(2);
    put(old);
    FaultGuard flush(records::FileOp::Sync, QStringLiteral("archive.dat"), EIO);
    EXPECT_THROW(archive.append(record(3)), FileError);
    EXPECT_TRUE(content() == old) << "append";
    EXPECT_THROW(archive.overwrite(2, record(9)), FileError);
    EXPECT_TRUE(content() == old) << "overwrite";
}

// The four archives' record sizes: customers, staff, quotes, booking days.
INSTANTIATE_TEST_SUITE_P(Archives, FullDiskTest,
                         ::testing::Values(RecordKind{"Customer", 3643}, RecordKind{"Staff", 4043},
                                           RecordKind{"Quote", 4841}, RecordKind{"BookingDay", 60911}),
                         [](const ::testing::TestParamInfo<RecordKind> &p) { return std::string(p.param.name); });

} // namespace
