// The user guide in the program folder is built from the help texts: read back
// with a real PDF reader, it says what the help windows say, letter by letter
// (no ligatures, so a search finds every word), and carries its properties.

#include "ui/HelpTexts.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString words(QString text)
{
    // The reader breaks lines its own way: compare letters only.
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
    const QString raw = lines.join(QLatin1Char('\n'));
    const QString text = words(raw);
    for (const QStringList &topic : {help::avvio(), help::expTavoli(), help::expPranzi(), help::expCene(),
                                     help::expFornitori(), help::istruttori(), help::expIstruttori()})
        for (const QString &paragraph : topic)
            EXPECT_TRUE(text.contains(words(paragraph))) << paragraph.left(60).toStdString();

    // No ligature (ff, fi, fl, ffi, ffl...) stands for its letters.
    for (const QChar c : raw)
        ASSERT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) << "ligature U+" << std::hex << int(c.unicode());
    for (const char *word : {"offre", "fino", "sufficiente", "fiscale", "effettuare"})
        EXPECT_TRUE(raw.contains(QString::fromLatin1(word))) << word;

    process.start(QStringLiteral("pdfinfo"), {guide});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    for (const char *property :
         {"Title: +Velmora 2\\.0 - Guida all'utilizzo del software\n",
          "Subject: +Velmora 2\\.0 - Guida all'utilizzo del software\n", "Author: +Velmora 2\\.0\n"})
        EXPECT_TRUE(info.contains(QRegularExpression(QString::fromLatin1(property)))) << property << info.toStdString();
}

} // namespace
