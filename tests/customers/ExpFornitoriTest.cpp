// The customer grid: filled from the archive, exported to "Clienti.xls", a
// fill that fails part way, and the export opened by a real spreadsheet program.

#include "core/CustomerCard.h"
#include "customers/TfrmExpFornitori.h"
#include "customers/TfrmFornitori.h"
#include "records/Archive.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/CardViews.h"
#include "support/FaultGuard.h"
#include "support/GridColumns.h"
#include "support/Records.h"
#include "support/Spreadsheet.h"
#include "support/VelmoraTest.h"

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <new>

namespace {

using Card = QMap<QString, QString>;

// The box shown after a successful export; lines are separated by "\r\n".
const QString kExported =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

class ExpFornitoriTest : public VelmoraTest {
protected:
    void store(const QList<Card> &cards)
    {
        // Appends each card in order, so the first card becomes record 1 and the grid's row 0.
        records::Archive archive(customers::customerArchivePath(), customers::kCustomerCard.size());
        for (const Card &card : cards)
            archive.append(recordOf(customers::kCustomerCard, card));
    }
    static QStringList row(const GridWindow &w, int r)
    {
        QStringList cells;
        // A grid row has 23 columns, the row number among them.
        for (int c = 0; c < 23; ++c)
            cells << w.cell(r, c);
        return cells;
    }
};

TEST_F(ExpFornitoriTest, EveryCardIsARowAndTheCityCarriesItsProvince)
{
    // Three cards that exercise the combined city column, a padded postal code, a long IBAN, and a
    // note with characters that must be escaped in the export.
    store({{{"Ditta", "Rossi Mario"}, {"ComuneRes", "Roma"}, {"ProvRes", "RM"}, {"Note", "a < b & c"}},
           {{"Ditta", "Bianchi"}, {"ComuneRes", "Roma"}, {"CapRes", " 00100 "}},
           {{"Ditta", "Verdi"}, {"ProvRes", "MI"}, {"Iban", "IT60X0542811101000000123456"}, {"Ricontatta", "Sì"}}});
    TfrmExpFornitori w;
    w.show();
    EXPECT_EQ(w.windowTitle(), " Esporta archivio Clienti abituali in Microsoft Excel");
    EXPECT_EQ(w.panInfo->text(), "Esportazione archivio in Microsoft Excel.");
    ASSERT_EQ(w.rowCount(), 3);
    EXPECT_EQ(w.cell(0, 0), "1");
    EXPECT_EQ(w.cell(2, 0), "3");
    const int city = columnOf(w, "colComuneRes");
    // The city column is ComuneRes, a blank, and ProvRes. With no province it shows "Roma ", and
    // with no city " MI". The grid keeps the blank; the export trims it.
    EXPECT_EQ(w.cell(0, city), "Roma RM");
    EXPECT_EQ(w.cell(1, city), "Roma ");
    EXPECT_EQ(w.cell(2, city), " MI");
    EXPECT_EQ(w.cell(1, columnOf(w, "colCapRes")), "00100");
    EXPECT_EQ(w.cell(2, columnOf(w, "colIban")), "IT60X0542811101000000123456");
    EXPECT_EQ(w.cell(0, columnOf(w, "colNote")), "a < b & c");
    // Column names come from each header's UserRole data, so the check does not rely on the
    // visible titles.
    QStringList editable;
    const QAbstractItemModel *model = w.grdRecords->model();
    for (int c = 0; c < 23; ++c) {
        if (model->flags(model->index(0, c)) & Qt::ItemIsEditable)
            editable << model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
    }
    EXPECT_EQ(editable, (QStringList{"colComuneRes", "colCapRes", "colPartitaIva", "colScadeCarta", "colIban",
                                     "colArticoli", "colOfferte", "colQuestioni", "colNote"}));

    w.cmdEsportaClick();
    const QByteArray doc = readFile(QStringLiteral("Clienti.xls"));
    EXPECT_TRUE(doc.contains("<x:Name>Riepilogo Clienti</x:Name>"));
    // Four rows: one header and one per card.
    EXPECT_EQ(doc.count("<tr>"), 4);
    // 22 bold header cells: the 23 grid columns minus the row number, which is not exported.
    EXPECT_EQ(doc.count("font-weight: bold;"), 22);
    EXPECT_TRUE(doc.contains("width=250>Cognome e nome Cliente</td>"));
    EXPECT_TRUE(doc.contains("width=300>Indirizzo</td>"));
    EXPECT_TRUE(doc.contains("width=150>Scadenza</td>"));
    EXPECT_TRUE(doc.contains(">Roma</td>")); // city and blank, trimmed
    EXPECT_TRUE(doc.contains(">MI</td>"));
    // Cell text is escaped for HTML, so "<" and "&" reach the file as entities.
    EXPECT_TRUE(doc.contains(">a &lt; b &amp; c</td>"));
    EXPECT_FALSE(doc.contains(">1</td>")); // the row number is not exported
    EXPECT_EQ(fake.lastMessage(), kExported);
    ASSERT_EQ(fake.opened.size(), 1u);
    // After the success box, the exported file is handed to the opener as a local-file URL.
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(path(QStringLiteral("Clienti.xls"))));
}

using CustomerGridTest = CardTest<TfrmFornitori>;

TEST_F(CustomerGridTest, EveryColumnShowsWhatItsControlShowsOnTheCard)
{
    // A single record whose fields all differ is loaded into the register, and a grid is opened
    // over it.
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    click("cmdPrimo");
    TfrmExpFornitori grid(window.get());
    grid.show();
    // Each column is compared with the control that shows the same field. The city column is
    // compared with the two controls it joins.
    const auto [shown, expected] = gridBesideCard(grid, *window, {{"colComuneRes", {"txtComuneRes", "txtProvRes"}}});
    EXPECT_EQ(shown, expected);
}

TEST_F(ExpFornitoriTest, AnEmptyArchiveShowsAndExportsTenEmptyRows)
{
    TfrmExpFornitori w;
    w.show();
    // An empty archive still shows ten blank rows of 23 cells.
    ASSERT_EQ(w.rowCount(), 10);
    EXPECT_EQ(row(w, 9), QStringList(23, QString()));
    EXPECT_TRUE(QFile::exists(customers::customerArchivePath()));
    EXPECT_EQ(readFile(QStringLiteral("Clienti.pro")).size(), 0);
    w.cmdEsportaClick();
    const QByteArray doc = readFile(QStringLiteral("Clienti.xls"));
    // Eleven rows, the header and ten blank rows, with 10 × 22 = 220 left-aligned body cells.
    EXPECT_EQ(doc.count("<tr>"), 11);
    EXPECT_EQ(doc.count("<td style=\"text-align: left;\""), 220);
    EXPECT_TRUE(fake.messages.size() == 2 && fake.lastMessage() == kExported);
}

// The register's export with the memory short: the grid cannot hold the
// archive. It says so once and does not open; an export asked of it writes
// nothing, so the last good "Clienti.xls" stays as it was.
TEST_F(CustomerGridTest, AGridThatCannotBeReadWholeDoesNotOpenAndTheLastExportStays)
{
    // A first export of four cards gives the file that the failures below must leave untouched.
    storeCards({{{"Ditta", "Uno"}}, {{"Ditta", "Due"}}, {{"Ditta", "Tre"}}, {{"Ditta", "Quattro"}}});
    // The grid is opened modally from the register's button, and the hook runs its export while
    // the grid is shown.
    fake.onModal([](QDialog *d) { static_cast<TfrmExpFornitori *>(d)->cmdEsportaClick(); });
    click("cmdEsporta");
    const QByteArray last = readFile(QStringLiteral("Clienti.xls"));
    ASSERT_TRUE(last.contains(">Quattro</td>"));
    fake.messages.clear();

    for (const bool memory : {true, false}) {
        SCOPED_TRACE(memory ? "memory" : "disk");
        int reads = 0;
        FaultGuard failing([&](records::FileOp op, const QString &) {
            // Only the third read fails, so the fill stops part way through. In the first pass it
            // throws bad_alloc; in the second it reports a disk fault.
            if (op != records::FileOp::Read || ++reads != 3)
                return records::Fault();
            if (memory)
                throw std::bad_alloc();
            return records::Fault(true);
        });
        bool open = true;
        fake.onModal([&](QDialog *d) {
            // Records whether the grid was ever shown. After a failed fill it must not be, and the
            // export asked of it must write nothing.
            open = d->isVisible();
            static_cast<TfrmExpFornitori *>(d)->cmdEsportaClick();
        });
        click("cmdEsporta");
        EXPECT_FALSE(open);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, memory ? ui::kOutOfMemory : ui::kArchiveError);
        EXPECT_EQ(readFile(QStringLiteral("Clienti.xls")), last);
        fake.messages.clear();
    }
}

TEST_F(ExpFornitoriTest, ASpreadsheetProgramReadsEveryCellAsTyped)
{
    // The check needs a real spreadsheet program; without one the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed: the export was not opened";
    QList<Card> cards;
    // Twelve cards with every field set to "v<card>-<field>", keyed by the card layout's
    // declaration names, so any misplaced cell shows up.
    for (int i = 1; i <= 12; ++i) {
        Card c;
        for (int k = 0; k < 23; ++k)
            c.insert(QString::fromLatin1(customers::kCustomerCard.declaration(std::size_t(k)).name.data()),
                     QStringLiteral("v%1-%2").arg(i).arg(k));
        cards << c;
    }
    // The first card adds an accent, markup characters, quotes, leading zeros, a long card number,
    // a formula-like note and a slash-separated value. Each must come back exactly as typed.
    cards[0].insert("Ditta", "Caffè & <Bistrot> \"Là\"");
    cards[0].insert("TelCasa", "0331123456");
    cards[0].insert("CapRes", "00100");
    cards[0].insert("Carta", "4111111111111111");
    cards[0].insert("PartitaIva", "01234567890");
    cards[0].insert("Note", "=1+1");
    cards[0].insert("ScadeCarta", "03/27");
    cards[1].insert("ProvRes", "");
    store(cards);
    TfrmExpFornitori w;
    w.show();
    w.cmdEsportaClick();

    const SpreadsheetCells shown = spreadsheetCells(path(QStringLiteral("Clienti.xls")));
    ASSERT_TRUE(shown.ok()) << shown.failure.toStdString();
    const QVector<QStringList> &rows = shown.rows;

    // Thirteen rows: the header and the twelve cards.
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0].value(0), "Cognome e nome Cliente");
    EXPECT_EQ(rows[0].value(21), "Note");
    const QVector<QStringList> grid = w.exportRows();
    // Each spreadsheet row must equal the grid's export row with its cells trimmed. exportRows has
    // no row-number column, so column 0 is the name.
    for (int r = 0; r < 12; ++r) {
        QStringList cells;
        for (const QString &cell : grid[r])
            cells << cell.trimmed(); // the file holds the cells trimmed
        EXPECT_EQ(rows[r + 1], cells) << "row " << r + 1;
    }
    EXPECT_EQ(rows[1].value(0), "Caffè & <Bistrot> \"Là\"");
    EXPECT_EQ(rows[1].value(7), "0331123456");
    // "=1+1" is read as text, not computed.
    EXPECT_EQ(rows[1].value(21), "=1+1");
    EXPECT_EQ(rows[2].value(4), "v2-5");
}

} // namespace
