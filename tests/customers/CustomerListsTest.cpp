// The customer search and the call-back list: filters, lines and their order,
// find-next, the reload of exactly the chosen record, the quotes' picker, the
// list printout and the failure paths.

#include "core/CustomerCard.h"
#include "customers/TfrmFornitori.h"
#include "customers/TfrmRicontattaFor.h"
#include "customers/TfrmTrovaFornitori.h"
#include "report/Document.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/CardViews.h"
#include "support/FakePrinting.h"
#include "support/FaultGuard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Five cards shared by several tests, each holding the text some filter case looks for. Cards
// three and four store "Sì" under Ricontatta and card five stores "No", so of these cards only
// Grossi Luca and Bianchi reach the call-back list.
const QList<CardValues> kCustomers = {
    {{"Ditta", "Rossi Mario"}, {"Titolare", "Rossi SRL"}, {"Recapito", "Casa"}, {"Note", "Allergico"}},
    {{"Ditta", "ROSSI ANNA"}, {"TelCel", "333 1"}},
    {{"Ditta", "Grossi Luca"}, {"Ricontatta", "Sì"}, {"Questioni", "Fattura da rifare"}},
    {{"Ditta", "Bianchi"}, {"ComuneRes", "CITTÀ ALTA"}, {"Ricontatta", "Sì"}},
    {{"Ditta", "Verdi"}, {"Articoli", "fattura"}, {"Note", "vegetariano e fattura"}, {"Ricontatta", "No"}},
};

// Fixture on the register window: `window` is a TfrmFornitori, and storeCards, stored, clickOn,
// shownPosition and edit come from CardTest, so the list windows below are checked against what
// the register then shows.
class CustomerListsTest : public CardTest<TfrmFornitori> {
protected:
    // The register's search as the register opens it.
    std::unique_ptr<TfrmTrovaFornitori> openSearch()
    {
        // Built with the register as the window it loads the chosen card into, and as its parent.
        // The quotes' picker further down uses the other constructor, which takes a callback.
        auto search = std::make_unique<TfrmTrovaFornitori>(*window, window.get());
        search->show();
        return search;
    }
    static void setFilter(ui::ListDialog &d, const char *name, const QString &text)
    {
        // The filter edits are found by their object names, the same names the case tables give.
        child<QLineEdit>(&d, name)->setText(text);
    }
    // The stored names of the listed records, in list order.
    QStringList listedNames(const ui::ListDialog &d) const
    {
        // Each row is mapped to its record number by recordAt, and the name is read back from the
        // archive rather than from the line text. Padding and the 30-character cut of the lines
        // therefore cannot change the comparison.
        QStringList names;
        for (int row = 0; row < d.lstRecords->count(); ++row)
            names << stored(d.recordAt(row), QStringLiteral("Ditta"));
        return names;
    }
    static int rowOf(const ui::ListDialog &d, qint64 record)
    {
        // A linear scan of the list; it returns -1 when the record is not listed.
        for (int row = 0; row < d.lstRecords->count(); ++row) {
            if (d.recordAt(row) == record)
                return row;
        }
        return -1;
    }
    static void doubleClickRow(ui::ListDialog &d, int row)
    {
        QListWidgetItem *item = d.lstRecords->item(row);
        // Scrolling first keeps the item's rectangle inside the viewport, so the pointer lands on
        // the line and not past the visible area.
        d.lstRecords->scrollToItem(item);
        const QPoint at = d.lstRecords->visualItemRect(item).center();
        // A person's double-click: the first press selects the line.
        QTest::mouseClick(d.lstRecords->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(d.lstRecords->viewport(), Qt::LeftButton, {}, at);
    }
};

// --- the search's filters ---------------------------------------------------

struct FilterCase {
    const char *name;
    QList<std::pair<const char *, const char *>> filters;
    // Case tables give names in the order the list shows them, which is also the order the label's
    // count must match.
    QStringList listed; // the names listed, in list order
};

// Runs the same test body once for each FilterCase, with the case's name as the test's name.
class SearchFilters : public CustomerListsTest, public ::testing::WithParamInterface<FilterCase> {};

// Every filled filter must hold on the same card. After a search the count label uses the
// "riepilogo" wording, where the window opens with "elenco". The result panel replaces the start
// panel, and no line is selected.
TEST_P(SearchFilters, ListOnlyTheCardsHoldingEveryFilledFilter)
{
    storeCards(kCustomers);
    auto search = openSearch();
    for (const auto &[field, text] : GetParam().filters)
        setFilter(*search, field, QString::fromUtf8(text));
    clickOn(search->btnCerca);
    EXPECT_EQ(listedNames(*search), GetParam().listed);
    // The number is the count of listed names, for example 3 for the "ross" case.
    EXPECT_EQ(search->lblTrovate->text(),
              QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(GetParam().listed.size()));
    EXPECT_TRUE(search->panContainer->isVisible());
    EXPECT_FALSE(search->panAvvio->isVisible());
    EXPECT_EQ(search->selectedRow(), -1);
}

// Names are ordered as compared in capitals: "ROSSI ANNA" comes before "ROSSI MARIO" whatever case
// each was stored in.
const QStringList kEveryone{"Bianchi", "Grossi Luca", "ROSSI ANNA", "Rossi Mario", "Verdi"};

// "ross" also finds Grossi Luca, so a filter matches anywhere in the field and not only at its
// start. "città" misses "CITTÀ", because only A to Z are folded. "anna" and "allergico" sit on
// different cards, so together they list nothing. "e fattura" finds Verdi's note "vegetariano e
// fattura", but "fattura e" does not, because the words must be adjacent and in order. A Questioni
// filter of "fattura" ignores Verdi, whose "fattura" is in Articoli and Note.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFilters,
    ::testing::Values(FilterCase{"NoFilterListsEveryone", {}, kEveryone},
                      FilterCase{"BlanksOnlyCountAsNoFilter", {{"txtDitta", "   "}, {"txtNote", " "}}, kEveryone},
                      FilterCase{
                          "CaseOfAToZIgnored", {{"txtDitta", "ross"}}, {"Grossi Luca", "ROSSI ANNA", "Rossi Mario"}},
                      FilterCase{"FilterTrimmed", {{"txtDitta", " mario "}}, {"Rossi Mario"}},
                      FilterCase{"AccentedLettersKeepTheirCase", {{"txtComuneRes", "città"}}, {}},
                      FilterCase{"AccentedLetterAsStored", {{"txtComuneRes", "cittÀ"}}, {"Bianchi"}},
                      FilterCase{"TwoFiltersBothHold", {{"txtArticoli", "fattura"}, {"txtNote", "FATTURA"}}, {"Verdi"}},
                      FilterCase{"TwoFiltersOneFails", {{"txtDitta", "anna"}, {"txtNote", "allergico"}}, {}},
                      FilterCase{"WordsNextToEachOther", {{"txtNote", "e fattura"}}, {"Verdi"}},
                      FilterCase{"WordsInAnotherOrder", {{"txtNote", "fattura e"}}, {}},
                      FilterCase{"EachFilterInItsOwnField", {{"txtQuestioni", "fattura"}}, {"Grossi Luca"}}),
    [](const ::testing::TestParamInfo<FilterCase> &c) { return std::string(c.param.name); });

TEST_F(CustomerListsTest, EachFilterSearchesTheFieldItsControlShowsOnTheCard)
{
    // One record whose fields all differ, followed by a card "Altro" that no filter of the first
    // card should list.
    records::Archive(archivePath(), codec().size()).append(distinctRecord(codec()));
    storeCards({{{"Ditta", "Altro"}}});
    click("cmdPrimo");
    // The shared helper checks each filter of the search opened by cmdTrova against the loaded
    // card, and it must report none that fail.
    EXPECT_EQ(filtersNotFinding(fake, *window, window->button(QStringLiteral("cmdTrova")), 1), QStringList());
}

TEST_F(CustomerListsTest, ASearchOnAMissingArchiveCreatesItAndListsNothing)
{
    // No archive exists before the window opens. Opening it reads "elenco … 0 schede" and puts the
    // focus on the first filter.
    auto search = openSearch();
    EXPECT_EQ(search->lblTrovate->text(), "Il presente elenco contiene 0 schede.");
    EXPECT_EQ(focused(search.get()), search->filters.first());
    setFilter(*search, "txtNote", QStringLiteral("x"));
    clickOn(search->btnCerca);
    EXPECT_EQ(search->lblConta->text(), "1");
    EXPECT_EQ(search->lblTrovate->text(), "Il presente riepilogo contiene 0 schede.");
    // The search creates the archive as an empty file rather than failing.
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_EQ(archiveBytes().size(), 0);
}

TEST_F(CustomerListsTest, TheWaitMessageShowsBeforeTheArchiveIsRead)
{
    storeCards(kCustomers);
    auto search = openSearch();
    bool shownWhileReading = false;
    // The hook observes every file operation. It notes whether the wait label is visible at the
    // first read, and returns a Fault() with no failure so the search still runs.
    FaultGuard spy([&](records::FileOp op, const QString &) {
        if (op == records::FileOp::Read && !shownWhileReading)
            shownWhileReading = search->lblAttendere->isVisible();
        return records::Fault();
    });
    EXPECT_FALSE(search->lblAttendere->isVisible());
    // A mouse press could show the label before the click handler runs. Calling click() directly
    // shows that the handler itself makes the label visible before it reads.
    search->btnCerca->click(); // by the keyboard: no mouse press on the button
    EXPECT_TRUE(shownWhileReading);
}

TEST_F(CustomerListsTest, ASearchThatCannotReadKeepsTheFilters)
{
    storeCards(kCustomers);
    auto search = openSearch();
    setFilter(*search, "txtDitta", QStringLiteral("rossi"));
    {
        // Reads fail only while this guard lives, so the retry after the block reads normally.
        FaultGuard unreadable(records::FileOp::Read);
        clickOn(search->btnCerca);
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // The failed search leaves the start panel up and the typed filter in place.
    EXPECT_TRUE(search->panAvvio->isVisible());
    EXPECT_FALSE(search->panContainer->isVisible());
    EXPECT_EQ(search->filters.first()->text(), "rossi");

    clickOn(search->btnCerca); // the next search starts again
    // "rossi" in capitals-folded form is found in Grossi Luca, ROSSI ANNA and Rossi Mario.
    EXPECT_EQ(search->lstRecords->count(), 3);
}

// --- lines, order, find-next ------------------------------------------------

TEST_F(CustomerListsTest, LinesAreFixedWidthColumnsInTheListsOrder)
{
    // The name "  zeta  " is stored with blanks around it. "[prima]" sorts last because its
    // capitals-folded form begins with '[', which comes after 'Z'. "Alfa" and "alfa" compare equal
    // and keep archive order.
    storeCards({{{"Ditta", "  zeta  "},
                 {"Titolare", "Una ditta dal nome molto più lungo di trenta"},
                 {"Recapito", "Ufficio del secondo piano"},
                 {"Note", " Note finali "}},
                {{"Ditta", "Alfa"}},
                {{"Ditta", "alfa"}, {"Note", "x"}},
                {{"Ditta", "[prima]"}}});
    auto search = openSearch();
    clickOn(search->btnCerca);
    const QString blank30(30, QLatin1Char(' '));
    const QString blank20(20, QLatin1Char(' '));
    // A line is the trimmed name padded to 30 characters, two blanks, Titolare cut or padded to
    // 30, "  Tel. ", Recapito cut or padded to 20, two blanks, and the trimmed note unpadded. For
    // example "Ufficio del secondo piano" becomes "Ufficio del secondo " (20 characters), and "Una
    // ditta dal nome molto più lungo di trenta" keeps its first 30, "Una ditta dal nome molto più
    // l".
    EXPECT_EQ(search->lines(),
              (QStringList{
                  QStringLiteral("Alfa") + blank30.left(26) + "  " + blank30 + "  Tel. " + blank20 + "  ",
                  QStringLiteral("alfa") + blank30.left(26) + "  " + blank30 + "  Tel. " + blank20 + "  x",
                  QStringLiteral("zeta") + blank30.left(26) + "  Una ditta dal nome molto più l" + "  Tel. "
                      + "Ufficio del secondo " + "  Note finali",
                  QStringLiteral("[prima]") + blank30.left(23) + "  " + blank30 + "  Tel. " + blank20 + "  ",
              }));
    // A fixed-pitch font is needed for the padded columns to line up on screen.
    EXPECT_TRUE(QFontInfo(search->lstRecords->font()).fixedPitch());
}

// "Torta" finds "torta" and "TORTA", so find-next ignores case. A key different from the last one
// searched starts from the top; the same key goes on after the current line and wraps. A key with
// no match leaves the selection where it was and shows no box, and an empty key finds nothing.
TEST_F(CustomerListsTest, FindNextGoesOnFromTheCurrentLineAndWrapsAround)
{
    storeCards({{{"Ditta", "Anna"}, {"Note", "torta"}},
                {{"Ditta", "Bruno"}, {"Note", "pesce"}},
                {{"Ditta", "Carla"}, {"Note", "TORTA"}},
                {{"Ditta", "Dario"}, {"Note", "carne"}}});
    auto search = openSearch();
    clickOn(search->btnCerca);
    // Each call types the key, presses find, and returns the row selected afterwards.
    auto find = [&](const QString &key) {
        search->txtTrova->setText(key);
        clickOn(search->btnTrova);
        return search->selectedRow();
    };
    EXPECT_EQ(find("Torta"), 0); // a new key starts from the top
    EXPECT_EQ(find("Torta"), 2); // the same key goes on
    EXPECT_EQ(find("Torta"), 0); // and wraps round
    EXPECT_EQ(find("pesce"), 1);
    EXPECT_EQ(find("pesce"), 1);   // a single match stays
    EXPECT_EQ(find("nessuno"), 1); // no match: the selection stays, nothing is said
    EXPECT_EQ(find("torta"), 0);   // the first key again starts from the top
    search->lstRecords->setCurrentRow(3);
    EXPECT_EQ(find("carne"), 3);
    EXPECT_EQ(find(""), 3); // an empty key finds nothing
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(CustomerListsTest, FindNextOnAnEmptyListSaysSo)
{
    // With no archive stored, the call-back list opens with no lines.
    auto list = std::make_unique<TfrmRicontattaFor>(*window, window.get());
    list->show();
    list->txtTrova->setText(QStringLiteral("x"));
    clickOn(list->btnTrova);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[0].text, "Ricerca non applicabile: la lista non contiene nessuna voce.");
}

// --- the reload -------------------------------------------------------------

TEST_F(CustomerListsTest, LookAlikeLinesEachLoadTheirOwnCard)
{
    // The two twins differ only in TelCel, which is not part of a line, so their lines are
    // identical. The two long names share their first 30 characters ("Nome lunghissimo di trenta
    // car") and differ only in the 32nd. Their lines are therefore equal too.
    const CardValues twin{{"Ditta", "Rossi Mario"}, {"Titolare", "Bar Sport"}, {"Note", "abituale"}};
    CardValues first = twin, second = twin;
    first.insert("TelCel", "333 111");
    second.insert("TelCel", "333 222");
    // Names equal in their first 30 characters make equal lines too.
    storeCards({first,
                {{"Ditta", "Altro"}},
                second,
                {{"Ditta", "Nome lunghissimo di trenta car A"}},
                {{"Ditta", "Nome lunghissimo di trenta car B"}}});

    // A fresh search each time, because choosing a line closes the search and empties its list.
    // Each line must reload its own record number, never the first line with the same text.
    for (qint64 wanted : {1, 3, 4, 5}) {
        auto search = openSearch();
        clickOn(search->btnCerca);
        doubleClickRow(*search, rowOf(*search, wanted));
        EXPECT_FALSE(search->isVisible());
        EXPECT_EQ(shownPosition(), QString::number(wanted));
        EXPECT_EQ(edit("txtDitta")->text(), stored(wanted, QStringLiteral("Ditta")));
    }

    // The card loaded from the first twin line is saved over its own record.
    window->loadCard(3);
    auto search = openSearch();
    clickOn(search->btnCerca);
    ASSERT_EQ(search->lines().at(rowOf(*search, 1)), search->lines().at(rowOf(*search, 3)));
    doubleClickRow(*search, rowOf(*search, 1));
    ASSERT_EQ(shownPosition(), "1");
    EXPECT_EQ(edit("txtTelCel")->text(), "333 111");
    edit("txtTelCel")->setText(QStringLiteral("333 999"));
    click("cmdSalva");
    // The save goes to record 1, the record that was reloaded, and leaves the twin at record 3 as
    // it was.
    EXPECT_EQ(stored(1, "TelCel"), "333 999");
    EXPECT_EQ(stored(3, "TelCel"), "333 222");
}

TEST_F(CustomerListsTest, ADoubleClickWithNoLineSelectedLoadsNothing)
{
    storeCards(kCustomers);
    auto search = openSearch();
    clickOn(search->btnCerca);
    // Five pixels above the viewport's bottom lies below the five short lines, so no item is under
    // the pointer.
    const QPoint below(5, search->lstRecords->viewport()->height() - 5);
    QTest::mouseClick(search->lstRecords->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(search->lstRecords->viewport(), Qt::LeftButton, {}, below);
    // The double-click still closes the search, but the register keeps its blank new card.
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(search->lstRecords->count(), 0); // closing empties the list
    EXPECT_EQ(shownPosition(), "");
    EXPECT_EQ(edit("txtDitta")->text(), "");
}

TEST_F(CustomerListsTest, TheQuotesPickerHandsTheChosenCard)
{
    QList<customers::CustomerCard> picked;
    storeCards({{{"Ditta", "Rossi Mario"},
                 {"PartitaIva", "01234567890"},
                 {"CodFisc", "RSSMRA80A01H501U"},
                 {"Recapito", "Casa"},
                 {"IndirizzoRes", "Via Roma 1"},
                 {"ComuneRes", "Milano"},
                 {"CapRes", "20100"},
                 {"ProvRes", "MI"},
                 {"Pagamento", "Bonifico"},
                 {"TelCel", "333"},
                 {"Note", "non va al preventivo"}}});
    // Built with a callback in place of a register: choosing a line hands over the whole card,
    // including Pagamento and Note, and the register's own card stays blank.
    TfrmTrovaFornitori search([&](const customers::CustomerCard &card) { picked << card; }, window.get());
    search.show();
    clickOn(search.btnCerca);
    doubleClickRow(search, 0);

    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0]["Ditta"], "Rossi Mario");
    EXPECT_EQ(picked[0]["Pagamento"], "Bonifico");
    EXPECT_EQ(picked[0]["Note"], "non va al preventivo");
    EXPECT_EQ(shownPosition(), ""); // the customer register is not touched
    EXPECT_EQ(edit("txtDitta")->text(), "");
}

TEST_F(CustomerListsTest, TheSearchLoadsIntoItsRegisterAfterAnotherRegisterCameAndWent)
{
    storeCards(kCustomers);
    // A second register is built and destroyed before the search opens. The search opened from
    // `window` must still load into `window`.
    std::make_unique<TfrmFornitori>()->ensureBuilt();
    // Runs when the search is shown modally: it searches and double-clicks record 3, Grossi Luca.
    fake.onModal([](QDialog *d) {
        auto *search = qobject_cast<TfrmTrovaFornitori *>(d);
        ASSERT_NE(search, nullptr);
        clickOn(search->btnCerca);
        doubleClickRow(*search, rowOf(*search, 3));
    });
    click("cmdTrova");
    ASSERT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(shownPosition(), "3");
    EXPECT_EQ(edit("txtDitta")->text(), "Grossi Luca");
}

// --- the call-back list -----------------------------------------------------

TEST_F(CustomerListsTest, TheCallBackListShowsTheTickedCardsWithTheirOpenIssues)
{
    storeCards(kCustomers);
    // " Sì " is listed and "SI" is not, so the stored value is compared trimmed and case-sensitive
    // with "Sì".
    storeCards({{{"Ditta", "Neri"}, {"Ricontatta", " Sì "}, {"Questioni", "Preventivo"}},
                {{"Ditta", "Gialli"}, {"Ricontatta", "SI"}}});
    TfrmRicontattaFor list(*window, window.get());
    list.show();
    EXPECT_EQ(list.windowTitle(), " Riepilogo Clienti da ricontattare");
    // This list has no filters and no count label; it fills itself when shown.
    EXPECT_EQ(list.findChild<QLineEdit *>("txtDitta"), nullptr); // no filters
    EXPECT_EQ(list.findChild<QLabel *>("lblTrovate"), nullptr);
    EXPECT_EQ(listedNames(list), (QStringList{"Bianchi", "Grossi Luca", "Neri"}));
    // The last column of this list is Questioni, not Note. Bianchi has none, so its line ends in
    // the empty telephone column and two blanks, while Grossi Luca's ends in its issue.
    EXPECT_TRUE(list.lines().at(0).endsWith(QStringLiteral("Tel. ") + QString(20, QLatin1Char(' ')) + "  "));
    EXPECT_TRUE(list.lines().at(1).endsWith(QStringLiteral("  Fattura da rifare")));
    EXPECT_EQ(focused(&list), list.txtTrova);

    doubleClickRow(list, 1);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(shownPosition(), "3");
    EXPECT_EQ(edit("txtQuestioni")->text(), "Fattura da rifare");
    // Row 1 is Grossi Luca, record 3, and loading it ticks the call-back box.
    EXPECT_TRUE(window->chkRicontatta->isChecked());
}

TEST_F(CustomerListsTest, AListThatCannotBeReadWholeSaysSoOnceAndCloses)
{
    storeCards(kCustomers);
    int reads = 0;
    FaultGuard failing([&](records::FileOp op, const QString &) {
        // The first three reads succeed and every later read fails, so the list fails part way
        // through the archive.
        return records::Fault(op == records::FileOp::Read && ++reads > 3);
    });
    TfrmRicontattaFor list(*window, window.get());
    list.show();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Plain);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // The lines read before the failure are dropped rather than shown.
    EXPECT_TRUE(listedNames(list).isEmpty()) << "a list cut short is no list";
    // The list closes through the event loop, so pending events are processed before checking that
    // it is hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.isVisible());
}

// --- the list printout ------------------------------------------------------

TEST_F(CustomerListsTest, PrintingTheListPrintsItsLinesUnderItsTitle)
{
    // Collects print requests and the documents they carry, in place of a real printer.
    FakePrinting printing;
    storeCards(kCustomers);
    auto search = openSearch();
    clickOn(search->btnCerca);
    clickOn(search->btnStampa);
    ASSERT_EQ(printing.requests.size(), 1u);
    EXPECT_EQ(printing.last().kind, FakePrinting::Kind::Print);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(doc.text("txtTitolo"), "Riepilogo Clienti abituali");
    // The body is exactly the list's lines, one per text line, in list order.
    EXPECT_EQ(doc.text("txtRiepilogo"), search->lines().join(QLatin1Char('\n')));
    EXPECT_EQ(doc.text("txtPagina"), "Stampa eseguita in data 12/12/2026");

    TfrmRicontattaFor list(*window, window.get());
    list.show();
    clickOn(list.btnStampa);
    // The call-back list prints through the same path under its own title.
    EXPECT_EQ(printing.lastDocument().text("txtTitolo"), "Riepilogo Clienti da ricontattare");
    EXPECT_EQ(printing.lastDocument().text("txtRiepilogo"), list.lines().join(QLatin1Char('\n')));
}

} // namespace
