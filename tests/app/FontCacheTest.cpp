// The program never writes the system's font cache: fontconfig writes the
// caches it makes to the first cache folder it may write to, which for root
// is the system's, and a start short of memory that could not read the
// fonts would leave there a cache without them, for every program on the
// machine. A cache folder of the test's own, writable and without a valid
// cache, stands for the system's as root has it.

#include "support/Files.h"
#include "support/FontConfig.h"
#include "support/Processes.h"
#include "support/ScreenEnvironment.h"
#include "support/WatchedProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The program's fonts: DejaVu Sans in a folder of the test's own, and the
// cache folder standing for the system's.
class FontCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(programBuilt()).isExecutable())
            GTEST_SKIP() << "the program not found (set VELMORA_BIN_DIR to the build folder)";
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!QFileInfo::exists(font))
            GTEST_SKIP() << "DejaVu Sans not installed (fonts-dejavu-core)";
        ASSERT_TRUE(QDir().mkpath(fonts) && QDir().mkpath(system));
        ASSERT_TRUE(QFile::copy(font, fonts + QStringLiteral("/DejaVuSans.ttf")));
    }
    QString configure() const { return writeFontConfig(folder.filePath(QStringLiteral("fonts.conf")), fonts, system); }

    QTemporaryDir folder, runtime;
    const QString fonts = folder.filePath(QStringLiteral("fonts")), system = folder.filePath(QStringLiteral("system"));
};

TEST_F(FontCache, TheStartWritesItsFontCacheOnlyInAFolderOfItsOwn)
{
    const QString conf = configure();

    // In the session's runtime folder, or without one in the temporary folder.
    for (const bool session : {true, false}) {
        SCOPED_TRACE(session ? "XDG_RUNTIME_DIR" : "TMPDIR");
        QTemporaryDir own;
        QProcessEnvironment env = screenEnvironment(runtime.path(), {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        if (!session) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), own.path());
        }
        const QString ownFolder = session ? runtime.path() : own.path();
        QProcess velmora;
        velmora.setProcessEnvironment(env);
        velmora.start(programBuilt(), {});
        ASSERT_TRUE(velmora.waitForStarted(10000));
        // Until the program has made the cache of the fonts it found.
        QElapsedTimer clock;
        clock.start();
        while (!holdsFontCache(ownFolder) && !holdsFontCache(system) && velmora.state() == QProcess::Running
               && clock.elapsed() < 20000)
            QThread::msleep(50);
        EXPECT_EQ(velmora.state(), QProcess::Running) << velmora.readAllStandardError().toStdString();
        EXPECT_TRUE(holdsFontCache(ownFolder)) << "no cache made in the program's own folder";
        EXPECT_EQ(QDir(system).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        stopProcess(velmora);
        EXPECT_EQ(QDir(system).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// Qt asks fontconfig as the first windows are made: fonts that take seconds
// to read (a large collection) still make no configuration of fontconfig's
// own default beside the start's, which would write the system's cache.
TEST_F(FontCache, FontsSlowToReadWriteNoCacheOfTheSystems)
{
    // About two seconds of reading.
    for (int i = 0; i < 12000; ++i)
        ASSERT_TRUE(QFile::link(QStringLiteral("DejaVuSans.ttf"), fonts + QStringLiteral("/f%1.ttf").arg(i)));
    const QString conf = configure();
    QProcessEnvironment env = screenEnvironment(runtime.path(), {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    QProcess velmora;
    velmora.setProcessEnvironment(env);
    velmora.start(programBuilt(), {});
    ASSERT_TRUE(velmora.waitForStarted(10000));
    // Until the start is over: the program's cache made, and the program idle
    // for a second (any other reading of the fonts would still be working).
    QElapsedTimer clock, idle;
    clock.start();
    idle.start();
    double cpu = -1;
    while (velmora.state() == QProcess::Running && clock.elapsed() < 60000
           && !(holdsFontCache(runtime.path()) && idle.elapsed() > 1000)) {
        const double now = processCpuMs(velmora.processId());
        if (now != cpu)
            idle.restart();
        cpu = now;
        QThread::msleep(50);
    }
    EXPECT_EQ(velmora.state(), QProcess::Running) << velmora.readAllStandardError().toStdString();
    EXPECT_TRUE(holdsFontCache(runtime.path())) << "no cache made in the program's own folder";
    stopProcess(velmora);
    EXPECT_EQ(QDir(system).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
