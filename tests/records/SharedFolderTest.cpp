// A program folder shared by several users: a symbolic link planted at the
// name of any file the program writes is never written through (the file it
// leads to stays as it was, byte for byte), reads still follow it, and a save
// by one user leaves the file with its group and mode, so the others can
// still replace it.

#include "records/Archive.h"
#include "records/IniFile.h"
#include "records/RecordFile.h"
#include "records/WholeFile.h"
#include "support/FaultGuard.h"
#include "support/Files.h"
#include "support/PlantedFifo.h"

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
    FirstLook, // a register or a day sheet read, which makes a missing archive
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
    case Writer::FirstLook:
        Archive(path, kRecordSize).count();
        break;
    }
}

// A file's name as a test's: "Clienti.pro" is Clienti_pro.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &param)
{
    std::string n = param.param.name;
    for (char &c : n)
        c = c == '.' ? '_' : c;
    return n;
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
    caseName<PlantedCase>);

// A loop of links among the folders above the file is no link planted at
// its name: the save fails as any save that cannot reach its file, and the
// user is not sent to remove a link that is not there.
TEST_P(PlantedLinkTest, ALoopOfLinksAboveTheFileIsNoPlantedLink)
{
    const QString loop = file(QStringLiteral("cartella"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString path = loop + QLatin1Char('/') + QString::fromLatin1(GetParam().name);
    try {
        save(GetParam().writer, path);
        ADD_FAILURE() << "saved";
    } catch (const LinkRefused &) {
        ADD_FAILURE() << "said as a link planted at the file's name";
    } catch (const FileError &) {
    }
}

TEST(LinkLoopTest, TheSettingsRewriteSaysNoPlantedLinkForALoopAboveTheFile)
{
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("cartella"));
    records::TIniFile ini(loop + QStringLiteral("/Velmora.ini")); // no file yet: nothing read
    ini.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Veranda"));
    ASSERT_TRUE(QFile::link(loop, loop));
    try {
        ini.close();
        ADD_FAILURE() << "saved";
    } catch (const LinkRefused &) {
        ADD_FAILURE() << "said as a link planted at the file's name";
    } catch (const FileError &) {
    }
}

// A link planted in the instant between the look for a missing file and its
// making: the save that then finds a file there still never writes through
// it.
class CreateRaceTest : public PlantedLinkTest {};

TEST_P(CreateRaceTest, ALinkPlantedWhileTheFileIsMadeIsNotWrittenThrough)
{
    const QString link = file(QString::fromLatin1(GetParam().name));
    const QString secret = elsewhere.filePath(QStringLiteral("ricette.txt"));
    ::put(secret, kSecret);
    bool planted = false;
    {
        FaultGuard race([&](records::FileOp op, const QString &path) {
            if (op == records::FileOp::Create && path == link && !planted)
                planted = QFile::link(secret, link);
            return records::Fault();
        });
        try {
            save(GetParam().writer, link);
            ADD_FAILURE() << "saved through the link";
        } catch (const LinkRefused &e) {
            EXPECT_EQ(e.message(), linkMessage(link));
        } catch (const FileError &e) {
            ADD_FAILURE() << "refused without saying why: " << e.message().toStdString();
        }
    }
    ASSERT_TRUE(planted) << "the file was made without a look first";
    EXPECT_EQ(contentOf(secret).toStdString(), kSecret.toStdString());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), secret);
}

INSTANTIATE_TEST_SUITE_P(Files, CreateRaceTest,
                         ::testing::Values(PlantedCase{"Velmora.ini", Writer::Settings},
                                           PlantedCase{"Clienti.pro", Writer::Append},
                                           PlantedCase{"Dipendenti.pro", Writer::Overwrite},
                                           PlantedCase{"2026.pra", Writer::YearFile}),
                         caseName<PlantedCase>);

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
// number, also a member of `kShared`, under `mask` (a usual user's by
// default: a file's mode never comes from the saver's own). Returns 0 when it
// went through, 1 when it threw FileError (its message on the standard
// error), 2 when the child could not take the identity, -1 when it did not
// end by itself.
int asUser(uid_t user, const std::function<void()> &work, mode_t mask = 022)
{
    return inChild([&] {
        const gid_t groups[] = {kShared};
        if (::setgroups(1, groups) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(user) != 0)
            return 2;
        ::umask(mask);
        try {
            work();
        } catch (const FileError &e) {
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        return 0;
    });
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

// --- files made anew --------------------------------------------------------

// A file, made by one save and then saved again: the first save makes it
// (`first`), the next one changes it (`then`).
struct MadeCase {
    const char *name;
    Writer first;
    Writer then;
};

void PrintTo(const MadeCase &c, std::ostream *os) { *os << c.name; }

const auto kMadeCases = ::testing::Values(
    MadeCase{"Clienti.pdf", Writer::Whole, Writer::Whole}, MadeCase{"Clienti.xls", Writer::Whole, Writer::Whole},
    MadeCase{"Logo.bmp", Writer::Whole, Writer::Whole}, MadeCase{"Velmora.ini", Writer::Settings, Writer::Settings},
    MadeCase{"unins000.dll", Writer::Settings, Writer::Settings},
    MadeCase{"Clienti.pro", Writer::Append, Writer::Overwrite},
    MadeCase{"Dipendenti.pro", Writer::Append, Writer::Append},
    MadeCase{"2027.pra", Writer::YearFile, Writer::YearFile}, MadeCase{"2027.cen", Writer::FirstLook, Writer::YearFile},
    MadeCase{"2027.mnu", Writer::FirstLook, Writer::Append});

// The process's umask for the life of the guard.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_old;
};

class NewFileModeTest : public ::testing::TestWithParam<MadeCase>, protected InFolder {};

// Only a folder shared through its group (the set-group-ID bit and write for
// the group) gives its group read and write on a new file; the other bits
// follow the maker's umask, and any other folder leaves the mode as the
// umask makes it.
TEST_P(NewFileModeTest, IsTheGroupsOnlyInAFolderSharedThroughIt)
{
    const struct {
        mode_t folder, mask, made;
        const char *why;
    } rows[] = {
        {02775, 022, 0664, "shared through its group"},
        {02770, 077, 0660, "the others' bits follow the umask"},
        {02775, 002, 0664, "a umask that gives the group write already"},
        {00775, 022, 0644, "no set-group-ID bit: a file of its maker's"},
        {02755, 022, 0644, "the group may not write the folder"},
        {00700, 022, 0644, "a user's private folder"},
    };
    int n = 0;
    for (const auto &row : rows) {
        const QString folder = file(QString::number(++n));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), row.folder), 0);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(GetParam().name);
        {
            const Umask mask(row.mask);
            save(GetParam().first, path);
        }
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &made), 0) << row.why;
        EXPECT_EQ(made.st_mode & 07777, row.made) << row.why;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NewFileModeTest, kMadeCases, caseName<MadeCase>);

// Two users of a machine who share the folder through its group, each with
// Debian's usual umask (022): whatever one of them makes, the other saves.
class NewSharedFileTest : public SharedGroupTest, public ::testing::WithParamInterface<MadeCase> {
protected:
    void SetUp() override
    {
        SharedGroupTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_EQ(::chmod(native(dir.path()).constData(), 02775), 0);
        }
    }
};

TEST_P(NewSharedFileTest, WhatOneUserMakesTheOtherSaves)
{
    const QString path = dir.filePath(QString::fromLatin1(GetParam().name));
    ASSERT_EQ(asUser(kAnna, [&] { save(GetParam().first, path); }), 0) << "the first save";
    struct stat made = statOf(path);
    EXPECT_EQ(made.st_uid, kAnna);
    EXPECT_EQ(made.st_gid, kShared);
    EXPECT_EQ(made.st_mode & 07777, 0664u);

    EXPECT_EQ(asUser(kBruno, [&] { save(GetParam().then, path); }), 0) << "the other user's save";
    EXPECT_EQ(asUser(kAnna, [&] { save(GetParam().then, path); }), 0) << "the first user's again";
    made = statOf(path);
    EXPECT_EQ(made.st_gid, kShared);
    EXPECT_EQ(made.st_mode & 07777, 0664u);
}

INSTANTIATE_TEST_SUITE_P(Files, NewSharedFileTest, kMadeCases, caseName<MadeCase>);

// A rewrite keeps every bit of the mode of the file it replaces, the
// set-group-ID and sticky bits among them.
TEST(RewriteModeTest, EveryBitOfTheModeIsKept)
{
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("Clienti.xls"), QStringLiteral("Velmora.ini")}) {
        const QString path = dir.filePath(name);
        for (const mode_t mode : {0640, 0664, 02664, 01664, 03660}) {
            put(path, "[Accesso]\n");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            if (name.endsWith(QLatin1String(".ini"))) {
                records::TIniFile ini(path);
                ini.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("1A"));
                ini.close();
            } else {
                records::writeWholeFile(path, "<table/>");
            }
            EXPECT_EQ(statOf(path).st_mode & 07777, mode) << name.toStdString() << " " << std::oct << mode;
        }
    }
}

} // namespace
