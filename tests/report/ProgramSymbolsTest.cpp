// What the built program asks of its libraries: nothing of Qt's print
// dialog or printer list, which ask the print system on the window's thread,
// and no private entry of libcups looked up by name.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(ProgramSymbols, TheProgramUsesNoPrintDialogOrPrinterListOfQtAndNoPrivateEntryOfLibcups)
{
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        GTEST_SKIP() << "nm (binutils, which build-essential brings) is not installed";
    const QString bin = qEnvironmentVariable("VELMORA_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty()) << "VELMORA_BIN_DIR names the build folder";
    const QString program = bin + QStringLiteral("/Velmora/Velmora");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();

    QProcess listing;
    listing.start(nm, {QStringLiteral("-u"), program});
    ASSERT_TRUE(listing.waitForFinished(60000));
    ASSERT_EQ(listing.exitCode(), 0) << listing.readAllStandardError().toStdString();
    const QByteArray undefined = listing.readAllStandardOutput();
    ASSERT_TRUE(undefined.contains("QPrintPreviewWidget")) << "nm lists what the program takes from Qt";
    for (const char *name : {"QPrintDialog", "QPrinterInfo", "_cupsConnect"})
        EXPECT_FALSE(undefined.contains(name)) << name;

    // Nor looked up by its name at run time.
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("_cupsConnect"));
}

} // namespace
