// Writing that loses nothing: whole-file rewrites on a failing disk, the
// folder flushed after a file is created or renamed, and locks on shares
// that have none.

#include "records/IniFile.h"
#include "records/RecordFile.h"
#include "records/WholeFile.h"
#include "support/FaultGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using records::FileError;
using records::FileOp;

namespace {

class SafeWritingTest : public ::testing::Test {
protected:
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray content(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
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
