// The table summary: the grid filled from the settings file, its editable
// columns, its export, and the export read back by a real spreadsheet program.

#include "tables/ExpTavoli.h"
#include "core/TableCard.h"
#include "records/Error.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include "support/FaultGuard.h"
#include "support/GridColumns.h"
#include "support/Spreadsheet.h"
#include "support/VelmoraTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// The UTF-8 byte order mark: a settings file the window creates holds just these three bytes, and
// every file the tests write starts with it.
const QByteArray kBom("\xEF\xBB\xBF", 3);

// Builds one settings section for table `table`, pairing each value with the card key at the same
// index. Fewer values than keys leave the later keys out, and `values` may hold no more than
// cardKeys() does. For example, section(100, {"Cento"}) gives the header line, one line of the
// first key set to Cento, and the blank line that ends the section.
QByteArray section(int table, const QStringList &values)
{
    QByteArray s = "[Descrizione Tavolo " + QByteArray::number(table) + "]\n";
    for (int i = 0; i < values.size(); ++i)
        s += tables::cardKeys().at(i).toUtf8() + "=" + values.at(i).toUtf8() + "\n";
    return s + "\n";
}

// Thirteen values, one per card key in key order, so row 36 of the grid reads "37" followed by
// exactly these. "007" must come back as text, not as 7, and "Vista=giardino" must come back whole
// though it holds the key separator.
QStringList card37()
{
    return {QStringLiteral("Angolo del camino"),
            QStringLiteral("007"),
            QStringLiteral("Sala grande, a destra"),
            QStringLiteral("Solo su prenotazione"),
            QStringLiteral("Davanti alla cucina"),
            QStringLiteral("Rossi Mario"),
            QStringLiteral("06 1234567"),
            QStringLiteral("333 7654321"),
            QStringLiteral("Lun-Ven 18-24"),
            QStringLiteral("Cellulare"),
            QStringLiteral("Vassoio, cavatappi"),
            QStringLiteral("Tovaglia bianca"),
            QStringLiteral("Vista=giardino")};
}

class ExpTavoliTest : public VelmoraTest {
protected:
    // Every settings file of these tests starts with the byte order mark, as the window itself
    // writes it.
    void writeIni(const QByteArray &body) { writeFile(QStringLiteral("Velmora.ini"), kBom + body); }
    // Column 0 holds the table number and columns 1 to 13 the card, so a row is compared as
    // fourteen cells.
    static QStringList row(const TfrmExpTavoli &w, int r)
    {
        QStringList cells;
        for (int c = 0; c < 14; ++c)
            cells << w.cell(r, c);
        return cells;
    }
};

// With no settings file the grid still has a row for each of the 100 tables, numbered r + 1 with
// 13 empty cells. The file is created holding only the mark, and no message is shown.
TEST_F(ExpTavoliTest, WithoutASettingsFileShowsOnlyTheNumbersAndCreatesAnEmptyFile)
{
    TfrmExpTavoli w(nullptr);
    w.show();
    ASSERT_EQ(w.rowCount(), 100);
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(row(w, r), QStringList{QString::number(r + 1)} + QStringList(13, QString())) << r;
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), kBom);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(w.panInfo->text(), QStringLiteral("Riepilogo Velmora."));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Riepilogo Velmora"));
}

// The restaurant header section is skipped; table 37's card lands only in row 36 and table 100's
// in row 99. The rows next to them (0, 35, 37, 98) stay empty, and table 100's single value is
// padded with 12 empty cells.
TEST_F(ExpTavoliTest, ShowsEachSavedCardInTheRowOfItsTable)
{
    writeIni("[Intestazione Ristorante]\nDenominazione=X\n\n" + section(37, card37())
             + section(100, {QStringLiteral("Cento")}));
    TfrmExpTavoli w(nullptr);
    w.show();
    EXPECT_EQ(row(w, 36), QStringList{QStringLiteral("37")} + card37());
    EXPECT_EQ(row(w, 99), QStringList({QStringLiteral("100"), QStringLiteral("Cento")}) + QStringList(12, QString()));
    for (int r : {0, 35, 37, 98})
        EXPECT_EQ(row(w, r), QStringList{QString::number(r + 1)} + QStringList(13, QString())) << r;
    const QStringList headers{"Tavolo n.",
                              "Nome identificativo",
                              "Capienza persone n.",
                              "Collocazione",
                              "Utilizzo",
                              "Difetti",
                              "Cameriere responsabile",
                              "Tel. casa",
                              "Tel. cellulare",
                              "Giorni e orari disponibilità",
                              "Recapito preferenziale",
                              "Equipaggiamento assegnato",
                              "Allestimento",
                              "Note"};
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(w.grdRecords->model()->headerData(c, Qt::Horizontal).toString(), headers.at(c));
}

// The editable columns are found through the model's flags, and the UserRole header gives each
// column's object name.
TEST_F(ExpTavoliTest, TypingReachesTheExportOnlyInTheThreeEditableColumns)
{
    writeIni(section(37, card37()));
    const QByteArray stored = readFile(QStringLiteral("Velmora.ini"));
    TfrmExpTavoli w(nullptr);
    w.show();
    QStringList editable;
    const QAbstractItemModel *model = w.grdRecords->model();
    for (int c = 0; c < 14; ++c) {
        if (model->flags(model->index(36, c)) & Qt::ItemIsEditable)
            editable << model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
    }
    EXPECT_EQ(editable, (QStringList{"colCapienza", "colDifetti", "colRecapito"}));

    // Type a new capacity and press the export picture while the cell is still being edited.
    const int cap = columnOf(w, QStringLiteral("colCapienza"));
    // The editor is opened on the capacity cell, and the export is pressed while it is still open.
    // The export must take the value being typed: the grid cell becomes 12 and the file holds 12
    // next to the name.
    w.grdRecords->setCurrentIndex(model->index(36, cap));
    w.grdRecords->edit(model->index(36, cap));
    QWidget *editor = w.grdRecords->indexWidget(w.grdRecords->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("12"));
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    EXPECT_EQ(w.cell(36, cap), QStringLiteral("12"));
    const QByteArray exported = readFile(QStringLiteral("Velmora.xls"));
    // The exported file is exactly the spreadsheet document built from the export layout and
    // exportRows(), so the check on the cells below is a check on those rows.
    EXPECT_EQ(exported, spreadsheetDocument(w.shape().exportLayout, w.exportRows()));
    EXPECT_TRUE(exported.contains("<td style=\"text-align: left;\" sdnum=\"1040;0;@\">Angolo del camino</td>"
                                  "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">12</td>"));

    // A column that is not editable takes no typing.
    const int name = columnOf(w, QStringLiteral("colNome"));
    w.grdRecords->setCurrentIndex(model->index(36, name));
    // Letters and F2 on a name cell open no editor and change nothing.
    QTest::keyClicks(w.grdRecords, QStringLiteral("xy"));
    QTest::keyClick(w.grdRecords, Qt::Key_F2);
    EXPECT_EQ(w.grdRecords->indexWidget(w.grdRecords->currentIndex()), nullptr);
    EXPECT_EQ(w.cell(36, name), QStringLiteral("Angolo del camino"));

    // The card itself is untouched: a new showing shows the stored capacity.
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), stored);
    TfrmExpTavoli again(nullptr);
    again.show();
    EXPECT_EQ(again.cell(36, cap), QStringLiteral("007"));
}

// 101 rows are one header row plus one per table. The 13 bold cells are the headers of the 13
// exported columns, the table number not among them. The exported header reads "Tel cellulare"
// where the grid's reads "Tel. cellulare".
TEST_F(ExpTavoliTest, ExportWritesTheThirteenHeaderCellsAndAHundredRows)
{
    TfrmExpTavoli w(nullptr);
    w.show();
    w.cmdEsportaClick();
    const QByteArray doc = readFile(QStringLiteral("Velmora.xls"));
    EXPECT_TRUE(doc.contains("<x:Name>Velmora</x:Name>"));
    EXPECT_EQ(doc.count("<tr>"), 101);
    EXPECT_EQ(doc.count("font-weight: bold;"), 13);
    EXPECT_TRUE(doc.contains("<tr><td style=\"text-align: left; font-weight: bold;\" width=250>Nome identificativo</td>"
                             "<td style=\"text-align: left; font-weight: bold;\" width=200>Capienza persone n.</td>"));
    EXPECT_TRUE(doc.contains("width=180>Tel. casa</td><td style=\"text-align: left; font-weight: bold;\" "
                             "width=180>Tel cellulare</td>"));
    EXPECT_TRUE(doc.contains("width=300>Note</td></tr><tr>"));
    // The table number of column 0 is never exported.
    EXPECT_FALSE(doc.contains(">1</td>"));
    // The export is opened once, through the test's fake, at the file's own URL.
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(path(QStringLiteral("Velmora.xls"))));
}

// The settings folder now points into a folder that is not there, so the rewrite that follows the
// read fails. The window still shows all 100 numbered rows and says nothing.
TEST_F(ExpTavoliTest, ARewriteThatFailsSaysNothingAndTheGridIsStillShown)
{
    fake.folder += QStringLiteral("chiavetta-rimossa/");
    TfrmExpTavoli w(nullptr);
    w.show();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.cell(99, 0), QStringLiteral("100"));
    EXPECT_TRUE(fake.messages.empty()) << "the summary only read: nothing was lost";
}

// A settings file that cannot be read leaves nothing to summarise: the
// summary says so and closes; the last export is not replaced by empty cards.
TEST_F(ExpTavoliTest, ASettingsFileThatCannotBeReadClosesTheSummaryAndKeepsTheLastExport)
{
    writeFile(QStringLiteral("Velmora.xls"), "ieri");
    // The pass without a folder comes first: it writes the settings file that the folder pass then
    // removes so that a folder can take its place.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a failing disk");
        fake.messages.clear();
        // The guard lives only for its pass, so the folder pass opens the file with no injected
        // failure.
        std::optional<FaultGuard> failing;
        if (folder) {
            ASSERT_TRUE(QFile::remove(path(QStringLiteral("Velmora.ini"))));
            ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Velmora.ini")));
        } else {
            writeIni(section(37, card37()));
            failing.emplace(records::FileOp::Open, QStringLiteral("Velmora.ini"));
        }
        TfrmExpTavoli w(nullptr);
        w.show();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
        EXPECT_EQ(fake.messages[0].text,
                  folder ? records::NotAFile(path(QStringLiteral("Velmora.ini"))).message() : ui::kArchiveError);
        // The window is checked as closed only after pending events have run.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        // An export pressed after the failure adds no message and leaves the earlier export,
        // "ieri", untouched.
        w.cmdEsportaClick();
        EXPECT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(readFile(QStringLiteral("Velmora.xls")), "ieri");
    }
}

TEST_F(ExpTavoliTest, HelpAndStatusLine)
{
    TfrmExpTavoli w(nullptr);
    QString title;
    // The help dialog is modal: the hook reads its title while it is up.
    fake.onModal([&](QDialog *d) { title = d->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(); });
    QTest::mouseClick(w.cmdGuida, Qt::LeftButton);
    EXPECT_EQ(fake.modalsShown, std::vector<QString>{QStringLiteral("TfrmGuida")});
    EXPECT_EQ(title, QStringLiteral("Riepilogo Velmora."));

    w.show();
    // The pointer is moved onto the export picture and then to a point within it, and the status
    // line then shows the picture's hint. The Esci picture hides the window.
    QTest::mouseMove(w.cmdEsporta);
    QTest::mouseMove(w.cmdEsporta, QPoint(5, 5));
    EXPECT_EQ(w.panInfo->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    QTest::mouseClick(w.cmdEsci, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// --- the export opened by a spreadsheet program -----------------------------

TEST_F(ExpTavoliTest, ASpreadsheetProgramReadsBackEveryCellAsTheGridHeldIt)
{
    // A skip is recorded by the test entry with its reason, and under CI it fails the run.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed: the export was not opened";

    // Markup characters, accents, the euro sign, letters outside Latin-1, and a literal "&amp;"
    // that must come back as typed rather than as "&".
    QStringList tricky = card37();
    tricky[0] = QStringLiteral("Caffè & <Bistrot> \"Là\"");
    tricky[1] = QStringLiteral("12");
    tricky[2] = QStringLiteral("Terrazza più bella, però ventosa");
    tricky[4] = QStringLiteral("Costo 3,50 € a coperto; a<b>c");
    tricky[12] = QStringLiteral("Città Ž œ Ж &amp; fine");
    // Texts a spreadsheet likes to read as numbers, dates, percentages or formulas.
    const QStringList lookAlikes{QStringLiteral("0331123456"), QStringLiteral("007"),
                                 QStringLiteral("06"),         QStringLiteral("+39 333 1234567"),
                                 QStringLiteral("1/2"),        QStringLiteral("1e5"),
                                 QStringLiteral("12,50"),      QStringLiteral("50%"),
                                 QStringLiteral("2026-12-12"), QStringLiteral("=1+1"),
                                 QStringLiteral("=SUM(A1:A2)")};
    // Table 100 has a card too, so that the sheet's used area reaches the last row.
    writeIni(section(37, tricky) + section(1, {QStringLiteral("Uno"), QStringLiteral("4")}) + section(2, lookAlikes)
             + section(100, {QStringLiteral("Ultimo")}));
    TfrmExpTavoli w(nullptr);
    w.show();
    w.cmdEsportaClick();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("Velmora.xls"))));

    // The exported file is read back by the spreadsheet program, and a failure to read it carries
    // its reason.
    const SpreadsheetCells shown = spreadsheetCells(path(QStringLiteral("Velmora.xls")));
    ASSERT_TRUE(shown.ok()) << shown.failure.toStdString();
    const QVector<QStringList> &rows = shown.rows;

    // One header row plus 100 table rows. The header row keeps the export's own spelling, "Tel
    // cellulare".
    ASSERT_EQ(rows.size(), 101);
    EXPECT_EQ(rows[0].value(7), QStringLiteral("Tel cellulare"));
    EXPECT_EQ(rows[0].value(8), QStringLiteral("Giorni e orari disponibilità"));
    const QVector<QStringList> grid = w.exportRows();
    for (int r = 0; r < 100; ++r) {
        // Sheet row r + 1 is grid row r, since sheet row 0 holds the headers.
        QStringList got = rows[r + 1];
        while (got.size() < 13)
            got << QString(); // trailing empty cells may be left out
        EXPECT_EQ(got, grid[r]) << "row " << r + 1;
    }
    // Sheet row 37 is table 37: the value with markup and quotes, "12", and the literal "&amp;"
    // all come back unchanged.
    EXPECT_EQ(rows[37].value(0), QStringLiteral("Caffè & <Bistrot> \"Là\""));
    EXPECT_EQ(rows[37].value(1), QStringLiteral("12"));
    EXPECT_EQ(rows[37].value(12), QStringLiteral("Città Ž œ Ж &amp; fine"));
    // Table 2's row holds the look-alikes. Each is compared as std::string, so a failure prints
    // both texts whole.
    for (int c = 0; c < lookAlikes.size(); ++c)
        EXPECT_EQ(rows[2].value(c).toStdString(), lookAlikes.at(c).toStdString());
}

} // namespace
