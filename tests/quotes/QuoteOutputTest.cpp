// What leaves the quote editor: the printed and previewed quote (by item
// name, and once as a real PDF read back), the grid of the year's quotes and
// its spreadsheet export opened by a real spreadsheet program.

#include "quotes/QuoteLogo.h"
#include "quotes/QuotePrintout.h"
#include "quotes/TfrmExpPrescrizioni.h"
#include "quotes/TfrmPrescrizioni.h"
#include "quotes/TfrmStampaPresc.h"
#include "report/Output.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/CardViews.h"
#include "support/FakePrinting.h"
#include "support/FaultGuard.h"
#include "support/GridColumns.h"
#include "support/Spreadsheet.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Fixture that opens the quote editor card on an archive named for 2026 inside the test folder;
// tests that need another year switch it themselves.
class OutputTest : public CardTest<TfrmPrescrizioni> {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        window->setArchive(path(QStringLiteral("2026.mnu")));
    }
    // Writes into the editor control with that object name, the same names the printed items and
    // grid columns are matched against.
    void set(const char *name, const QString &text) { window->setText(QString::fromLatin1(name), text); }
    // A quote typed and never saved; its totals on screen are stale.
    void fillQuote()
    {
        // The two heading edits carry formatting tags so the tests can tell rendered heading text
        // from text printed as typed.
        window->headingEdits[0]->setText(QStringLiteral("<b>Da Mario</b>"));
        window->headingEdits[1]->setText(QStringLiteral("Via Roma 1 - <i>Milano</i>"));
        set("txtNumFatt", QStringLiteral("5/2026"));
        set("txtData", QStringLiteral("10/12/2026"));
        set("txtTipoEvento", QStringLiteral("Matrimonio"));
        set("txtCliente", QStringLiteral("  Rossi Mario "));
        set("txtComuneRes", QStringLiteral("Roma"));
        set("txtProvRes", QStringLiteral("RM"));
        set("txtAperitivi", QStringLiteral("Prosecco e stuzzichini"));
        set("txtPrezzoApe", QStringLiteral("12,50"));
        set("txtPrezzoPri", QStringLiteral("20,00"));
        set("txtTotPersone", QStringLiteral("40"));
        set("txtAcconto", QStringLiteral("300,00"));
        set("txtTotale", QStringLiteral("9,99"));
        set("txtEmittente", QStringLiteral("9,99"));
        set("txtSaldo", QStringLiteral("9,99"));
    }
    // Clicks `button` of the editor and presses the dialog's action button.
    void printFrom(const char *button, const QString &caption, const QString &action)
    {
        // The handler is registered before the click because the dialog runs modally; it checks
        // the caption and the action button's label, clicks that button and expects the dialog to
        // have closed.
        fake.onModal([=](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), caption);
            auto *go = d->findChild<QPushButton *>(QStringLiteral("btnStampa"));
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(go->text(), action);
            go->click();
            EXPECT_FALSE(d->isVisible());
        });
        click(button);
    }

    // Captures each print or preview request with its document, so tests read items by name
    // instead of driving a printer.
    FakePrinting printing;
};

} // namespace

TEST_F(OutputTest, ThePreviewShowsTheQuoteAsOnScreenWithFreshTotalsAndTheLogo)
{
    // A small solid red logo lets the printed picture be matched by its size and by one pixel.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path(QStringLiteral("Logo.bmp")), "BMP"));
    fillQuote();
    printFrom("cmdAnteprima", QStringLiteral(" Anteprima di stampa"), QStringLiteral("Mostra anteprima"));

    ASSERT_EQ(printing.requests.size(), 1u);
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Preview);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(doc.name(), QStringLiteral("Preventivo Menu"));
    EXPECT_EQ(doc.orientation(), report::Orientation::Portrait);
    // Worked totals: aperitif 12,50 plus first course 20,00 gives 32,50; times 40 guests gives
    // 1300,00; less the 300,00 deposit gives 1000,00, replacing the stale 9,99 typed by fillQuote.
    // The customer's padded name prints trimmed, and the unset starter price prints as 0,00.
    const std::pair<const char *, const char *> items[] = {
        {"txtRistorante", "<b>Da Mario</b>"},
        {"txtNumFatt", "Preventivo n. 5/2026"},
        {"txtData", "Data emissione:  10/12/2026"},
        {"txtCliente", "Cognome e nome:  Rossi Mario"},
        {"txtPartitaIva", "Partita IVA:  "},
        {"txtComuneRes", "Città:  Roma"},
        {"txtProvRes", "Prov.  RM"},
        {"txtRecapito", "Recapito:  "},
        {"txtTipoEvento", "Matrimonio"},
        {"txtTotTavoli", "N. "},
        {"txtAperitivi", "Prosecco e stuzzichini"},
        {"txtPrezzoApe", "€ 12,50"},
        {"txtPrezzoAnt", "€ 0,00"},
        {"txtTotale", "€ 32,50"},
        {"txtTotPersone", "N. 40"},
        {"txtEmittente", "€ 1300,00"},
        {"txtAcconto", "€ 300,00"},
        {"txtSaldo", "€ 1000,00"},
        {"txtCalce", "Stampa eseguita in data 12/12/2026 alle ore 10:00:00"},
    };
    // The item name is streamed on failure so the mismatching item is named in the output.
    for (const auto &[name, text] : items)
        EXPECT_EQ(doc.text(QString::fromLatin1(name)), QString::fromUtf8(text)) << name;
    // The heading and the footer read formatting tags; the customer's data prints as typed.
    for (const char *name : {"txtRistorante", "txtIntRigo02", "txtIntRigo03", "txtIntRigo04", "txtCalce"})
        EXPECT_TRUE(doc.item(QString::fromLatin1(name)).memo.tags) << name;
    EXPECT_FALSE(doc.item(QStringLiteral("txtCliente")).memo.tags);
    EXPECT_TRUE(doc.item(QStringLiteral("txtAperitivi")).memo.wrap);
    EXPECT_EQ(doc.item(QStringLiteral("txtPrimi")).mm, QRectF(2, 146, 150, 15));
    const QImage printed = doc.item(QStringLiteral("imgLogo")).picture;
    EXPECT_EQ(printed.size(), QSize(40, 20));
    EXPECT_EQ(printed.pixel(5, 5), qRgb(255, 0, 0));
    // The editor shows the totals it printed; nothing was written anywhere.
    EXPECT_EQ(window->text(QStringLiteral("txtEmittente")), QStringLiteral("1300,00"));
    // Previewing saves no record and shows no message box.
    EXPECT_EQ(recordCount(), 0);
    EXPECT_TRUE(fake.messages.empty());

    // Print goes to the printer; without a logo file the euro sign is printed.
    QFile::remove(path(QStringLiteral("Logo.bmp")));
    // Changing the fake clock between the two requests shows that the footer takes the time of
    // each print.
    fake.clock = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    printFrom("cmdStampa", QStringLiteral(" Stampa documento"), QStringLiteral("Stampa"));
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
    EXPECT_EQ(printing.lastDocument().item(QStringLiteral("imgLogo")).picture, quotes::defaultLogo());
    EXPECT_EQ(printing.lastDocument().text(QStringLiteral("txtCalce")),
              QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore 09:07:03"));
}

TEST_F(OutputTest, EveryItemNamedAfterAControlPrintsWhatThatControlShows)
{
    // One record with a distinct value in every field is stored and then loaded into the card with
    // the first-record button.
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    click("cmdPrimo");
    // Amounts the totals step can read, none the end of another; the totals it
    // computes are shown and printed.
    const char *const prices[] = {"txtPrezzoApe", "txtPrezzoAnt", "txtPrezzoPri", "txtPrezzoSec",
                                  "txtPrezzoCon", "txtPrezzoDes", "txtPrezzoBev"};
    // Prices become 1,01 through 7,07, summing to 28,28; with 9 guests that is 254,52, and less
    // the 0,50 deposit it gives the 254,02 checked below.
    for (int i = 1; i <= 7; ++i)
        set(prices[i - 1], QStringLiteral("%1,0%1").arg(i));
    set("txtAcconto", QStringLiteral("0,50"));
    set("txtTotPersone", QStringLiteral("9"));
    printFrom("cmdAnteprima", QStringLiteral(" Anteprima di stampa"), QStringLiteral("Mostra anteprima"));
    ASSERT_EQ(printing.requests.size(), 1u);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(window->text(QStringLiteral("txtSaldo")), QStringLiteral("254,02"));
    // Each card field must show non-empty text, as the distinct record fills them all, and its
    // printed item must end with exactly that text.
    for (const ui::CardField &f : window->shape().fields) {
        const QString control = QString::fromLatin1(f.control);
        const QString shown = window->text(control);
        ASSERT_FALSE(shown.isEmpty()) << f.control;
        // Some items put a fixed text before the control's ("Prov.  ", "€ ").
        EXPECT_TRUE(doc.text(control).endsWith(shown)) << f.control << ": " << doc.text(control).toStdString();
    }
}

TEST_F(OutputTest, AnnullaOrAnAmountThatIsNoNumberPrintsNothing)
{
    fillQuote();
    // Cancelling the print dialog leaves no request.
    fake.onModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnAnnulla"))->click(); });
    click("cmdStampa");
    EXPECT_TRUE(printing.requests.empty());

    // Pasted into the deposit and not left: the click on the picture keeps the field.
    window->edit(QStringLiteral("txtAcconto"))->setFocus();
    set("txtAcconto", QStringLiteral("3,,00"));
    fake.onModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnStampa"))->click(); });
    click("cmdStampa");
    EXPECT_TRUE(printing.requests.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("\"Acconto versato\"")));
    EXPECT_EQ(focused(window.get())->objectName(), QStringLiteral("txtAcconto"));
    EXPECT_EQ(window->text(QStringLiteral("txtAcconto")), QStringLiteral("3,,00"));
    EXPECT_EQ(window->text(QStringLiteral("txtTotale")), QStringLiteral("9,99"));
}

TEST_F(OutputTest, WithoutGuestsTheQuotePrintsAsShownAndNoFieldChanges)
{
    // Guests are cleared, so no totals are recomputed: each amount set here prints and stays
    // exactly as typed, even the guest total that no longer matches.
    fillQuote();
    set("txtPrezzoApe", QStringLiteral("2800,00"));
    set("txtPrezzoPri", QStringLiteral("0,00"));
    set("txtAcconto", QStringLiteral("500,00"));
    set("txtTotale", QStringLiteral("2800,00"));
    set("txtEmittente", QStringLiteral("112000,00"));
    set("txtSaldo", QStringLiteral("111500,00"));
    set("txtTotPersone", QString());
    fake.onModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnAnnulla"))->click(); });
    // The first print is cancelled, so the single request counted below is the preview.
    click("cmdStampa");
    printFrom("cmdAnteprima", QStringLiteral(" Anteprima di stampa"), QStringLiteral("Mostra anteprima"));

    ASSERT_EQ(printing.requests.size(), 1u);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(doc.text(QStringLiteral("txtTotPersone")), QStringLiteral("N. "));
    EXPECT_EQ(doc.text(QStringLiteral("txtTotale")), QStringLiteral("€ 2800,00"));
    EXPECT_EQ(doc.text(QStringLiteral("txtEmittente")), QStringLiteral("€ 112000,00"));
    for (const auto &[name, text] : {std::pair{"txtTotPersone", ""}, std::pair{"txtTotale", "2800,00"},
                                     std::pair{"txtEmittente", "112000,00"}, std::pair{"txtSaldo", "111500,00"}})
        EXPECT_EQ(window->text(QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(OutputTest, BothDialogsShowAPersonReadingOnTheSeparatorClearOfTheTexts)
{
    // Both dialogs are built with a source that yields no quote, which is enough to lay them out.
    const auto noQuote = [] { return std::optional<quotes::QuoteRecord>(); };
    TfrmAnteprimaPresc preview(window.get(), noQuote);
    TfrmStampaPresc print(window.get(), noQuote);
    for (QDialog *dialog : std::initializer_list<QDialog *>{&preview, &print}) {
        const std::string name = dialog->objectName().toStdString();
        QLabel *reader = child<QLabel>(dialog, "icoLettura");
        ASSERT_NE(reader, nullptr) << name;
        EXPECT_EQ(reader->size(), QSize(84, 86)) << name;
        EXPECT_FALSE(reader->pixmap().isNull()) << name;
        // The icon's bottom edge may touch the separator's top but not pass it.
        EXPECT_LE(reader->geometry().bottom(), child(dialog, "shpSepara")->y()) << name;
        // An empty string from the helper means no sibling widget overlaps the icon.
        EXPECT_EQ(overlapping(reader), "") << name;
    }
}

TEST_F(OutputTest, ThePdfOfTheQuoteReadsBackWithItsTextsAndRenderedHeading)
{
    // Without the command-line PDF reader the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the quote was not read back";
    fillQuote();
    printFrom("cmdAnteprima", QStringLiteral(" Anteprima di stampa"), QStringLiteral("Mostra anteprima"));
    const QString pdf = path(QStringLiteral("preventivo.pdf"));
    ASSERT_EQ(report::PrinterOutput().savePdf(printing.lastDocument(), pdf), report::Result::Done);
    QProcess reader;
    // "-layout" keeps the page's columns in the text and "-" sends it to standard output, which is
    // read below.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished returns false on timeout, so the test fails after sixty seconds rather than
    // hanging.
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const char *expected :
         {"Da Mario", "Via Roma 1 - Milano", "Preventivo n. 5/2026", "DATI CLIENTE", "Rossi Mario", "Matrimonio",
          "MENU CONCORDATO", "PREZZO", "Prosecco e stuzzichini", "€ 12,50", "€ 32,50", "N. 40", "€ 1300,00",
          "€ 1000,00", "TOTALE PREVENTIVO", "Stampa eseguita in data 12/12/2026 alle ore 10:00:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<b>"))) << "the heading's tags are rendered, not printed";
}

// ---------------------------------------------------------------------------
// The grid and its export

TEST_F(OutputTest, TheGridShowsTheYearsQuotesAndExportsThem)
{
    // Three cards: the second puts markup characters in an address to test escaping, the third a
    // negative balance, a padded aperitif and an amount with one decimal.
    storeCards({{{"NumFatt", "1"}, {"Cliente", "Rossi"}, {"ComuneRes", "Roma"}, {"ProvRes", "RM"}},
                {{"NumFatt", "2"}, {"IndirizzoRes", "Via <Roma> & C."}, {"TotaleMenu", "70,00"}},
                {{"NumFatt", "3"}, {"Saldo", "-50,00"}, {"Aperitivi", "  Prosecco  "}, {"TotaleMenu", "70,5"}}});
    TfrmExpPrescrizioni grid(window.get(), window->archivePath());
    grid.show();
    EXPECT_TRUE(fake.messages.empty());
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.windowTitle(), QStringLiteral(" Esporta archivio preventivi in Microsoft Excel"));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("3"));
    EXPECT_EQ(grid.cell(2, columnOf(grid, QStringLiteral("colNumFatt"))), QStringLiteral("3"));
    EXPECT_EQ(grid.cell(0, columnOf(grid, QStringLiteral("colComuneRes"))), QStringLiteral("Roma"));
    EXPECT_EQ(grid.cell(1, columnOf(grid, QStringLiteral("colTotale"))), QStringLiteral("70,00"));
    EXPECT_EQ(grid.cell(2, columnOf(grid, QStringLiteral("colTotale"))), QStringLiteral("70,5")) << "not reformatted";
    EXPECT_EQ(grid.cell(2, columnOf(grid, QStringLiteral("colAperitivi"))), QStringLiteral("Prosecco"));
    grid.cmdEsportaClick();
    const QByteArray doc = readFile(QStringLiteral("Archivio_Preventivi.xls"));
    EXPECT_TRUE(doc.contains("<x:Name>Archivio Preventivi</x:Name>"));
    // Four rows are the header and the three cards; the 25 bold cells below are the header, one
    // per exported column.
    EXPECT_EQ(doc.count("<tr>"), 4);
    EXPECT_EQ(doc.count("font-weight: bold;"), 25);
    EXPECT_TRUE(doc.contains("width=250>Indirizzo residenza</td>"));
    // Exporting opens the written file once, seen here as a recorded local URL.
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(path(QStringLiteral("Archivio_Preventivi.xls"))));

    // The editor's export button opens it; an empty year shows and exports ten empty rows.
    window->setArchive(path(QStringLiteral("2025.mnu")));
    fake.onModal([](QDialog *d) {
        auto *empty = qobject_cast<TfrmExpPrescrizioni *>(d);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->rowCount(), 10);
        empty->cmdEsportaClick();
    });
    click("cmdEsporta");
    EXPECT_EQ(readFile(QStringLiteral("Archivio_Preventivi.xls")).count("<tr>"), 11);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("2025.mnu"))));
}

TEST_F(OutputTest, EveryGridColumnShowsWhatItsControlShowsOnTheCard)
{
    // With every field distinct, the helper pairs the grid's columns with the card's shown texts,
    // and all 25 must match one for one.
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    click("cmdPrimo");
    std::pair<QStringList, QStringList> columns;
    fake.onModal([&](QDialog *d) {
        auto *grid = qobject_cast<TfrmExpPrescrizioni *>(d);
        ASSERT_NE(grid, nullptr);
        columns = gridBesideCard(*grid, *window);
    });
    click("cmdEsporta");
    EXPECT_EQ(columns.first.size(), 25);
    EXPECT_EQ(columns.first, columns.second);
}

TEST_F(OutputTest, AGridThatCouldNotBeReadWholeSaysSoOnceAndClosesWithoutExporting)
{
    // Every read of the 2026 archive fails while the guard lives: the grid shows one plain
    // archive-error message and is hidden once pending events run.
    storeCards({{{"NumFatt", "1"}}, {{"NumFatt", "2"}}});
    {
        FaultGuard fault(records::FileOp::Read, QStringLiteral("2026.mnu"));
        TfrmExpPrescrizioni grid(window.get(), window->archivePath());
        grid.show();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
        EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid.isVisible());
    }

    // A failure part way: the rows read before it are not exported either.
    storeCards({{{"NumFatt", "3"}}});
    // Counts read operations across the guard's life; only the third returns a fault, so the reads
    // before it succeed and their rows must still be discarded.
    int reads = 0;
    FaultGuard third([&](records::FileOp op, const QString &) {
        return records::Fault(op == records::FileOp::Read && ++reads == 3);
    });
    TfrmExpPrescrizioni grid(window.get(), window->archivePath());
    grid.show();
    EXPECT_EQ(fake.messages.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.isVisible());
    grid.cmdEsportaClick();
    // The export click after the failure adds no message and writes no file.
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Archivio_Preventivi.xls"))));
}

TEST_F(OutputTest, TheGridReadsTheYearUnderTheArchivesSharedLock)
{
    // Another workstation may be writing a quote: no record is read unlocked.
    storeCards({{{"NumFatt", "1"}}});
    // Logs every file operation on the 2026 archive without injecting a fault.
    std::vector<records::FileOp> ops;
    FaultGuard spy([&](records::FileOp op, const QString &file) {
        if (file.endsWith(QStringLiteral("2026.mnu")))
            ops.push_back(op);
        return records::Fault();
    });
    TfrmExpPrescrizioni grid(window.get(), window->archivePath());
    grid.show();
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("1"));
    const auto lock = std::find(ops.begin(), ops.end(), records::FileOp::Lock);
    const auto read = std::find(ops.begin(), ops.end(), records::FileOp::Read);
    ASSERT_NE(read, ops.end());
    // If no lock was taken, lock equals end(), which lies after any read found, so the check fails
    // in that case too.
    EXPECT_LT(lock, read) << "the records are read after the lock is taken";
}

namespace {} // namespace

TEST_F(OutputTest, ASpreadsheetProgramReadsEveryExportedCellAsTheGridHeldIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed: the export was not opened";
    // The first card holds values a spreadsheet tends to reinterpret: leading zeros, a
    // formula-like deposit, an ampersand and angle brackets, and quotes around text with a comma.
    storeCards({{{"NumFatt", "0012/2026"},
                 {"Data", "05/03/2026"},
                 {"TotTavoli", "007"},
                 {"Cliente", "Caffè & <Bistrot>"},
                 {"PartitaIva", "01234567890"},
                 {"TotaleMenu", "12,50"},
                 {"Acconto", "=1+1"},
                 {"Saldo", "-50,00"},
                 {"Bevande", "Vino \"della casa\", acqua"}},
                {{"NumFatt", "2"}, {"ComuneRes", "Città"}, {"TotPersone", "40"}}});
    TfrmExpPrescrizioni grid(window.get(), window->archivePath());
    grid.show();
    grid.cmdEsportaClick();

    // The helper reads the exported file back through the spreadsheet program and returns its
    // cells row by row, or a failure text.
    const SpreadsheetCells shown = spreadsheetCells(path(QStringLiteral("Archivio_Preventivi.xls")));
    ASSERT_TRUE(shown.ok()) << shown.failure.toStdString();
    const QVector<QStringList> &rows = shown.rows;

    // One header row plus the two cards.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(10), QStringLiteral("Indirizzo residenza"));
    const QVector<QStringList> exported = grid.exportRows();
    // Each read-back row is padded to 25 cells and must equal what the grid exported, cell for
    // cell.
    for (int r = 0; r < 2; ++r) {
        QStringList got = rows[r + 1];
        while (got.size() < 25)
            got << QString(); // trailing empty cells may be left out
        EXPECT_EQ(got, exported[r]) << "row " << r + 1;
    }
    // The leading zeros and the formula text survive as typed, so the program read those cells as
    // text.
    EXPECT_EQ(rows[1].value(0), QStringLiteral("0012/2026"));
    EXPECT_EQ(rows[1].value(5), QStringLiteral("007"));
    EXPECT_EQ(rows[1].value(23), QStringLiteral("=1+1"));
}
