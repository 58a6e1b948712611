// A write that fails on a share without locks while another workstation
// writes the same archive: nothing stopped the other one, so what the failed
// write takes back must be its own bytes only. The other workstation's record
// stays whole, wherever it went, and the file holds whole records only.

#include "records/Archive.h"
#include "support/Files.h"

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

class NoLocks : public ::testing::Test {
protected:
    void TearDown() override { records::setFaultInjector({}); }
    QString file() const { return dir.path() + QStringLiteral("/2026.pra"); }
    QByteArray content() const { return contentOf(file()); }
    // A share without locks where step `fails` of this workstation's write
    // fails, once, just after the other workstation has written `theirs` at
    // record index `index` through a file of its own, as its program would.
    void race(FileOp fails, qint64 index, const QByteArray &theirs = rec('T'))
    {
        records::setFaultInjector([=, this](FileOp op, const QString &) {
            if (op == FileOp::Lock)
                return records::Fault::withError(ENOLCK);
            if (op != fails || raced)
                return records::Fault();
            raced = true;
            QFile f(file());
            EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(index * kSize) && f.write(theirs) == kSize);
            return records::Fault::withError(EIO);
        });
    }

    QTemporaryDir dir;
    bool raced = false;
};

class NoLocksTest : public NoLocks, public ::testing::WithParamInterface<Race> {};

TEST_P(NoLocksTest, TheOtherWorkstationsRecordStaysWhole)
{
    const Race &r = GetParam();
    put(file(), rec('1') + rec('2'));
    race(r.fails, r.theirs);
    records::Archive archive(file(), kSize);
    if (r.overwrite)
        EXPECT_THROW(archive.overwrite(r.overwrite, rec('M')), FileError);
    else
        EXPECT_THROW(archive.append(rec('M')), FileError);
    ASSERT_TRUE(raced);
    EXPECT_EQ(content(), r.after);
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

// A card of two fields, name and town.
QByteArray card(const QString &name, const QString &town)
{
    QByteArray r(kSize, '\0');
    records::writeField(r, records::Field{0, 3}, name);
    records::writeField(r, records::Field{4, 3}, town);
    return r;
}

// Both workstations corrected the name on the same card at the same moment;
// this one changed the town as well. Its flush fails after the other has
// saved: the other's card starts like this one's and ends like the old one,
// and it is not this write's to take back.
TEST_F(NoLocks, AFailedFlushLeavesTheOtherWorkstationsCardThatStartsLikeItsOwn)
{
    const QByteArray theirs = card(QStringLiteral("Ida"), QStringLiteral("Bra"));
    put(file(), rec('1') + card(QStringLiteral("Ada"), QStringLiteral("Bra")));
    race(FileOp::Sync, 1, theirs);
    records::Archive archive(file(), kSize);
    EXPECT_THROW(archive.overwrite(2, card(QStringLiteral("Ida"), QStringLiteral("Rho"))), FileError);
    ASSERT_TRUE(raced);
    EXPECT_EQ(content(), rec('1') + theirs);
}

} // namespace
