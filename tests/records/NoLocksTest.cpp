// A write that fails on a share without locks while another workstation
// writes the same archive: nothing stopped the other one, so what the failed
// write takes back must be its own bytes only. The other workstation's record
// stays whole, wherever it went, and the file holds whole records only.

#include "records/Archive.h"
#include "support/FaultGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using records::FileError;
using records::FileOp;

namespace {

constexpr qint64 kSize = 8;

// A record of the test, distinct from every other from its first byte on.
QByteArray rec(char tag) { return QByteArray(kSize, tag); }

struct Race {
    const char *name;
    int overwrite;    // the record this workstation overwrites, 0 to append
    FileOp fails;     // the step of this workstation's write that fails
    qint64 theirs;    // where the other workstation writes its record (0-based)
    QByteArray after; // the file once the failure is reported
};

void PrintTo(const Race &r, std::ostream *os) { *os << r.name; }

class NoLocksTest : public ::testing::TestWithParam<Race> {
protected:
    void TearDown() override { records::setFaultInjector({}); }
    QString file() const { return dir.path() + QStringLiteral("/2026.pra"); }
    QByteArray content() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The other workstation writes a whole record of its own at `index`,
    // through a file of its own, as its program would.
    void theyWrite(qint64 index) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(index * kSize));
        ASSERT_EQ(f.write(rec('T')), kSize);
    }

    QTemporaryDir dir;
};

TEST_P(NoLocksTest, TheOtherWorkstationsRecordStaysWhole)
{
    const Race &race = GetParam();
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rec('1') + rec('2'));
    }
    bool written = false;
    FaultGuard share([&](FileOp op, const QString &) {
        if (op == FileOp::Lock)
            return records::Fault::withError(ENOLCK); // a share without locks
        if (op != race.fails || written)
            return records::Fault();
        written = true;
        theyWrite(race.theirs);
        return records::Fault::withError(EIO);
    });
    records::Archive archive(file(), kSize);
    if (race.overwrite)
        EXPECT_THROW(archive.overwrite(race.overwrite, rec('M')), FileError);
    else
        EXPECT_THROW(archive.append(rec('M')), FileError);
    ASSERT_TRUE(written);
    EXPECT_EQ(content(), race.after);
    EXPECT_EQ(content().size() % kSize, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Races, NoLocksTest,
    ::testing::Values(
        // It counted the records before this append reached the disk: its record took this one's place.
        Race{"AppendFlushFailsTheirsInItsPlace", 0, FileOp::Sync, 2, rec('1') + rec('2') + rec('T')},
        // It saw this record and appended after it: this one cannot go without taking theirs along.
        Race{"AppendFlushFailsTheirsAfterIt", 0, FileOp::Sync, 3, rec('1') + rec('2') + rec('M') + rec('T')},
        Race{"AppendRefusedTheirsInItsPlace", 0, FileOp::Write, 2, rec('1') + rec('2') + rec('T')},
        Race{"OverwriteFlushFailsTheyAppend", 2, FileOp::Sync, 2, rec('1') + rec('2') + rec('T')},
        // Both changed the last record: theirs came later and stands.
        Race{"OverwriteFlushFailsTheyRewriteIt", 2, FileOp::Sync, 1, rec('1') + rec('T')}),
    [](const ::testing::TestParamInfo<Race> &p) { return std::string(p.param.name); });

} // namespace
