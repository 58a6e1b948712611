// The start's font configuration, in a child process of the test's own: the
// caches fontconfig makes go to a folder of the process's own, in the
// session's runtime folder or else the temporary one, removed at the end,
// never to the system's; a configuration that cannot be made (fontconfig
// short of memory) ends the start with its one line.

#include "ui/FontsAhead.h"
#include "ui/StartCrash.h"

#include "support/Files.h"
#include "support/FontConfig.h"
#include "support/ForkedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fontconfig call that fails as it does when memory cannot be had, in
// the child that sets it; every other call is fontconfig's own.
std::atomic<const char *> g_failing{nullptr};

bool fails(const char *call)
{
    const char *failing = g_failing.load();
    return failing && std::strcmp(failing, call) == 0;
}

template <typename Call>
Call library(const char *name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {
FcConfig *FcConfigCreate(void)
{
    static const auto call = library<FcConfig *(*)()>("FcConfigCreate");
    return fails("FcConfigCreate") ? nullptr : call();
}
FcBool FcConfigParseAndLoadFromMemory(FcConfig *config, const FcChar8 *buffer, FcBool complain)
{
    static const auto call = library<FcBool (*)(FcConfig *, const FcChar8 *, FcBool)>("FcConfigParseAndLoadFromMemory");
    return fails("FcConfigParseAndLoadFromMemory") ? FcFalse : call(config, buffer, complain);
}
FcBool FcConfigBuildFonts(FcConfig *config)
{
    static const auto call = library<FcBool (*)(FcConfig *)>("FcConfigBuildFonts");
    return fails("FcConfigBuildFonts") ? FcFalse : call(config);
}
FcBool FcConfigSetCurrent(FcConfig *config)
{
    static const auto call = library<FcBool (*)(FcConfig *)>("FcConfigSetCurrent");
    return fails("FcConfigSetCurrent") ? FcFalse : call(config);
}
}

namespace {

// Runs `body` in a child whose standard error the test reads; the child's
// exit code is what `body` returns.
ChildEnd inChild(const std::function<int()> &body)
{
    return runInChild([&] { ::_exit(body()); });
}

QStringList entries(const QString &folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

// A font folder without a valid cache, and a writable cache folder that
// stands for the system's as root has it.
class FontsAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!QFileInfo::exists(font))
            GTEST_SKIP() << "DejaVu Sans not installed (fonts-dejavu-core)";
        ASSERT_TRUE(QDir().mkpath(fontFolder) && QDir().mkpath(system) && QDir().mkpath(runtime)
                    && QDir().mkpath(temp));
        ASSERT_TRUE(QFile::copy(font, fontFolder + QStringLiteral("/DejaVuSans.ttf")));
        writeFontConfig(conf, fontFolder, system);
    }

    // In the child: the environment the start finds.
    void environment(const QString &runtimeFolder, const QString &tempFolder) const
    {
        qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
        if (runtimeFolder.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        qputenv("TMPDIR", QFile::encodeName(tempFolder));
    }

    QTemporaryDir dir;
    const QString fontFolder = dir.filePath(QStringLiteral("fonts")), system = dir.filePath(QStringLiteral("system")),
                  runtime = dir.filePath(QStringLiteral("runtime")), temp = dir.filePath(QStringLiteral("temp")),
                  conf = dir.filePath(QStringLiteral("fonts.conf"));
};

TEST_F(FontsAheadTest, TheCachesGoToAFolderOfTheProcesssOwnRemovedAtTheEnd)
{
    // The session's runtime folder; without one, or one the process cannot
    // write to, the temporary folder.
    const QString readOnly = dir.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const bool rootWritesAnyway = QFileInfo(readOnly).isWritable();
    struct Case {
        const char *what;
        QString runtimeFolder, ownParent;
    };
    const Case cases[] = {
        {"runtime folder", runtime, runtime},
        {"no runtime folder", QString(), temp},
        {"runtime folder not writable", readOnly, temp},
    };
    for (const Case &c : cases) {
        if (c.runtimeFolder == readOnly && rootWritesAnyway)
            continue;
        SCOPED_TRACE(c.what);
        const ChildEnd ended = inChild([&] {
            environment(c.runtimeFolder, temp);
            {
                ui::FontsAhead fonts;
                fonts.finish();
                const QStringList made = entries(c.ownParent);
                if (made.size() != 1 || !made[0].startsWith(QLatin1String("velmora-fonts-")))
                    return 2;
                if (!holdsFontCache(c.ownParent) || !entries(system).isEmpty())
                    return 3;
            }
            return entries(c.ownParent).isEmpty() ? 0 : 4; // 4: left behind
        });
        EXPECT_EQ(ended.code, 0) << ended.err;
    }
}

TEST_F(FontsAheadTest, AConfigurationThatCannotBeMadeEndsTheStartAsMemoryShort)
{
    for (const char *call :
         {"FcConfigCreate", "FcConfigParseAndLoadFromMemory", "FcConfigBuildFonts", "FcConfigSetCurrent"}) {
        SCOPED_TRACE(call);
        const ChildEnd ended = inChild([&] {
            environment(runtime, temp);
            g_failing = call;
            ui::FontsAhead fonts;
            fonts.finish();
            return 0;
        });
        EXPECT_EQ(ended.code, 1);
        EXPECT_EQ(ended.err, std::string(ui::kNoMemoryToStart) + "\n");
        EXPECT_EQ(entries(system), QStringList()) << "the system's cache written";
    }
}

} // namespace
