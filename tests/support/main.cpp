// Test entry: one application object for the whole run, headless, Italian
// number and date conventions as the program sets them.
//
// A skipped test leaves its area's ctest entry "Passed", so every skip is
// written, with its reason, to the file named by VELMORA_SKIPS_FILE, which the
// test script lists at the end. Under CI (CI=true) a skip fails the run: a
// green CI must not hide a test whose peer was missing.

#include "ui/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>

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

} // namespace

int main(int argc, char **argv)
{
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
