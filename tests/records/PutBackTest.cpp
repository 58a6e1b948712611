// A record write that fails puts back what it replaced. When the file cannot
// even be read again to see whose bytes the place now holds, the failed
// write's own bytes are assumed, as under a lock: the old record comes back
// and nothing the write added stays.

#include "records/RecordFile.h"
#include "support/FaultGuard.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using records::FileError;
using records::FileOp;

namespace {

struct PutBackCase {
    const char *name;
    qint64 index;   // the record written: 0 replaces the first, 2 appends
    qint64 stopsAt; // bytes of the record that reach the disk; -1: all, then the flush fails
};

void PrintTo(const PutBackCase &c, std::ostream *os) { *os << c.name; }

class PutBackTest : public ::testing::TestWithParam<PutBackCase> {
protected:
    void TearDown() override { records::setShortWriteHook({}); }
    QString file() const { return dir.path() + QStringLiteral("/archive.dat"); }
    QTemporaryDir dir;
};

TEST_P(PutBackTest, AFailedReReadStillPutsTheOldBytesBack)
{
    const PutBackCase &c = GetParam();
    const QByteArray before("abcdefgh");
    put(file(), before);
    const qint64 stop = c.stopsAt;
    records::setShortWriteHook([stop](const QString &) { return stop; });
    FaultGuard faults([&c](FileOp op, const QString &) {
        return records::Fault(op == FileOp::Read || (c.stopsAt < 0 && op == FileOp::Sync));
    });
    records::RecordFile f(file(), 4);
    f.openOrCreate();
    f.seek(c.index);
    EXPECT_THROW(f.write("WXYZ"), FileError);
    f.close();
    EXPECT_EQ(contentOf(file()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PutBackTest,
                         ::testing::Values(PutBackCase{"ShortOverwrite", 0, 2}, PutBackCase{"ShortAppend", 2, 3},
                                           PutBackCase{"OverwriteNotFlushed", 0, -1},
                                           PutBackCase{"AppendNotFlushed", 2, -1}),
                         [](const ::testing::TestParamInfo<PutBackCase> &p) { return std::string(p.param.name); });

} // namespace
