// A lock held by another workstation: waited for a short while with the
// window layer's hook called meanwhile, then given up with LockBusy and the
// file left as it was; a lock released during the wait lets the work go on.

#include "records/Archive.h"
#include "records/IniFile.h"
#include "records/WholeFile.h"
#include "support/Files.h"
#include "support/LockHeld.h"
#include "support/SchedulingDelay.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <utility>

using namespace std::chrono_literals;
using records::LockBusy;
using records::LockMode;
using records::LockWait;

namespace {

// Record size in bytes. The 16-byte starting file holds two records, so an append lands at record
// 3.
constexpr qint64 kSize = 8;

class LockWaitTest : public ::testing::Test, protected InFolder {
protected:
    void SetUp() override
    {
        put(QStringLiteral("Clienti.pro"), "Rossi...Verdi...");
        // The hook is set for the whole process. It logs each phase in order, and on each Waiting
        // it runs onWaiting, so a test can act during the wait. TearDown clears it so that no
        // later test calls into a destroyed fixture.
        records::setLockWaitHook([this](LockWait phase) {
            calls << phase;
            if (phase == LockWait::Waiting && onWaiting)
                onWaiting();
        });
    }
    void TearDown() override { records::setLockWaitHook({}); }

    // Started once, then at least one Waiting, Ended last.
    bool waitedWithTheHook() const
    {
        // Exactly one Started and one Ended, with the size of at least three, leave room for at
        // least one Waiting between them. A second wait started in the same call would fail the
        // check.
        return calls.size() >= 3 && calls.first() == LockWait::Started && calls.last() == LockWait::Ended
               && calls.count(LockWait::Started) == 1 && calls.count(LockWait::Ended) == 1;
    }

    // The member is built with the fixture, before SetUp writes Clienti.pro. Each test still sees
    // the file SetUp wrote.
    records::Archive archive{file(QStringLiteral("Clienti.pro")), kSize};
    QList<LockWait> calls;
    std::function<void()> onWaiting;
};

struct BusyCase {
    const char *name;
    LockMode held;
    bool busy;
    std::function<void(records::Archive &)> use;
};

void PrintTo(const BusyCase &c, std::ostream *os) { *os << c.name; }

class BusyArchive : public LockWaitTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyArchive, IsGivenUpAfterTheWaitAndLeftAsItWas)
{
    // Busy cases must throw LockBusy no sooner than 300 ms and before the limit plus the
    // scheduling allowance. The hook must have run and the file must be unchanged. The one case
    // that is not busy must pass quickly with no hook call at all.
    const BusyCase &c = GetParam();
    const QByteArray before = content(QStringLiteral("Clienti.pro"));
    LockHeld other(file(QStringLiteral("Clienti.pro")), 300ms, c.held);
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    if (c.busy) {
        EXPECT_THROW(c.use(archive), LockBusy);
        EXPECT_GE(clock.elapsed(), 300);
        EXPECT_LT(clock.elapsed(), 1500 + delay.allowanceMs()) << "waited past the limit";
        EXPECT_TRUE(waitedWithTheHook());
        EXPECT_EQ(content(QStringLiteral("Clienti.pro")), before);
    } else {
        EXPECT_NO_THROW(c.use(archive));
        EXPECT_LT(clock.elapsed(), 250 + delay.allowanceMs());
        EXPECT_TRUE(calls.isEmpty()) << "a lock had at once calls no hook";
    }
}

// An exclusive lock held elsewhere blocks read, scan and append. A shared one blocks overwrite.
// Only a read beside a shared lock goes through. Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Uses, BusyArchive,
    ::testing::Values(
        BusyCase{"ReadWhileWritten", LockMode::Exclusive, true, [](records::Archive &a) { a.read(1); }},
        BusyCase{"ScanWhileWritten", LockMode::Exclusive, true,
                 [](records::Archive &a) { a.scan([](qint64, const QByteArray &) { return true; }); }},
        BusyCase{"AppendWhileWritten", LockMode::Exclusive, true, [](records::Archive &a) { a.append("Bianchi."); }},
        BusyCase{"OverwriteWhileRead", LockMode::Shared, true, [](records::Archive &a) { a.overwrite(2, "Neri...."); }},
        BusyCase{"ReadWhileRead", LockMode::Shared, false, [](records::Archive &a) { a.read(2); }}),
    [](const ::testing::TestParamInfo<BusyCase> &p) { return std::string(p.param.name); });

TEST_F(LockWaitTest, ALockReleasedDuringTheWaitLetsTheWorkGoOn)
{
    LockHeld other(file(QStringLiteral("Clienti.pro")), 5000ms);
    int waits = 0;
    // The lock is released on the second Waiting call. The append then goes on, well before the
    // 5000 ms hold ends, and lands as record 3 after the two in the file.
    onWaiting = [&] {
        if (++waits == 2)
            other.release();
    };
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(archive.append("Bianchi."), 3);
    EXPECT_LT(clock.elapsed(), 2000 + delay.allowanceMs());
    EXPECT_TRUE(waitedWithTheHook());
    EXPECT_EQ(content(QStringLiteral("Clienti.pro")), QByteArray("Rossi...Verdi...Bianchi."));
}

TEST_F(LockWaitTest, TheSettingsFileWaitsTooAndAReadOnlyUsePassesOverItsBusyRewrite)
{
    const QByteArray before = "[Numerazione Preventivi]\nInizio=5\n";
    put(QStringLiteral("Velmora.ini"), before);
    LockHeld other(file(QStringLiteral("Velmora.ini")), 200ms);

    records::TIniFile saving(file(QStringLiteral("Velmora.ini")));
    saving.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("9"));
    // Rewriting the settings file also waits for the lock, then gives up with LockBusy and leaves
    // the bytes as they were. The later closeAfterReading of a use that only read raises nothing
    // and writes nothing.
    EXPECT_THROW(saving.close(), LockBusy);
    EXPECT_TRUE(waitedWithTheHook());
    EXPECT_EQ(content(QStringLiteral("Velmora.ini")), before);

    records::TIniFile reading(file(QStringLiteral("Velmora.ini")));
    EXPECT_EQ(reading.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")),
              QStringLiteral("5"));
    EXPECT_NO_THROW(reading.closeAfterReading());
    EXPECT_EQ(content(QStringLiteral("Velmora.ini")), before);
}

// The other workstation, holding the lock, saves the settings by renaming a
// new file into place while this one waits: the lock this one then gets is on
// the old file, which nobody reads any more, so it locks the new one and
// applies its change there.
TEST_F(LockWaitTest, TheSettingsFileReplacedDuringTheWaitKeepsBothChanges)
{
    const QString ini = file(QStringLiteral("Velmora.ini"));
    put(QStringLiteral("Velmora.ini"), "[Numerazione Preventivi]\nInizio=5\n");
    LockHeld other(ini, 5000ms);
    bool theySaved = false;
    onWaiting = [&] {
        // std::exchange returns the old flag and sets it, so the other side saves only on the
        // first Waiting call. Later calls return at once.
        if (std::exchange(theySaved, true))
            return;
        records::writeWholeFile(ini, "[Numerazione Preventivi]\nInizio=5\nFine=20\n");
        other.release();
    };

    records::TIniFile saving(ini);
    saving.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("9"));
    // Close must put Inizio=9 on the new content the other side wrote, so Fine=20 is still there
    // afterwards.
    saving.close();
    EXPECT_TRUE(waitedWithTheHook());
    const records::TIniFile saved(ini);
    EXPECT_EQ(saved.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")),
              QStringLiteral("9"));
    EXPECT_EQ(saved.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Fine")), QStringLiteral("20"))
        << "the other workstation's change was lost";
}

} // namespace
