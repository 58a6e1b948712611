// The spreadsheet export shared by every summary window: the document's bytes
// and the questions, the write and the opener around it.

#include "ui/SpreadsheetExport.h"
#include "core/SpreadsheetDocument.h"
#include "records/Cp1252.h"
#include "records/Text.h"
#include "ui/MessageBox.h"

#include "support/Spreadsheet.h"
#include "support/VelmoraTest.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <iterator>

namespace {

// Worksheet name and second header hold HTML's reserved characters, and the second header holds a
// letter outside ASCII, so escaping and the code page both show in the document; the numbers are
// the column widths, written as width=250 and width=180.
ExportLayout smallSpec()
{
    return {QStringLiteral("Prova.xls"),
            QStringLiteral("Sala & <Terrazza>"),
            {{QStringLiteral("Nome identificativo"), 250}, {QStringLiteral("Città <>"), 180}}};
}

// The first row has edge blanks, a tab, a line break, the euro sign, a Cyrillic letter and a
// character outside the 16-bit range; the second row is two empty cells.
const QVector<QStringList> kSmallRows{
    {QStringLiteral(" \tCaffè €  due \r\n"), QStringLiteral("a<b>&c Ж\U0001F600")},
    {QString(), QString()},
};

// Compared exactly, including the \r\n line breaks, with the first question the export asks.
const QString kAsk = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

// Read from the data folder beside this source file; an unreadable file gives an empty array,
// which the callers' checks turn into a failure rather than a match against nothing.
QByteArray golden(const QString &name)
{
    QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/data/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SpreadsheetDocument, SmallExportMatchesTheGoldenFileByteForByte)
{
    const QByteArray expected = golden(QStringLiteral("small_export.xls"));
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray doc = spreadsheetDocument(smallSpec(), kSmallRows);
    // Sizes are compared first so that a mismatch also reports how far the lengths differ.
    EXPECT_EQ(doc.size(), expected.size());
    EXPECT_EQ(doc, expected);
    // The \r\n of the first cell must not survive as a line break anywhere in the document.
    EXPECT_FALSE(doc.contains('\n'));
    EXPECT_FALSE(doc.contains('\r'));
}

TEST(SpreadsheetDocument, NoRowsGiveHeadHeaderAndAnEmptyBody)
{
    const QByteArray doc = spreadsheetDocument(smallSpec(), {});
    // The header row closes the table directly: 0xE0 is à in code page 1252, and <> arrive
    // escaped.
    EXPECT_TRUE(doc.endsWith("width=180>Citt\xE0 &lt;&gt;</td></tr></table></body></html>"));
    // Only the header row opens a <tr>.
    EXPECT_EQ(doc.count("<tr>"), 1);
}

// A control character becomes a blank in the document.
QString blanked(QString text)
{
    for (QChar &c : text) {
        // Only C0 controls and DEL are blanked; 0x80 to 0x9F are left to the code page encoding.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return text;
}

// The rule every text of the document follows, in its plainest form: control
// characters blanks, HTML's reserved characters escaped, then encoded with a
// numeric reference for what the code page lacks (cells are trimmed as well).
QByteArray plainlyEncoded(const QString &text)
{
    QString t = blanked(text);
    // The ampersand is escaped first; done after, the & of &lt; would become &amp;lt;.
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return records::toCp1252(t, 0);
}

TEST(SpreadsheetDocument, RandomTextsAreWrittenAsThePlainRuleWritesThem)
{
    // Code units where escaping, the code page, references or trimming decide;
    // 0xD83D and 0xDE00 make a pair when they meet and stand alone otherwise.
    const char16_t tricky[] = {
        u'&',   u'<',   u'>',   u'"',   u'\'',  u'a',   u' ',   u'\t',  u'\r',  u'\n',
        0x0000, 0x001F, 0x007F, 0x0080, 0x0081, 0x008D, 0x009F, 0x00A0, 0x00E8, 0x00FF,
        0x20AC, 0x0141, 0x0160, 0x2122, 0x0178, 0x4E2D, 0xD83D, 0xDE00, 0xFFFF,
    };
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(1252);
    const auto randomText = [&] {
        QString t;
        for (int n = int(random.bounded(12)); n > 0; --n)
            t += QChar(tricky[random.bounded(int(std::size(tricky)))]);
        return t;
    };

    // The document with plain markers in place of the texts, the markers then
    // replaced by the texts as the plain rule writes them.
    ExportLayout layout{QStringLiteral("Prova.xls"), randomText(), {{randomText(), 10}, {randomText(), 20}}};
    // Markers use only @, letters, digits and _, which the rule leaves as they are, and the
    // closing @ keeps one marker from matching inside another, as @C1_0@ inside @C11_0@; the
    // tricky set has no @, so no replacement text can form a marker.
    ExportLayout marked{
        layout.fileName, QStringLiteral("@W@"), {{QStringLiteral("@H0@"), 10}, {QStringLiteral("@H1@"), 20}}};
    QVector<QStringList> rows;
    QVector<QStringList> markedRows;
    QList<QPair<QByteArray, QByteArray>> markers{{"@W@", plainlyEncoded(layout.worksheet)},
                                                 {"@H0@", plainlyEncoded(layout.columns[0].header)},
                                                 {"@H1@", plainlyEncoded(layout.columns[1].header)}};
    for (int r = 0; r < 300; ++r) {
        QStringList row;
        QStringList markedRow;
        // n is 1 when r is a multiple of 7 and otherwise alternates: r=1 gives 3 and r=2 gives 2,
        // so rows are shorter and longer than the two columns.
        for (int c = 0, n = r % 7 == 0 ? 1 : 2 + r % 2; c < n; ++c) { // short rows and long ones too
            row << randomText();
            const QByteArray marker = "@C" + QByteArray::number(r) + "_" + QByteArray::number(c) + "@";
            markedRow << QString::fromLatin1(marker);
            // Cells are blanked before trimming, so a tab at the edge becomes a blank and is
            // trimmed away; headers and the worksheet name are not trimmed.
            markers.append({marker, plainlyEncoded(records::trimText(blanked(row.last())))});
        }
        rows << row;
        markedRows << markedRow;
    }
    QByteArray expected = spreadsheetDocument(marked, markedRows);
    for (const auto &[marker, text] : markers)
        expected.replace(marker, text);
    const QByteArray doc = spreadsheetDocument(layout, rows);
    EXPECT_EQ(doc, expected);
    // Holds for the whole document, not only the cells.
    for (const char b : doc)
        ASSERT_TRUE(uchar(b) >= 0x20 && b != 0x7F) << "control byte " << int(b);
}

class SpreadsheetExportTest : public VelmoraTest {
protected:
    // The full path the export writes to, inside the folder the fake gives it.
    QString file() const { return fake.folder + QStringLiteral("Prova.xls"); }
    QByteArray fileBytes() const { return readFile(QStringLiteral("Prova.xls")); }
};

TEST_F(SpreadsheetExportTest, NoToTheFirstQuestionWritesNothing)
{
    writeFile(QStringLiteral("Prova.xls"), "old");
    // A No to the first question leaves the earlier file's bytes and calls no opener.
    fake.answers = {ui::Answer::No};
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Question);
    EXPECT_EQ(fake.messages[0].text, kAsk);
    EXPECT_EQ(fileBytes(), QByteArray("old"));
    EXPECT_TRUE(fake.opened.empty());
}

TEST_F(SpreadsheetExportTest, WritesTheFileThenOffersToOpenItByItsQuotedPath)
{
    // A folder with a blank in its name reaches the opener as one path.
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Cartella con spazi")));
    fake.folder += QStringLiteral("Cartella con spazi/");
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows);
    EXPECT_EQ(fileBytes(), golden(QStringLiteral("small_export.xls")));
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].kind, ui::BoxKind::Question);
    EXPECT_EQ(fake.messages[1].text, kDone);
    ASSERT_EQ(fake.opened.size(), 1u);
    // The opener gets the path as one local file URL, blank included.
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(file()));
}

TEST_F(SpreadsheetExportTest, NoToTheSuccessQuestionKeepsTheFileAndOpensNothing)
{
    // Yes to writing, No to opening: the file is written, but nothing is opened.
    fake.answers = {ui::Answer::Yes, ui::Answer::No};
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows);
    EXPECT_EQ(fileBytes(), spreadsheetDocument(smallSpec(), kSmallRows));
    EXPECT_TRUE(fake.opened.empty());
}

TEST_F(SpreadsheetExportTest, WithNoProgramToOpenItTheUserIsToldWhereTheFileIs)
{
    // The opener is still tried once; its failure adds a third message, a warning ending with the
    // file's full path.
    fake.openFails = true;
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows);
    EXPECT_EQ(fileBytes(), spreadsheetDocument(smallSpec(), kSmallRows));
    ASSERT_EQ(fake.opened.size(), 1u);
    ASSERT_EQ(fake.messages.size(), 3u);
    EXPECT_EQ(fake.messages[2].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[2].text,
              QStringLiteral("Attenzione: nessun programma del computer ha potuto aprire il file di Excel.\r\n\r\n"
                             "Il file è stato salvato in:\r\n")
                  + file());
}

TEST_F(SpreadsheetExportTest, ASecondExportReplacesTheFirstCompletely)
{
    // The first file, three times as long, must leave no bytes behind after the shorter second
    // export.
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows + kSmallRows + kSmallRows);
    const QVector<QStringList> one{{QStringLiteral("uno"), QStringLiteral("due")}};
    SpreadsheetExport(nullptr, smallSpec(), one);
    EXPECT_EQ(fileBytes(), spreadsheetDocument(smallSpec(), one));
}

TEST_F(SpreadsheetExportTest, ControlCharactersOfAnOldRecordReachTheSpreadsheetAsBlanks)
{
    // Fields of a record written before fields refused control characters.
    const QVector<QStringList> rows{{records::fromCp1252(QByteArrayView("a\tb\0c\x1B"
                                                                        "d\x7F"
                                                                        "e\nf",
                                                                        11)),
                                     records::fromCp1252(QByteArrayView("\x1B[31mRossi\0", 11))}};
    SpreadsheetExport(nullptr, smallSpec(), rows);
    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains(">a b c d e f</td>"));
    EXPECT_TRUE(bytes.contains(">[31mRossi</td>"));

    // The file is read back by a spreadsheet reader; when none is available the test is skipped,
    // not failed.
    const SpreadsheetCells shown = spreadsheetCells(file());
    if (!shown.skipReason.isEmpty())
        GTEST_SKIP() << shown.skipReason.toStdString();
    ASSERT_TRUE(shown.ok()) << shown.failure.toStdString();
    ASSERT_EQ(shown.rows.size(), 2);
    // Row 0 is the header row; the second cell's escape and trailing null are blanked, then
    // trimmed.
    EXPECT_EQ(shown.rows[1], (QStringList{"a b c d e f", "[31mRossi"}));
}

TEST_F(SpreadsheetExportTest, AFileThatCannotBeWrittenGivesTheExportErrorAndOpensNothing)
{
    // The file's place is taken by a folder: nothing can be written there.
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Prova.xls")));
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows);
    ASSERT_EQ(fake.messages.size(), 2u);
    // The error box is a plain one, not a warning, and it comes after the first question.
    EXPECT_EQ(fake.messages[1].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[1].text, ui::kExportError);
    EXPECT_TRUE(fake.opened.empty());
    EXPECT_TRUE(QFileInfo(file()).isDir());

    // A missing program folder fails the same way.
    fake.messages.clear();
    // A subfolder that does not exist, so the file cannot be created in it.
    fake.folder += QStringLiteral("manca/");
    SpreadsheetExport(nullptr, smallSpec(), kSmallRows);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, ui::kExportError);
    EXPECT_TRUE(fake.opened.empty());
}

} // namespace
