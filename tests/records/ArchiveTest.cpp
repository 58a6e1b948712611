// The archive over a record file: one call, one job, the file closed again.

#include "records/Archive.h"
#include "records/RecordLayout.h"
#include "support/FaultGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using records::Archive;
using records::FileError;
using records::FileOp;

namespace {

// Each field takes one byte more than its capacity, as the asserts check: Nome holds bytes 0 to 5
// (1 + 5), so Tel starts at 6 and its 1 + 3 bytes end the record at 10.
inline constexpr records::RecordLayout<2> kCard{{{{"Nome", 5}, {"Tel", 3}}}};
static_assert(kCard.size() == 10);
static_assert(kCard.field("Tel").offset == 6);

class ArchiveTest : public ::testing::Test {
protected:
    QString file() const { return dir.path() + QStringLiteral("/Clienti.pro"); }
    QByteArray content() const
    {
        QFile f(file());
        // The "<missing>" marker keeps an absent file apart from an empty one, which the first
        // test relies on after count() on a new archive.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QByteArray &bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static int openDescriptors()
    {
        // Counts this process's open descriptors through the Linux /proc file system; the last
        // test compares it before and after each failure to show the failing call closed its file.
        return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    }
    static QByteArray card(const QString &name, const QString &tel) { return kCard.write({name, tel}); }

    QTemporaryDir dir;
    // dir is declared before archive, so the temporary directory exists when this initializer
    // calls file(); swapping the two members would build the path from an unconstructed dir.
    Archive archive{file(), kCard.size()};
};

TEST_F(ArchiveTest, AppendsOverwritesReadsAndScansWholeRecords)
{
    EXPECT_EQ(archive.count(), 0);
    EXPECT_EQ(content(), QByteArray()) << "a missing archive is created empty";
    EXPECT_EQ(archive.append(card("Rossi", "111")), 1);
    EXPECT_EQ(archive.append(card("Verdi", "222")), 2);
    archive.overwrite(1, card("Bo", "3"));
    EXPECT_EQ(archive.count(), 2);
    EXPECT_EQ(kCard.read(archive.read(1)), (QStringList{"Bo", "3"}));
    EXPECT_EQ(content(), card("Bo", "3") + card("Verdi", "222"));

    QStringList seen;
    // The visitor gets the 1-based record number and the record's bytes and returns whether to go
    // on; scan returns the bytes it covered, here 2 × 10 = 20.
    const qint64 bytes = archive.scan([&](qint64 n, const QByteArray &r) {
        seen << QString::number(n) + kCard.read(r).first();
        return true;
    });
    EXPECT_EQ(seen, (QStringList{"1Bo", "2Verdi"}));
    EXPECT_EQ(bytes, 2 * kCard.size());
    seen.clear();
    archive.scan([&](qint64 n, const QByteArray &) {
        seen << QString::number(n);
        return false;
    });
    EXPECT_EQ(seen, QStringList{"1"}) << "the visitor stops the scan";
}

TEST_F(ArchiveTest, AShortLastRecordIsNeitherCountedNorReadAndTheNextAppendReplacesIt)
{
    // Thirteen bytes: one whole 10-byte record and three stray ones, so count() is 13 / 10 = 1 and
    // the next append writes at byte 10, leaving exactly 20 bytes.
    put(card("Rossi", "111") + QByteArray("Ver", 3));
    EXPECT_EQ(archive.count(), 1);
    EXPECT_THROW(archive.read(2), FileError);
    int visits = 0;
    archive.scan([&](qint64, const QByteArray &) {
        ++visits;
        return true;
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(archive.append(card("Verdi", "222")), 2);
    EXPECT_EQ(content(), card("Rossi", "111") + card("Verdi", "222"));
}

TEST_F(ArchiveTest, NumbersOutsideTheFileAreFailuresNeverHoles)
{
    archive.append(card("Rossi", "111"));
    // 0 and -1 fall below the first number and 2 and 5 lie past the single record, so an overwrite
    // there would leave a hole; each must throw and leave the file unchanged.
    for (qint64 n : {0, -1, 2, 5}) {
        EXPECT_THROW(archive.overwrite(n, card("X", "9")), FileError) << n;
        EXPECT_THROW(archive.read(n), FileError) << n;
    }
    EXPECT_EQ(content(), card("Rossi", "111"));
}

TEST_F(ArchiveTest, EveryFailureIsReportedAndTheFileIsClosed)
{
    archive.append(card("Rossi", "111"));
    const int before = openDescriptors();
    const struct {
        FileOp op;
        bool failsReads, failsWrites;
    } cases[] = {
        {FileOp::Open, true, true},   {FileOp::Lock, true, true},  {FileOp::Read, true, false},
        {FileOp::Write, false, true}, {FileOp::Sync, false, true}, {FileOp::Close, true, true},
    };
    for (const auto &c : cases) {
        // The fault lasts for this iteration only, since the guard is destroyed at the end of the
        // loop body.
        FaultGuard fault(c.op);
        if (c.failsReads) {
            EXPECT_THROW(archive.read(1), FileError) << int(c.op);
            EXPECT_THROW(archive.scan([](qint64, const QByteArray &) { return true; }), FileError) << int(c.op);
        }
        if (c.failsWrites) {
            EXPECT_THROW(archive.overwrite(1, card("Verdi", "222")), FileError) << int(c.op);
            EXPECT_THROW(archive.append(card("Verdi", "222")), FileError) << int(c.op);
        }
        EXPECT_EQ(openDescriptors(), before) << int(c.op);
    }
}

} // namespace
