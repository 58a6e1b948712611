// The user guide in the program folder is built from the help texts: read back
// with a real PDF reader, it says what the help windows say.

#include "ui/HelpTexts.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString words(QString text)
{
    // The reader breaks lines and keeps ligatures its own way: compare letters only.
    text = text.normalized(QString::NormalizationForm_KC);
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

TEST(GuideTest, GuideHoldsEveryHelpText)
{
    const QString bin = qEnvironmentVariable("VELMORA_BIN_DIR");
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (bin.isEmpty() || reader.isEmpty())
        GTEST_SKIP() << "needs VELMORA_BIN_DIR and pdftotext (poppler-utils)";
    const QString guide = bin + QStringLiteral("/Velmora/Guida.pdf");
    ASSERT_TRUE(QFile::exists(guide)) << guide.toStdString();
    QProcess process;
    process.start(reader, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), guide, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // Page numbers stand on lines of their own, between the lines of a paragraph.
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) {
        const QString bare = line.trimmed().remove(QChar(0x0C));
        return !bare.isEmpty() && std::all_of(bare.begin(), bare.end(), [](QChar c) { return c.isDigit(); });
    });
    const QString text = words(lines.join(QLatin1Char('\n')));
    for (const QStringList &topic : {help::avvio(), help::expTavoli(), help::expPranzi(), help::expCene(),
                                     help::expFornitori(), help::istruttori(), help::expIstruttori()})
        for (const QString &paragraph : topic)
            EXPECT_TRUE(text.contains(words(paragraph))) << paragraph.left(60).toStdString();
}

} // namespace
