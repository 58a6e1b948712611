// Test entry: one application object for the whole run, headless, Italian
// number and date conventions as the program sets them.
//
// A skipped test leaves its area's ctest entry "Passed", so every skip is
// written, with its reason, to the file named by VELMORA_SKIPS_FILE, which the
// test script lists at the end. Under CI (CI=true) a skip fails the run: a
// green CI must not hide a test whose peer was missing.

#include "ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

class SkipRecorder : public ::testing::EmptyTestEventListener {
public:
    explicit SkipRecorder(QString program) : m_program(std::move(program)) {}

    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        const ::testing::TestResult &result = *test.result();
        if (!result.Skipped())
            return;
        QString reason;
        for (int i = 0; i < result.total_part_count(); ++i) {
            if (result.GetTestPartResult(i).skipped())
                reason = QString::fromUtf8(result.GetTestPartResult(i).message()).simplified();
        }
        const QString line = m_program + QStringLiteral(": ") + QString::fromLatin1(test.test_suite_name())
                             + QLatin1Char('.') + QString::fromLatin1(test.name()) + QStringLiteral(": ")
                             + (reason.isEmpty() ? QStringLiteral("(nessun motivo indicato)") : reason);
        skipped << line;
        record(line);
    }

    QStringList skipped;

private:
    // One append of a whole line: the areas run side by side into one file.
    static void record(const QString &line)
    {
        const QString path = qEnvironmentVariable("VELMORA_SKIPS_FILE");
        if (path.isEmpty())
            return;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write((line + QLatin1Char('\n')).toUtf8());
    }

    QString m_program;
};

// A HOME of the run's own, empty, made before anything reads it and removed
// at the end: what the user keeps there (a default printer in
// ~/.cups/lpoptions, Qt's and the desktop's settings) must not reach the
// tests, two runs must not share it, and the caches the tests make (fonts
// among them) stay in it. A death test's child, started again
// from this executable with the parent's HOME, keeps it.
class OwnHome {
public:
    OwnHome()
    {
        const QByteArray home = qgetenv("HOME");
        if (!home.isEmpty() && home == qgetenv("VELMORA_TEST_HOME"))
            return;
        m_dir.emplace(QDir::tempPath() + QStringLiteral("/velmora-home-XXXXXX"));
        if (!m_dir->isValid()) {
            std::fprintf(stderr, "no HOME of the tests' own: %s\n", qPrintable(m_dir->errorString()));
            std::exit(1);
        }
        const QByteArray path = QFile::encodeName(m_dir->path());
        qputenv("HOME", path);
        qputenv("VELMORA_TEST_HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_STATE_HOME", path + "/.local/state");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        ownFontCache(path);
        qunsetenv("XDG_CONFIG_DIRS");
        // The other ways a user names a default printer.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        // The machine's system bus, and the DNS-SD daemon on it, are none of
        // the tests': the print dialog finds no printer on the network unless
        // a test starts a daemon of its own.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + path + "/no-system-bus");
    }

private:
    // Fontconfig writes the caches it makes to the first cache folder it may
    // write to, which for root is the system's: the tests' own comes first,
    // in front of the configuration the machine has, for this process and
    // every program it starts.
    static void ownFontCache(const QByteArray &home)
    {
        const QByteArray machine = qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") ? QByteArray("/etc/fonts/fonts.conf")
                                                                                  : qgetenv("FONTCONFIG_FILE");
        const QByteArray conf = home + "/fonts.conf";
        QFile file(QFile::decodeName(conf));
        if (!file.open(QIODevice::WriteOnly))
            return;
        const auto escaped = [](const QByteArray &p) { return QString::fromLocal8Bit(p).toHtmlEscaped().toUtf8(); };
        file.write("<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" + escaped(home)
                   + "/.cache/fontconfig</cachedir>\n  <include ignore_missing=\"yes\">" + escaped(machine)
                   + "</include>\n</fontconfig>\n");
        file.close();
        qputenv("FONTCONFIG_FILE", conf);
    }

    std::optional<QTemporaryDir> m_dir;
};

} // namespace

int main(int argc, char **argv)
{
    const OwnHome home;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    auto *skips = new SkipRecorder(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    ::testing::UnitTest::GetInstance()->listeners().Append(skips); // owned by GoogleTest
    ui::Application app(argc, argv);
    QLocale::setDefault(QLocale::c());
    const int result = RUN_ALL_TESTS();
    if (qEnvironmentVariable("CI") == QLatin1String("true") && !skips->skipped.isEmpty()) {
        std::fprintf(stderr, "\nCon CI un test saltato fa fallire l'esecuzione; %lld non eseguiti:\n",
                     static_cast<long long>(skips->skipped.size()));
        for (const QString &line : skips->skipped)
            std::fprintf(stderr, "  %s\n", qPrintable(line));
        return 1;
    }
    return result;
}
