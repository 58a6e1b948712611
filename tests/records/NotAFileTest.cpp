// Names that are no regular file where the program keeps a file (a fifo, a
// link to a device, a folder), as a user sharing the folder or a bad restore
// can leave them: every read and every save is refused at once, naming the
// file, and nothing is waited on or read without end. A file larger than
// anything the program writes in it is refused too, unread.

#include "records/Archive.h"
#include "records/IniFile.h"
#include "records/WholeFile.h"
#include "support/Files.h"
#include "support/PlantedFifo.h"
#include "support/SchedulingDelay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using records::Archive;
using records::FileError;
using records::NotAFile;
using records::TIniFile;
using records::TooLarge;

namespace {

constexpr qint64 kRecordSize = 16;

enum class Planted { Fifo, DeviceLink, Folder };

// What the program does with the file.
enum class Use {
    ReadSettings,    // the settings file or the password store read whole
    RewriteSettings, // the settings file rewritten, planted after it was read
    ReadArchive,     // a register or a day sheet read
    SaveArchive,     // a card appended
    ReadWhole,       // the logo
};

struct Case {
    const char *name;
    Planted planted;
    Use use;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

void plant(Planted planted, const QString &path)
{
    switch (planted) {
    case Planted::Fifo:
        ASSERT_TRUE(makeFifo(path));
        break;
    case Planted::DeviceLink:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Planted::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    }
}

// The child's answers.
enum Outcome { Refused = 0, OtherFailure = 1, Done = 2, Wrong = 3 };

class NotAFileTest : public ::testing::TestWithParam<Case>, protected InFolder {};

TEST_P(NotAFileTest, IsRefusedAtOnceNamingTheFile)
{
    const QString path = file(QStringLiteral("Velmora.ini"));
    const Case &c = GetParam();
    if (c.use != Use::RewriteSettings)
        plant(c.planted, path);

    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    // In a child, so that a reader that waits for ever fails within seconds.
    const int outcome = inChild([&] {
        try {
            switch (c.use) {
            case Use::ReadSettings:
                TIniFile(path).ReadString(QStringLiteral("Accesso"), QStringLiteral("Valore"));
                break;
            case Use::RewriteSettings: {
                TIniFile ini(path);
                ini.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Sala"));
                plant(c.planted, path);
                ini.close();
                break;
            }
            case Use::ReadArchive:
                Archive(path, kRecordSize).count();
                Archive(path, kRecordSize).scan([](qint64, const QByteArray &) { return true; });
                break;
            case Use::SaveArchive:
                Archive(path, kRecordSize).append(QByteArray(kRecordSize, 'N'));
                break;
            case Use::ReadWhole:
                records::readWholeFile(path, 1024);
                break;
            }
        } catch (const NotAFile &e) {
            return e.message() == NotAFile(path).message() && e.message().contains(path) ? Refused : Wrong;
        } catch (const FileError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return OtherFailure;
        }
        return Done;
    });
    EXPECT_EQ(outcome, Refused) << "-1: still waiting or reading after five seconds";
    EXPECT_LT(clock.elapsed(), 1000 + delay.allowanceMs());
    EXPECT_FALSE(QFileInfo(path).isFile()) << "the name stays as it was planted";
}

INSTANTIATE_TEST_SUITE_P(Names, NotAFileTest,
                         ::testing::Values(Case{"FifoReadSettings", Planted::Fifo, Use::ReadSettings},
                                           Case{"DeviceReadSettings", Planted::DeviceLink, Use::ReadSettings},
                                           Case{"FifoRewriteSettings", Planted::Fifo, Use::RewriteSettings},
                                           Case{"FolderRewriteSettings", Planted::Folder, Use::RewriteSettings},
                                           Case{"FifoReadArchive", Planted::Fifo, Use::ReadArchive},
                                           Case{"DeviceReadArchive", Planted::DeviceLink, Use::ReadArchive},
                                           Case{"FolderReadArchive", Planted::Folder, Use::ReadArchive},
                                           Case{"FifoSaveArchive", Planted::Fifo, Use::SaveArchive},
                                           Case{"FolderSaveArchive", Planted::Folder, Use::SaveArchive},
                                           Case{"FifoReadWhole", Planted::Fifo, Use::ReadWhole},
                                           Case{"DeviceReadWhole", Planted::DeviceLink, Use::ReadWhole},
                                           Case{"FolderReadWhole", Planted::Folder, Use::ReadWhole}),
                         [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

// The file made `size` bytes long, what it holds kept; zeros added past its
// end cost no disk.
void sized(const QString &path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(size));
}

class TooLargeTest : public ::testing::Test, protected InFolder {};

TEST_F(TooLargeTest, TheSettingsAreReadUpToTheirBoundAndRefusedPastIt)
{
    const QString ini = file(QStringLiteral("Velmora.ini"));
    const QByteArray card = "[Descrizione Tavolo 1]\nNome=Sala\n";
    put(QStringLiteral("Velmora.ini"), card);
    sized(ini, records::kSettingsLimit);
    EXPECT_EQ(TIniFile(ini).ReadString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome")),
              QStringLiteral("Sala"))
        << "a file of the bound is read";

    sized(ini, records::kSettingsLimit + 1);
    try {
        TIniFile read(ini);
        ADD_FAILURE() << "read past the bound";
    } catch (const TooLarge &e) {
        EXPECT_EQ(e.message(), TooLarge(ini, records::kSettingsLimit).message());
        EXPECT_TRUE(e.message().contains(ini));
        EXPECT_TRUE(e.message().contains(QStringLiteral("4 MB")));
    }

    // Grown past it between the reading and the rewrite: refused, left as it was.
    put(QStringLiteral("Velmora.ini"), card);
    TIniFile changing(ini);
    changing.WriteString(QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("Nome"), QStringLiteral("Veranda"));
    sized(ini, records::kSettingsLimit + 1);
    EXPECT_THROW(changing.close(), TooLarge);
    EXPECT_EQ(QFileInfo(ini).size(), records::kSettingsLimit + 1);
}

TEST_F(TooLargeTest, AWholeFileReadStopsAtItsBoundAlsoPastTheSizeTheFileShows)
{
    const QString path = file(QStringLiteral("Logo.bmp"));
    put(QStringLiteral("Logo.bmp"), QByteArray(100, 'x'));
    EXPECT_EQ(records::readWholeFile(path, 100), QByteArray(100, 'x'));
    EXPECT_THROW(records::readWholeFile(path, 99), TooLarge);
    EXPECT_EQ(records::readWholeFile(file(QStringLiteral("missing.bmp")), 100), std::nullopt);
    // A file that shows no size and holds more (as one still growing): the
    // bytes read are counted too.
    const QString status = QStringLiteral("/proc/self/status");
    ASSERT_EQ(QFileInfo(status).size(), 0);
    ASSERT_GT(records::readWholeFile(status, 1 << 20)->size(), 100);
    EXPECT_THROW(records::readWholeFile(status, 100), TooLarge);
}

} // namespace
