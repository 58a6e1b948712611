// The staff search: its filters, loading the chosen card into the staff
// register, printing the list, and serving the table register as its waiter
// picker.

#include "report/Document.h"
#include "staff/TfrmIstruttori.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "tables/TfrmTavoli.h"
#include "ui/Widgets.h"

#include "support/CardTest.h"
#include "support/FakePrinting.h"
#include "support/ProgramTest.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

namespace {

// Double-clicks the list's line that begins with `start`, as a person does.
void chooseLine(ui::ListDialog *list, const QString &start, int occurrence = 0)
{
    // Searching from one past the last hit, once per occurrence, finds the (occurrence+1)-th
    // matching line; the pattern is escaped and followed by ".*" because QStringList::indexOf
    // needs the regular expression to match a whole line.
    int row = -1;
    for (int k = 0; k <= occurrence; ++k)
        row = list->lines().indexOf(QRegularExpression(QRegularExpression::escape(start) + ".*"), row + 1);
    // Fails the test and returns here when no such line exists.
    ASSERT_GE(row, 0) << start.toStdString();
    QListWidgetItem *item = list->lstRecords->item(row);
    // Scrolled into view first so the clicked point lies on the item.
    list->lstRecords->scrollToItem(item);
    const QPoint at = list->lstRecords->visualItemRect(item).center();
    // A click selects the line, then a double-click at the same point chooses it.
    QTest::mouseClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->lstRecords->viewport(), Qt::LeftButton, {}, at);
}

// Types the filters (by their edits' names) and starts the search.
void search(ui::ListDialog *d, const QList<std::pair<const char *, const char *>> &filters)
{
    // Filters are typed in the order given; an empty list searches with every filter blank.
    for (const auto &[name, text] : filters)
        typeInto(child<QLineEdit>(d, name), QString::fromUtf8(text));
    clickOn(d->btnCerca);
}

class TrovaIstruttoriTest : public CardTest<TfrmIstruttori> {
protected:
    void storeStaff()
    {
        // Stored in this order, so Grossi is record 3, and Bianchi is the only card with Codice
        // filled.
        storeCards({{{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Familiari", "Lunedì e martedì sera"}},
                    {{"Cognome", "Bianchi"}, {"Nome", "Rossella"}, {"Codice", "Cuoca"}},
                    {{"Cognome", "Grossi"}, {"Nome", "Luca"}, {"Familiari", "Sabato sera"}, {"Totale", "1500"}},
                    {{"Cognome", "Verdi"}, {"Nome", "Anna"}, {"Note", "Sede di CITTÀ alta"}}});
    }
};

TEST_F(TrovaIstruttoriTest, EachFilterSearchesItsOwnFieldAndEveryFilledOneMustMatch)
{
    storeStaff();
    struct {
        QList<std::pair<const char *, const char *>> filters;
        // Alphabetical by surname, not storage order: the unfiltered case lists Bianchi before
        // Rossi.
        QStringList listed; // the surnames, in list order
    } cases[] = {
        {{}, {"Bianchi", "Grossi", "Rossi", "Verdi"}},
        {{{"txtCognome", "ross"}}, {"Grossi", "Rossi"}}, // the name Rossella is not searched
        {{{"txtNome", " ROSS "}}, {"Bianchi"}},
        {{{"txtFamiliari", "sera"}, {"txtCognome", "ro"}}, {"Grossi", "Rossi"}},
        {{{"txtFamiliari", "martedì sera"}, {"txtCognome", "gro"}}, {}},
        {{{"txtNote", "città"}}, {}}, // accented letters keep their case
        {{{"txtCodice", "cuoc"}}, {"Bianchi"}},
    };
    // " ROSS " finds Rossella, so the edit's blanks are dropped and case is ignored; two filled
    // filters list only cards matching both, so "martedì sera" with "gro" finds none.
    for (const auto &c : cases) {
        QStringList listed;
        QString count;
        fake.onModal([&](QDialog *d) {
            auto *s = qobject_cast<TfrmTrovaIstruttori *>(d);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->windowTitle(), " Trova personale interno in archivio");
            search(s, c.filters);
            // A line begins with the surname, so its first blank-separated word is the surname.
            for (const QString &line : s->lines())
                listed << line.section(QLatin1Char(' '), 0, 0);
            count = s->lblTrovate->text();
        });
        click("cmdTrova");
        EXPECT_EQ(listed, c.listed) << (c.filters.isEmpty() ? "" : c.filters.first().second);
        // The count wording stays plural for any number: one card gives "contiene 1 schede".
        EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(c.listed.size()));
    }
}

TEST_F(TrovaIstruttoriTest, TheChosenCardIsLoadedWholeWithItsNumber)
{
    storeStaff();
    // A staff register is built and destroyed before the search; the chosen card must still appear
    // in the fixture's window.
    std::make_unique<TfrmIstruttori>()->ensureBuilt(); // another staff register came and went
    fake.onModal([](QDialog *d) {
        auto *s = qobject_cast<ui::ListDialog *>(d);
        search(s, {{"txtFamiliari", "sabato"}});
        chooseLine(s, QStringLiteral("Grossi Luca"));
    });
    click("cmdTrova");
    // The position shows the record's place in the archive, 3 for Grossi.
    EXPECT_EQ(shownPosition(), "3");
    EXPECT_EQ(edit("txtCognome")->text(), "Grossi");
    EXPECT_EQ(edit("txtFamiliari")->text(), "Sabato sera");
    EXPECT_EQ(edit("txtTotale")->text(), "1500"); // as stored
}

TEST_F(TrovaIstruttoriTest, TheListPrintsUnderItsTitle)
{
    storeStaff();
    FakePrinting printing;
    fake.onModal([](QDialog *d) {
        auto *s = qobject_cast<ui::ListDialog *>(d);
        // "ross" lists Grossi and Rossi, two lines.
        search(s, {{"txtCognome", "ross"}});
        clickOn(s->btnStampa);
    });
    click("cmdTrova");
    ASSERT_EQ(printing.requests.size(), 1u);
    const report::Document &doc = printing.lastDocument();
    EXPECT_EQ(doc.text(QStringLiteral("txtTitolo")), "Riepilogo personale interno in archivio");
    // Lines are joined by newlines with none at the end, so two lines hold one.
    EXPECT_EQ(doc.text(QStringLiteral("txtRiepilogo")).count(QLatin1Char('\n')), 1); // two lines
}

// --- the waiter picker of the table register -------------------------------------

class WaiterPicker : public ProgramTest {};

TEST_F(WaiterPicker, TheChosenPersonFillsTheSixWaiterFieldsAndNothingIsWritten)
{
    // Two people whose lines look alike: the line chosen is the person chosen.
    auto record = [&](const QString &telCasa, const QString &telCel) {
        // Raw records are built by field name and written as the archive file, bypassing the staff
        // window.
        staff::StaffCard v;
        v["Cognome"] = QStringLiteral("Della Valle Bartolomei Fontanarosa");
        v["Nome"] = QStringLiteral("Massimiliano");
        v["TelCasa"] = telCasa;
        v["TelCel"] = telCel;
        v["Familiari"] = QStringLiteral("Sera");
        v["Prodotti"] = QStringLiteral("Divisa, badge");
        return v.write();
    };
    // The two differ only in phone numbers, which the list line does not show, so their lines are
    // identical.
    writeFile(QStringLiteral("Dipendenti.pro"),
              record(QStringLiteral("02 111"), QString(50, QLatin1Char('3'))) + record(QStringLiteral("02 222"), {}));

    frmTavoli->show();
    // Table fields are set beforehand to see which ones the pick changes.
    frmTavoli->txtNome->setText(QStringLiteral("Veranda"));
    frmTavoli->txtRecapito->setText(QStringLiteral("vecchio"));
    fake.onModal([](QDialog *d) {
        auto *s = qobject_cast<TfrmTrovaIstruttori *>(d);
        ASSERT_NE(s, nullptr);
        search(s, {});
        ASSERT_EQ(s->lines().size(), 2);
        ASSERT_EQ(s->lines()[0], s->lines()[1]);
        // recordAt maps a list line to its record number; the line chosen is record 1's, wherever
        // the sort placed it.
        const int first = s->recordAt(0) == 1 ? 0 : 1;
        chooseLine(s, QStringLiteral("Della Valle"), first);
    });
    clickOn(frmTavoli->impCameriere);

    // The search is the only dialog: no confirmation follows the pick.
    ASSERT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(frmTavoli->txtCameriere->text(), "Della Valle Bartolomei Fontanarosa Massimiliano"); // past 50
    EXPECT_EQ(frmTavoli->txtTelCasa->text(), "02 111");
    // Fifty digits are passed on uncut.
    EXPECT_EQ(frmTavoli->txtTelCel->text(), QString(50, QLatin1Char('3')));
    EXPECT_EQ(frmTavoli->txtGiorni->text(), "Sera");
    EXPECT_EQ(frmTavoli->txtRecapito->text(), ""); // an empty value empties the field
    EXPECT_EQ(frmTavoli->txtEquipaggiamento->text(), "Divisa, badge");
    // Fields outside the six waiter values keep their text.
    EXPECT_EQ(frmTavoli->txtNome->text(), "Veranda");
    EXPECT_EQ(frmTavoli->titTavolo->text(), "SCHEDA TAVOLO");
    // The pick creates no ini file in the program's folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Velmora.ini"))));
}

} // namespace
