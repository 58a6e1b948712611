// A program folder shared by several users: a symbolic link planted at the
// name of any file the program writes is never written through (the file it
// leads to stays as it was, byte for byte), reads still follow it, and a save
// by one user leaves the file with its group and mode, so the others can
// still replace it.

#include "records/Archive.h"
#include "records/IniFile.h"
#include "records/RecordFile.h"
#include "records/WholeFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using records::Archive;
using records::FileError;
using records::LinkRefused;

namespace {

constexpr qint64 kRecordSize = 16;
// Another user's file, outside the folder: two records' worth of bytes, so an
// archive planted on it has records to overwrite.
const QByteArray kSecret = "ricette segrete\n"
                           "ricette segrete\n";

// The ways the program writes a file in its folder.
enum class Writer {
    Whole,     // exports, the PDF, the logo
    Settings,  // the settings file and the password store, rewritten on close
    Append,    // a new card in an archive
    Overwrite, // a card saved over its record
    YearFile,  // a booking day written into the year file
};

struct PlantedCase {
    const char *name;
    Writer writer;
};

void PrintTo(const PlantedCase &c, std::ostream *os) { *os << c.name; }

void save(Writer writer, const QString &path)
{
    const QByteArray record(kRecordSize, 'N');
    switch (writer) {
    case Writer::Whole:
        records::writeWholeFile(path, "nuovo contenuto");
        break;
    case Writer::Settings: {
        records::TIniFile ini(path);
        ini.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Veranda"));
        ini.close();
        break;
    }
    case Writer::Append:
        Archive(path, kRecordSize).append(record);
        break;
    case Writer::Overwrite:
        Archive(path, kRecordSize).overwrite(1, record);
        break;
    case Writer::YearFile: {
        records::RecordFile file(path, kRecordSize);
        file.openOrCreate();
        file.lock();
        file.seek(0);
        file.write(record);
        file.close();
        break;
    }
    }
}

class PlantedLinkTest : public ::testing::TestWithParam<PlantedCase>, protected InFolder {
protected:
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir elsewhere; // another user's files
};

TEST_P(PlantedLinkTest, TheSaveIsRefusedAndTheFileTheLinkLeadsToStaysAsItWas)
{
    const QString name = QString::fromLatin1(GetParam().name);
    const QString link = file(name);
    const QString secret = elsewhere.filePath(QStringLiteral("ricette.txt"));
    const QString missing = elsewhere.filePath(QStringLiteral("nuovo.txt"));
    ::put(secret, kSecret);

    // A link to an existing file, then one to a file that does not exist yet,
    // which no save may create.
    for (const QString &target : {secret, missing}) {
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        try {
            save(GetParam().writer, link);
            ADD_FAILURE() << "saved through the link to " << target.toStdString();
        } catch (const LinkRefused &e) {
            EXPECT_EQ(e.message(), linkMessage(link));
        } catch (const FileError &e) {
            ADD_FAILURE() << "refused without saying why: " << e.message().toStdString();
        }
        EXPECT_EQ(contentOf(secret).toStdString(), kSecret.toStdString())
            << "through the link to " << target.toStdString();
        EXPECT_FALSE(QFileInfo::exists(missing)) << "created through the link";
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "the link stays as it was planted";
        EXPECT_EQ(entries(), QStringList{name}) << "nothing left beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedLinkTest,
    ::testing::Values(PlantedCase{"Clienti.pdf", Writer::Whole}, PlantedCase{"Clienti.xls", Writer::Whole},
                      PlantedCase{"Logo.bmp", Writer::Whole}, PlantedCase{"Velmora.ini", Writer::Settings},
                      PlantedCase{"unins000.dll", Writer::Settings}, PlantedCase{"Clienti.pro", Writer::Append},
                      PlantedCase{"Dipendenti.pro", Writer::Overwrite}, PlantedCase{"2026.pra", Writer::YearFile},
                      PlantedCase{"2026.cen", Writer::YearFile}, PlantedCase{"2026.mnu", Writer::Overwrite}),
    [](const ::testing::TestParamInfo<PlantedCase> &param) {
        std::string n = param.param.name;
        for (char &c : n)
            c = c == '.' ? '_' : c;
        return n;
    });

// Reading through a link is no danger: the registers, the settings and the
// password show what the file it leads to holds, and a use that only read
// says nothing when its closing rewrite is refused.
TEST(ReadingThroughALinkTest, ArchivesAndSettingsAreReadAndTheFileStaysAsItWas)
{
    QTemporaryDir folder, elsewhere;
    const QString records = elsewhere.filePath(QStringLiteral("clienti"));
    const QString settings = elsewhere.filePath(QStringLiteral("impostazioni"));
    const QByteArray ini = "[Numerazione Preventivi]\nInizio=12\n";
    put(records, kSecret);
    put(settings, ini);
    const QString archive = folder.filePath(QStringLiteral("Clienti.pro"));
    const QString velmora = folder.filePath(QStringLiteral("Velmora.ini"));
    ASSERT_TRUE(QFile::link(records, archive));
    ASSERT_TRUE(QFile::link(settings, velmora));

    Archive customers(archive, kRecordSize);
    EXPECT_EQ(customers.count(), 2);
    EXPECT_EQ(customers.read(2), kSecret.left(kRecordSize));
    int seen = 0;
    customers.scan([&](qint64, const QByteArray &) { return ++seen > 0; });
    EXPECT_EQ(seen, 2);

    records::TIniFile reading(velmora);
    EXPECT_EQ(reading.ReadString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio")),
              QStringLiteral("12"));
    EXPECT_NO_THROW(reading.closeAfterReading());
    records::TIniFile writing(velmora);
    writing.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"), QStringLiteral("1"));
    EXPECT_THROW(writing.closeAfterReading(), LinkRefused) << "a use that wrote hears of it";

    EXPECT_EQ(contentOf(records).toStdString(), kSecret.toStdString());
    EXPECT_EQ(contentOf(settings).toStdString(), ini.toStdString());
}

// --- group and mode ---------------------------------------------------------

// Users of the machine sharing the folder through one group. Tests run as
// root, which may take any identity in a child process: the numbers need no
// entry in the user and group lists.
constexpr gid_t kShared = 47000;  // the restaurant's group
constexpr gid_t kForeign = 47099; // a group the users are not members of
constexpr uid_t kAnna = 47011;    // primary group 47011, also in kShared
constexpr uid_t kBruno = 47012;   // primary group 47012, also in kShared

// Runs `work` in a child process as `user`, whose primary group has the same
// number, also a member of `kShared`. Returns 0 when it went through, 1 when
// it threw FileError (its message on the standard error), 2 when the child
// could not take the identity.
int asUser(uid_t user, const std::function<void()> &work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const gid_t groups[] = {kShared};
        if (::setgroups(1, groups) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        ::umask(022); // a usual user's: the file's mode must come from the old file
        try {
            work();
        } catch (const FileError &e) {
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

class SharedGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to save as other users of a shared group";
        // The folder shared through the group, without the set-group-ID bit:
        // a new file gets its creator's primary group.
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chown(native(dir.path()).constData(), 0, kShared), 0);
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0775), 0);
    }
    static QByteArray native(const QString &path) { return QFile::encodeName(path); }
    // A file of `owner`, with `group` and `mode`.
    QString prepared(const QString &name, const QByteArray &bytes, uid_t owner, gid_t group, mode_t mode) const
    {
        const QString path = dir.filePath(name);
        put(path, bytes);
        EXPECT_EQ(::chown(native(path).constData(), owner, group), 0);
        EXPECT_EQ(::chmod(native(path).constData(), mode), 0);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(SharedGroupTest, ASaveByOneUserLeavesTheSettingsFileTheGroupsForTheNext)
{
    const QString ini =
        prepared(QStringLiteral("Velmora.ini"), "[Descrizione Tavolo 1]\nNome=Veranda\n", kAnna, kShared, 0664);
    const auto saveTable = [&ini](int table, const char *name) {
        return [&ini, table, name] {
            records::TIniFile file(ini);
            file.WriteString(QStringLiteral("Descrizione Tavolo %1").arg(table), QStringLiteral("Nome"),
                             QString::fromLatin1(name));
            file.close();
        };
    };

    ASSERT_EQ(asUser(kBruno, saveTable(2, "Camino")), 0);
    struct stat after = statOf(ini);
    EXPECT_EQ(after.st_gid, kShared) << "the file went to the saver's own group";
    EXPECT_EQ(after.st_mode & 07777, 0664u);

    // The next user of the group, whose primary group is another, saves too.
    ASSERT_EQ(asUser(kAnna, saveTable(3, "Giardino")), 0) << "the file was taken away from the group";
    after = statOf(ini);
    EXPECT_EQ(after.st_gid, kShared);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    records::TIniFile read(ini);
    for (const auto &[table, name] : {std::pair{1, "Veranda"}, {2, "Camino"}, {3, "Giardino"}})
        EXPECT_EQ(read.ReadString(QStringLiteral("Descrizione Tavolo %1").arg(table), QStringLiteral("Nome")),
                  QString::fromLatin1(name));
}

TEST_F(SharedGroupTest, TheModeIsKeptAlsoWhereTheGroupCannotBe)
{
    // Kept whole: read and write for the group only, whatever the saver's umask.
    const QString store = prepared(QStringLiteral("unins000.dll"), "[Password]\n", kAnna, kShared, 0660);
    ASSERT_EQ(asUser(kBruno, [&store] { records::writeWholeFile(store, "[Password]\nChiave=nuova\n"); }), 0);
    EXPECT_EQ(statOf(store).st_gid, kShared);
    EXPECT_EQ(statOf(store).st_mode & 07777, 0660u);

    // A group the saver is not a member of cannot be given: the save goes on,
    // in the saver's own group, with the mode kept.
    const QString xls = prepared(QStringLiteral("Clienti.xls"), "<table/>", kAnna, kForeign, 0666);
    ASSERT_EQ(asUser(kBruno, [&xls] { records::writeWholeFile(xls, "<table>nuova</table>"); }), 0);
    EXPECT_EQ(contentOf(xls), QByteArray("<table>nuova</table>"));
    EXPECT_EQ(statOf(xls).st_gid, gid_t(kBruno));
    EXPECT_EQ(statOf(xls).st_mode & 07777, 0666u);
}

} // namespace
