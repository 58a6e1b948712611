// The staff grid window: filled from the archive, exported to
// "Personale_Interno.xls", a fill that fails part way, and the export opened
// by a real spreadsheet program.

#include "core/StaffCard.h"
#include "staff/TfrmExpIstruttori.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include "StaffFixture.h"
#include "support/FaultGuard.h"
#include "support/GridColumns.h"
#include "support/Spreadsheet.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace staff;

namespace {

// The success message a completed export ends with. It keeps the CR-LF pairs as the box receives
// them, because fake.lastMessage() is compared to it whole.
const QString kExported =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

class ExpIstruttoriTest : public VelmoraTest {
protected:
    // Appends the cards to the staff archive in the order given, one record per card through
    // StaffCard::write. It runs before the window is built, so the grid's rows follow this order.
    void store(const QList<StaffCard> &cards)
    {
        records::Archive archive = staffArchive();
        for (const StaffCard &card : cards)
            archive.append(card.write());
    }
};

TEST_F(ExpIstruttoriTest, EveryCardIsARowAndTheFileHoldsTheTwentyFiveColumns)
{
    // An empty name makes the grid show the surname with a trailing blank ("Rossi "), while the
    // file's cell is trimmed to "Rossi".
    StaffCard rossi = stafftest::freshCard(QStringLiteral("Rossi"), QString());
    rossi["Note"] = QStringLiteral("a < b & c");
    // Zona is filled so the test can show that a field outside the 25 exported columns never
    // reaches the file.
    rossi["Zona"] = QStringLiteral("non esportato");
    StaffCard bianchi = stafftest::freshCard(QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    bianchi["Iban"] = QStringLiteral("IT60X0542811101000000123456");
    store({rossi, bianchi, stafftest::freshCard(QStringLiteral("Verdi"), QStringLiteral("Luca"))});

    TfrmExpIstruttori w;
    w.show();
    EXPECT_EQ(w.windowTitle(), " Esporta archivio personale interno in Microsoft Excel");
    EXPECT_EQ(w.panInfo->text(), "Esportazione archivio in Microsoft Excel.");
    // Three cards give three rows. Column 0 counts them from 1, so row index 2 shows "3".
    ASSERT_EQ(w.rowCount(), 3);
    EXPECT_EQ(w.cell(2, 0), "3");
    EXPECT_EQ(w.cell(0, columnOf(w, "colDipendente")), "Rossi "); // no name: the surname and a blank
    EXPECT_EQ(w.cell(1, columnOf(w, "colIban")), "IT60X0542811101000000123456");
    QStringList editable;
    const QAbstractItemModel *model = w.grdRecords->model();
    // The grid has 26 columns, while the file has 25 bold header cells. The editable flags are
    // read on row 0, and each column is named by the header's Qt::UserRole data.
    for (int c = 0; c < 26; ++c) {
        if (model->flags(model->index(0, c)) & Qt::ItemIsEditable)
            editable << model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
    }
    EXPECT_EQ(editable, (QStringList{"colIva", "colComuneRes", "colTelCasa", "colIban", "colTipoDoc", "colNumDoc",
                                     "colEnteRil", "colDataRil", "colCodice", "colNote"}));

    // A note typed into the grid reaches the file and nowhere else, also when
    // the export picture is clicked while the cell is still being typed into.
    const QModelIndex note = model->index(2, columnOf(w, "colNote"));
    // The cell is scrolled into view first, so that its visualRect is on screen and the click
    // lands on it.
    w.grdRecords->scrollTo(note);
    QTest::mouseClick(w.grdRecords->viewport(), Qt::LeftButton, {}, w.grdRecords->visualRect(note).center());
    // The editor opens with the lowercase "s" already in it, so keyClicks supplies only the rest
    // of "solo nel file".
    QTest::keyClick(w.grdRecords, Qt::Key_S); // typing opens the cell's editor
    QWidget *editor = w.grdRecords->indexWidget(note);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("olo nel file"));
    // Snapshot of the archive taken while the editor is still open. Comparing it after the export
    // shows the grid's edit is written only to the .xls.
    const QByteArray archive = readFile(kStaffArchiveName);
    // The export is clicked with the editor still open. The cell showing the whole typed text
    // afterwards means the export commits the open editor before it reads the grid.
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    EXPECT_EQ(w.cell(2, note.column()), QStringLiteral("solo nel file"));
    EXPECT_EQ(readFile(kStaffArchiveName), archive);

    const QByteArray doc = readFile(QStringLiteral("Personale_Interno.xls"));
    EXPECT_TRUE(doc.contains("<x:Name>Personale Interno</x:Name>"));
    // One header row plus one row per card: 1 + 3 = 4.
    EXPECT_EQ(doc.count("<tr>"), 4);
    // One bold style per header cell, so 25 means every exported column has a header.
    EXPECT_EQ(doc.count("font-weight: bold;"), 25);
    EXPECT_TRUE(doc.contains("width=250>Cognome e nome</td>"));
    EXPECT_TRUE(doc.contains("width=200>Codice fiscale</td>"));
    EXPECT_TRUE(doc.contains("width=300>IBAN</td>"));
    EXPECT_TRUE(doc.contains(">Rossi</td>"));            // the cell is trimmed
    EXPECT_TRUE(doc.contains(">a &lt; b &amp; c</td>")); // reserved characters escaped
    EXPECT_TRUE(doc.contains(">solo nel file</td>"));
    EXPECT_FALSE(doc.contains("non esportato"));
    EXPECT_EQ(fake.lastMessage(), kExported);
    // The fake records one open request, for the exported file as a local URL, after the success
    // message.
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(path(QStringLiteral("Personale_Interno.xls"))));
}

TEST_F(ExpIstruttoriTest, TheBannerShowsAPointingHand)
{
    TfrmExpIstruttori window;
    EXPECT_EQ(window.icoLogo->pixmap().toImage(), pictures::pointingHand(74, 57).toImage());
}

TEST_F(ExpIstruttoriTest, AnEmptyArchiveShowsAndExportsTenEmptyRows)
{
    TfrmExpIstruttori w;
    w.show();
    // With no cards the grid still shows 10 rows, and the archive file now exists on disk.
    ASSERT_EQ(w.rowCount(), 10);
    EXPECT_TRUE(QFile::exists(path(kStaffArchiveName)));
    w.cmdEsportaClick();
    const QByteArray doc = readFile(QStringLiteral("Personale_Interno.xls"));
    // A header row plus the ten empty rows gives 11. The 250 left-aligned cells are 10 rows × 25
    // columns, so this pattern does not match the header's cells.
    EXPECT_EQ(doc.count("<tr>"), 11);
    EXPECT_EQ(doc.count("<td style=\"text-align: left;\""), 250);
}

TEST_F(ExpIstruttoriTest, AFillThatFailsIsToldOnceAndExportsNothing)
{
    store({stafftest::freshCard(QStringLiteral("Uno")), stafftest::freshCard(QStringLiteral("Due")),
           stafftest::freshCard(QStringLiteral("Tre"))});
    int reads = 0;
    // The && stops ++reads for any operation that is not a Read. So only the second Read fails,
    // and writes and other operations pass.
    FaultGuard failing([&](records::FileOp op, const QString &) {
        return records::Fault(op == records::FileOp::Read && ++reads == 2);
    });
    // An earlier export's content. It must survive, which shows the failed window writes no file.
    writeFile(QStringLiteral("Personale_Interno.xls"), "ieri");
    TfrmExpIstruttori w;
    w.show();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // Events are processed before the check, so a close posted while the window was filling has
    // already run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    // The export button's handler is called directly on the closed window. It must add no message
    // and leave the old file untouched.
    w.cmdEsportaClick();
    EXPECT_EQ(fake.messages.size(), 1u) << "no question, no success";
    EXPECT_EQ(readFile(QStringLiteral("Personale_Interno.xls")), "ieri");
}

TEST_F(ExpIstruttoriTest, ASpreadsheetProgramReadsEveryCellAsTyped)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed: the export was not opened";
    QList<StaffCard> cards;
    for (int i = 1; i <= 3; ++i) {
        StaffCard c;
        // Each field gets a distinct value "v<card>-<field>", so a column that is shifted or
        // swapped shows up in the row comparison.
        for (std::size_t k = 0; k < 45; ++k) // the card's edits, not its attachments
            c.at(k) = QStringLiteral("v%1-%2").arg(i).arg(k);
        cards << c;
    }
    // These values are ones a spreadsheet program could reinterpret: markup and quote characters,
    // leading zeros a number would drop, a date, and a leading "=" that would be read as a
    // formula.
    cards[0]["Cognome"] = QStringLiteral("D'Alò & <Figli>");
    cards[0]["Nome"] = QStringLiteral("\"Gianni\"");
    cards[0]["TelCasa"] = QStringLiteral("0331123456");
    cards[0]["Iva"] = QStringLiteral("01234567890");
    cards[0]["DataNasc"] = QStringLiteral("05/03/1980");
    cards[0]["Note"] = QStringLiteral("=1+1");
    store(cards);
    TfrmExpIstruttori w;
    w.show();
    w.cmdEsportaClick();

    const SpreadsheetCells shown = spreadsheetCells(path(QStringLiteral("Personale_Interno.xls")));
    ASSERT_TRUE(shown.ok()) << shown.failure.toStdString();
    const QVector<QStringList> &rows = shown.rows;

    // A header row plus three cards. The header starts with "Cognome e nome" at 0 and ends with
    // "Note" at 24.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].value(0), "Cognome e nome");
    EXPECT_EQ(rows[0].value(24), "Note");
    // exportRows() is what the window writes. Each row the spreadsheet program read must match it
    // cell by cell, one row below because of the header.
    const QVector<QStringList> grid = w.exportRows();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows[r + 1], grid[r]) << "row " << r + 1;
    // The first column joins the surname, a blank and the name, each kept as typed.
    EXPECT_EQ(rows[1].value(0), "D'Alò & <Figli> \"Gianni\"");
    EXPECT_EQ(rows[1].value(2), "05/03/1980");
    EXPECT_EQ(rows[1].value(4), "01234567890");
    EXPECT_EQ(rows[1].value(8), "0331123456");
    EXPECT_EQ(rows[1].value(24), "=1+1");
}

} // namespace
