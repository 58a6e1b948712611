// Writing that loses nothing: whole-file rewrites on a failing disk, the
// folder flushed after a file is created or renamed, and locks on shares
// that have none.

#include "records/IniFile.h"
#include "records/RecordFile.h"
#include "records/WholeFile.h"
#include "support/FaultGuard.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using records::FileError;
using records::FileOp;

namespace {

class SafeWritingTest : public ::testing::Test, protected InFolder {
protected:
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// A disk that fails at any step of a rewrite: a small file (the size a
// buffered writer would keep back) and a large one.
TEST_F(SafeWritingTest, ARewriteThatFailsAtAnyStepLeavesTheOldFileWholeAndSaysSo)
{
    const QByteArray old = "\xEF\xBB\xBF[Descrizione Tavolo 1]\nNome=Veranda\n\n";
    for (const QByteArray &bytes : {QByteArray("[A]\nB=C\n"), QByteArray(200000, 'x')}) {
        for (FileOp op : {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Commit}) {
            put(QStringLiteral("Velmora.ini"), old);
            FaultGuard full(op, QStringLiteral("Velmora.ini"), ENOSPC);
            EXPECT_THROW(records::writeWholeFile(file(QStringLiteral("Velmora.ini")), bytes), FileError) << int(op);
            EXPECT_EQ(content(QStringLiteral("Velmora.ini")), old) << int(op);
            EXPECT_EQ(entries(), QStringList{QStringLiteral("Velmora.ini")}) << "nothing left behind, " << int(op);
        }
    }
    // A file that did not exist stays missing.
    FaultGuard full(FileOp::Write, QStringLiteral("Velmora.xls"), ENOSPC);
    EXPECT_THROW(records::writeWholeFile(file(QStringLiteral("Velmora.xls")), "x"), FileError);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Velmora.xls"))));
}

TEST_F(SafeWritingTest, ARewriteFlushesItsFolderAndKeepsThePermissions)
{
    put(QStringLiteral("unins000.dll"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(file(QStringLiteral("unins000.dll"))).constData(), 0640), 0);
    QList<FileOp> ops;
    {
        FaultGuard watch([&ops](FileOp op, const QString &) {
            ops << op;
            return false;
        });
        records::writeWholeFile(file(QStringLiteral("unins000.dll")), "new");
    }
    EXPECT_EQ(ops, (QList<FileOp>{FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Commit,
                                  FileOp::SyncFolder}));
    EXPECT_EQ(content(QStringLiteral("unins000.dll")), QByteArray("new"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file(QStringLiteral("unins000.dll"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The rename is reported as failed until its folder is on the disk.
    FaultGuard folder(FileOp::SyncFolder, QStringLiteral("unins000.dll"));
    EXPECT_THROW(records::writeWholeFile(file(QStringLiteral("unins000.dll")), "newer"), FileError);
}

TEST_F(SafeWritingTest, ANewRecordFileHasItsFolderFlushedAnExistingOneIsOnlyOpened)
{
    {
        FaultGuard folder(FileOp::SyncFolder, QStringLiteral("2026.pra"));
        records::RecordFile f(file(QStringLiteral("2026.pra")), 4);
        EXPECT_THROW(f.openOrCreate(), FileError) << "a new file whose name may not be on the disk";
    }
    FaultGuard folder(FileOp::SyncFolder);
    records::RecordFile f(file(QStringLiteral("2026.pra")), 4);
    EXPECT_NO_THROW(f.openOrCreate());
}

// A use that only read the settings file has lost nothing when the rewrite
// that closes it fails: full disk, a folder where no file can be created, a
// flush or a lock refused. A use that wrote hears of it.
TEST_F(SafeWritingTest, AReadOnlyUsePassesOverAFailedRewriteAUseThatWroteDoesNot)
{
    const QByteArray old = "[Numerazione Preventivi]\nInizio=12\n";
    const struct {
        FileOp op;
        int error;
    } faults[] = {{FileOp::Write, ENOSPC}, {FileOp::Commit, EACCES}, {FileOp::SyncFolder, EIO}, {FileOp::Lock, EIO}};
    for (const auto &f : faults) {
        put(QStringLiteral("Velmora.ini"), old);
        records::TIniFile reading(file(QStringLiteral("Velmora.ini")));
        records::TIniFile writing(file(QStringLiteral("Velmora.ini")));
        FaultGuard fault(f.op, QStringLiteral("Velmora.ini"), f.error);
        EXPECT_EQ(reading.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")),
                  QStringLiteral("12"));
        EXPECT_NO_THROW(reading.closeAfterReading()) << int(f.op);
        writing.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("1"));
        EXPECT_THROW(writing.closeAfterReading(), FileError) << int(f.op);
        if (f.op != FileOp::SyncFolder) { // a rename made but not flushed may stand
            EXPECT_EQ(content(QStringLiteral("Velmora.ini")), old) << int(f.op);
        }
    }
}

// A rewrite cut short by a crash leaves its new file behind; start-up removes
// those older than an hour, and no other file.
TEST_F(SafeWritingTest, LeftoversOfARewriteCutShortGoAfterAnHourAndNothingElse)
{
    put(QStringLiteral("Velmora.ini"), "[S]\nK=old\n");
    // The program killed between writing the new file and renaming it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        records::setFaultInjector([](FileOp op, const QString &) {
            if (op == FileOp::Commit)
                ::_exit(0);
            return records::Fault();
        });
        try {
            records::writeWholeFile(file(QStringLiteral("Velmora.ini")), "[S]\nK=new\n");
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QStringList left = entries();
    left.removeOne(QStringLiteral("Velmora.ini"));
    ASSERT_EQ(left.size(), 1) << "the crash left the new file";
    const QString crashed = left.first();
    EXPECT_TRUE(crashed.startsWith(QStringLiteral("Velmora.ini.~velmora-"))) << crashed.toStdString();

    const QStringList lookAlikes{QStringLiteral("Velmora.ini.k3j2.tmp"), QStringLiteral("~velmora-k3j2.tmp"),
                                 QStringLiteral("foto.~velmora-k3j2.tmp.bak"), QStringLiteral("foto.~velmora-K3J2.tmp"),
                                 QStringLiteral("foto.~velmora-.tmp")};
    for (const QString &name : lookAlikes)
        put(name, "dati dell'utente");
    put(QStringLiteral("unins000.dll.~velmora-zz9.tmp"), "rewrite of another workstation, now");
    const auto age = [&](const QString &name, int seconds) {
        const timeval times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(file(name)).constData(), times), 0);
    };
    age(crashed, 3601);
    for (const QString &name : lookAlikes)
        age(name, 30 * 24 * 3600);
    age(QStringLiteral("unins000.dll.~velmora-zz9.tmp"), 3000);

    EXPECT_EQ(records::removeLeftoverRewrites(dir.path()), 1);
    QStringList expected =
        lookAlikes + QStringList{QStringLiteral("Velmora.ini"), QStringLiteral("unins000.dll.~velmora-zz9.tmp")};
    QStringList got = entries();
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
    EXPECT_EQ(content(QStringLiteral("Velmora.ini")), QByteArray("[S]\nK=old\n"));
}

// Shares without locks answer with one of three errors: the work goes on
// unlocked. Any other refusal is an archive failure.
struct LockCase {
    int error;
    bool goesOn;
};

class LockFallbackTest : public SafeWritingTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockFallbackTest, RecordFilesAndTheSettingsFile)
{
    const LockCase c = GetParam();
    put(QStringLiteral("2026.pra"), "abcd");
    put(QStringLiteral("Velmora.ini"), "[S]\nK=old\n");
    FaultGuard noLocks(FileOp::Lock, QString(), c.error);

    records::RecordFile f(file(QStringLiteral("2026.pra")), 4);
    f.openOrCreate();
    if (c.goesOn) {
        EXPECT_FALSE(f.lock());
        f.write("efgh");
        f.close();
        EXPECT_EQ(content(QStringLiteral("2026.pra")), QByteArray("efgh"));
    } else {
        EXPECT_THROW(f.lock(records::LockMode::Shared), FileError);
    }

    records::TIniFile ini(file(QStringLiteral("Velmora.ini")));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
    if (c.goesOn) {
        ini.close();
        EXPECT_EQ(
            records::TIniFile(file(QStringLiteral("Velmora.ini"))).ReadString(QStringLiteral("S"), QStringLiteral("K")),
            QStringLiteral("new"));
    } else {
        EXPECT_THROW(ini.close(), FileError);
        EXPECT_EQ(content(QStringLiteral("Velmora.ini")), QByteArray("[S]\nK=old\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, LockFallbackTest,
                         ::testing::Values(LockCase{ENOLCK, true}, LockCase{ENOTSUP, true}, LockCase{EOPNOTSUPP, true},
                                           LockCase{EIO, false}, LockCase{EACCES, false}, LockCase{EDEADLK, false}));

} // namespace
