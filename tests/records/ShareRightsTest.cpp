// What a share's rights refuse. A share that keeps modes of its own (a CIFS
// mount with fixed modes) answers every change of mode with EPERM: the
// group-write fix of a shared folder is passed over there and the save goes
// through whole. A settings file or password store that exists but that the
// user may not read is refused naming the file, never read as an empty one.

#include "records/Archive.h"
#include "records/IniFile.h"
#include "records/RecordFile.h"
#include "records/WholeFile.h"

#include "support/Files.h"
#include "support/PlantedFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using records::FileError;

namespace {

// The ways a save meets a change of mode.
enum class Save {
    NewWholeFile,      // an export made anew: given to the shared group
    ExistingWholeFile, // a rewrite: the new file takes the old one's mode
    NewArchive,        // the first card of a register
    NewSettings,       // the first settings written
};

struct ModeCase {
    const char *name;
    Save save;
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class FixedModesTest : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A folder shared through its group: set-group-ID and write for the group.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 02775), 0);
        m_mask = ::umask(022); // a usual user's: a new file lacks the group's write
    }
    void TearDown() override
    {
        records::setModeChangeHook({});
        ::umask(m_mask);
    }
    QString file(const QString &name) const { return dir.filePath(name); }

    // Makes the save, returns what the file then holds.
    QByteArray save(Save s)
    {
        switch (s) {
        case Save::NewWholeFile:
            records::writeWholeFile(file(QStringLiteral("Clienti.xls")), "<table>tutto</table>");
            return readAll(file(QStringLiteral("Clienti.xls")));
        case Save::ExistingWholeFile:
            records::writeWholeFile(file(QStringLiteral("unins000.dll")), "[Password]\nChiave=nuova\n");
            return readAll(file(QStringLiteral("unins000.dll")));
        case Save::NewArchive:
            records::Archive(file(QStringLiteral("Clienti.pro")), 8).append("Rossi 12");
            return readAll(file(QStringLiteral("Clienti.pro")));
        case Save::NewSettings: {
            records::TIniFile ini(file(QStringLiteral("Velmora.ini")));
            ini.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Camino"));
            ini.close();
            return readAll(file(QStringLiteral("Velmora.ini")));
        }
        }
        return {};
    }
    static QByteArray expected(Save s)
    {
        switch (s) {
        case Save::NewWholeFile:
            return "<table>tutto</table>";
        case Save::ExistingWholeFile:
            return "[Password]\nChiave=nuova\n";
        case Save::NewArchive:
            return "Rossi 12";
        case Save::NewSettings:
            return {};
        }
        return {};
    }
    static QByteArray readAll(const QString &path) { return contentOf(path); }

    QTemporaryDir dir;

private:
    mode_t m_mask = 022;
};

TEST_P(FixedModesTest, ASaveGoesThroughWholeWhenTheShareRefusesTheChangeOfMode)
{
    const Save s = GetParam().save;
    if (s == Save::ExistingWholeFile)
        put(file(QStringLiteral("unins000.dll")), "[Password]\nChiave=vecchia\n");
    int asked = 0;
    records::setModeChangeHook([&asked](int, mode_t) {
        ++asked;
        return EPERM;
    });
    QByteArray stored;
    ASSERT_NO_THROW(stored = save(s));
    EXPECT_GT(asked, 0) << "the save never asked for a change of mode";
    if (s == Save::NewSettings) {
        EXPECT_TRUE(stored.contains("Nome=Camino")) << stored.constData();
    } else {
        EXPECT_EQ(stored, expected(s));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList())
        << "nothing left beside the file";

    // Any other refusal of the change is still a failed save.
    records::setModeChangeHook([](int, mode_t) { return EIO; });
    if (s == Save::ExistingWholeFile || s == Save::NewWholeFile) {
        const QString name = s == Save::NewWholeFile ? QStringLiteral("Clienti.xls") : QStringLiteral("unins000.dll");
        const QByteArray before = readAll(file(name));
        if (s == Save::NewWholeFile) {
            ASSERT_TRUE(QFile::remove(file(name)));
        }
        EXPECT_THROW(save(s), FileError);
        if (s == Save::NewWholeFile) {
            EXPECT_FALSE(QFile::exists(file(name)));
        } else {
            EXPECT_EQ(readAll(file(name)), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, FixedModesTest,
                         ::testing::Values(ModeCase{"NewWholeFile", Save::NewWholeFile},
                                           ModeCase{"ExistingWholeFile", Save::ExistingWholeFile},
                                           ModeCase{"NewArchive", Save::NewArchive},
                                           ModeCase{"NewSettings", Save::NewSettings}),
                         [](const ::testing::TestParamInfo<ModeCase> &c) { return std::string(c.param.name); });

// --- a file the user may not read ------------------------------------------

constexpr uid_t kOther = 47021; // a user of the machine other than the files' owner

// The child's answers.
enum Outcome { SaidNamingTheFile = 0, OtherFailure = 1, ReadAsIfEmpty = 2, NoIdentity = 3 };

TEST(UnreadableFileTest, AStoreOrSettingsFileTheUserMayNotReadIsSaidNamingIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to read as another user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Beside them a file anyone may read: the child must reach the folder.
    const QString readable = dir.filePath(QStringLiteral("Altro.ini"));
    put(readable, "[Altro]\nChiave=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(readable).constData(), 0644), 0);
    for (const char *name : {"unins000.dll", "Velmora.ini"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        const QByteArray content = "[Password]\nChiave=segreta\n[Numerazione Preventivi]\nInizio=12\n";
        put(path, content);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0); // root's alone

        const int outcome = inChild([&] {
            const gid_t groups[] = {gid_t(kOther)};
            if (::setgroups(1, groups) != 0 || ::setgid(gid_t(kOther)) != 0 || ::setuid(kOther) != 0)
                return int(NoIdentity);
            try {
                if (records::TIniFile(readable).ReadString(QStringLiteral("Altro"), QStringLiteral("Chiave")) != "1")
                    return int(NoIdentity);
            } catch (const FileError &) {
                return int(NoIdentity); // the folder itself is out of reach: nothing shown
            }
            try {
                records::TIniFile ini(path);
                ini.WriteString(QStringLiteral("Numerazione Preventivi"), QStringLiteral("Inizio"),
                                QStringLiteral("1"));
                ini.close();
                return int(ReadAsIfEmpty);
            } catch (const records::Unreadable &e) {
                return e.message() == records::Unreadable(path).message() && e.message().contains(path)
                           ? int(SaidNamingTheFile)
                           : int(OtherFailure);
            } catch (const FileError &) {
                return int(OtherFailure);
            }
        });
        EXPECT_EQ(outcome, SaidNamingTheFile);
        EXPECT_EQ(contentOf(path), content) << "the file was replaced";
    }
}

} // namespace
