// The table-information window the booking dialogs open.

#include "tables/TableInformation.h"
#include "records/Error.h"
#include "ui/MessageBox.h"

#include "support/VelmoraTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The UTF-8 byte order mark, with which the settings file starts and which is all a created file
// holds.
const QByteArray kBom("\xEF\xBB\xBF", 3);

// What a person sees in the window.
struct Seen {
    // The window title, the title label and the text of six of the card's fields.
    QString caption, title, nome, capienza, collocazione, cameriere, telCel, note;
    // Stays true only if every field read through look() is read-only.
    bool readOnly = true;
};

// Reads the dialog while it is shown, finding the title label and each field by object name. Each
// field read also folds that field's read-only state into readOnly.
Seen look(QDialog *d)
{
    Seen s;
    s.caption = d->windowTitle();
    s.title = d->findChild<QLabel *>(QStringLiteral("titTitolo"))->text();
    const auto text = [&](const char *name) {
        QLineEdit *e = d->findChild<QLineEdit *>(QLatin1String(name));
        s.readOnly = s.readOnly && e->isReadOnly();
        return e->text();
    };
    s.nome = text("txtNome");
    s.capienza = text("txtCapienza");
    s.collocazione = text("txtCollocazione");
    s.cameriere = text("txtCameriere");
    s.telCel = text("txtTelCel");
    s.note = text("txtNote");
    return s;
}

// Three cards: table 7 with most keys, table 12 with name and capacity, and table 100 with a name
// only.
const QByteArray kCards =
    kBom
    + QByteArray("[Descrizione Tavolo 7]\nNome=Sette\nCapienza=6\nCollocazione=Veranda\nUtilizzo=u\nDifetti=d\n"
                 "Cameriere=Bianchi Anna\nCasa=06 111\nCellulare=333 222\nNote=Vicino alla finestra\n\n"
                 "[Descrizione Tavolo 12]\nNome=Dodici\nCapienza=4\n\n"
                 "[Descrizione Tavolo 100]\nNome=Cento\n\n");

// The text handed to the window, the title it must show, and the name field it must show.
struct Case {
    const char *text;
    const char *title;
    const char *nome;
};

class TableInformationTest : public VelmoraTest, public ::testing::WithParamInterface<Case> {};

// Blanks around the number are trimmed, and only a plain decimal from 1 to 100 picks a card. A
// table without a card, such as 55, still gets its number in the title but empty fields. Texts
// such as "07", "+7", "0", "101" or an empty text give the bare title and no name, with no message
// either way.
TEST_P(TableInformationTest, TheTrimmedDecimalTextOfATableShowsItsCard)
{
    writeFile(QStringLiteral("Velmora.ini"), kCards);
    Seen seen;
    // The window is modal: the fake calls this hook while it is up, so it is read before it
    // closes.
    fake.onModal([&](QDialog *d) { seen = look(d); });
    QWidget owner;
    ShowTableInformation(&owner, QString::fromLatin1(GetParam().text));
    // The window opens as the only modal, named by its class.
    ASSERT_EQ(fake.modalsShown, std::vector<QString>{QStringLiteral("TfrmInfoTavoloPranzo")});
    EXPECT_EQ(seen.caption, QStringLiteral(" Informazioni Tavolo"));
    EXPECT_EQ(seen.title, QString::fromLatin1(GetParam().title));
    EXPECT_EQ(seen.nome, QString::fromLatin1(GetParam().nome));
    EXPECT_TRUE(seen.readOnly);
    EXPECT_TRUE(fake.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Numbers, TableInformationTest,
                         ::testing::Values(Case{"12", "INFORMAZIONI TAVOLO 12", "Dodici"},
                                           Case{" 12 ", "INFORMAZIONI TAVOLO 12", "Dodici"},
                                           Case{"100", "INFORMAZIONI TAVOLO 100", "Cento"},
                                           Case{"55", "INFORMAZIONI TAVOLO 55", ""},
                                           Case{"07", "INFORMAZIONI TAVOLO", ""}, Case{"+7", "INFORMAZIONI TAVOLO", ""},
                                           Case{"0", "INFORMAZIONI TAVOLO", ""}, Case{"101", "INFORMAZIONI TAVOLO", ""},
                                           Case{"", "INFORMAZIONI TAVOLO", ""}));

class TableInformationWindowTest : public VelmoraTest {};

// Each of the six shown values is exactly what the file holds for table 7, not trimmed or
// reformatted.
TEST_F(TableInformationWindowTest, ShowsTheSixValuesOfTheCardAsTheFileHoldsThem)
{
    writeFile(QStringLiteral("Velmora.ini"), kCards);
    Seen seen;
    fake.onModal([&](QDialog *d) { seen = look(d); });
    ShowTableInformation(nullptr, QStringLiteral("7"));
    EXPECT_EQ(seen.title, QStringLiteral("INFORMAZIONI TAVOLO 7"));
    EXPECT_EQ(seen.nome, QStringLiteral("Sette"));
    EXPECT_EQ(seen.capienza, QStringLiteral("6"));
    EXPECT_EQ(seen.collocazione, QStringLiteral("Veranda"));
    EXPECT_EQ(seen.cameriere, QStringLiteral("Bianchi Anna"));
    EXPECT_EQ(seen.telCel, QStringLiteral("333 222"));
    EXPECT_EQ(seen.note, QStringLiteral("Vicino alla finestra"));
}

// With no settings file the fields are empty and the file is created holding only the mark.
TEST_F(TableInformationWindowTest, WithoutASettingsFileShowsEmptyFieldsAndCreatesAnEmptyFile)
{
    Seen seen;
    fake.onModal([&](QDialog *d) { seen = look(d); });
    ShowTableInformation(nullptr, QStringLiteral("7"));
    EXPECT_EQ(seen.title, QStringLiteral("INFORMAZIONI TAVOLO 7"));
    EXPECT_EQ(seen.nome + seen.capienza + seen.collocazione + seen.cameriere + seen.telCel + seen.note, QString());
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), kBom);
}

// Rewriting the file fails in a folder that is not there, but the window only read, so it shows
// with no message.
TEST_F(TableInformationWindowTest, ARewriteThatFailsSaysNothingAndTheWindowStillShows)
{
    fake.folder += QStringLiteral("sola-lettura/");
    Seen seen;
    fake.onModal([&](QDialog *d) { seen = look(d); });
    ShowTableInformation(nullptr, QStringLiteral("12"));
    EXPECT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(seen.title, QStringLiteral("INFORMAZIONI TAVOLO 12"));
    EXPECT_TRUE(fake.messages.empty()) << "the window only read: nothing was lost";
}

// With a folder in the file's place there is nothing to read: one error naming the path, and no
// window at all.
TEST_F(TableInformationWindowTest, AnUnreadableSettingsFileIsSaidNamingItAndNoWindowShows)
{
    // A folder where the file should be: no file to read.
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Velmora.ini")));
    ShowTableInformation(nullptr, QStringLiteral("12"));
    EXPECT_TRUE(fake.modalsShown.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, records::NotAFile(path(QStringLiteral("Velmora.ini"))).message());
}

TEST_F(TableInformationWindowTest, ReturnMovesRoundTheSixFieldsAndChiudiCloses)
{
    // A 300-character name checks that the field shows a long value whole.
    writeFile(QStringLiteral("Velmora.ini"), kBom + "[Descrizione Tavolo 5]\nNome=" + QByteArray(300, 'n') + "\n\n");
    QStringList order;
    bool closed = false;
    QString nome;
    fake.onModal([&](QDialog *d) {
        auto *first = d->findChild<QLineEdit *>(QStringLiteral("txtNome"));
        nome = first->text();
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("x")); // read-only: nothing changes
        // Return moves focus through the fields; where nothing has focus, the key goes to the
        // dialog itself.
        for (int i = 0; i < 6; ++i) {
            QWidget *f = d->focusWidget();
            order << (f ? f->objectName() : QString());
            QTest::keyClick(f ? f : d, Qt::Key_Return);
        }
        order << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnChiudi")), Qt::LeftButton);
        // Read inside the hook, after the Chiudi click, while the dialog is still in its modal
        // call.
        closed = !d->isVisible();
    });
    ShowTableInformation(nullptr, QStringLiteral("5"));
    EXPECT_EQ(nome, QString(300, QLatin1Char('n'))); // a long value is held whole
    // Return takes Collocazione before Capienza, and after the sixth field wraps back to the name.
    EXPECT_EQ(order, (QStringList{"txtNome", "txtCollocazione", "txtCapienza", "txtCameriere", "txtTelCel", "txtNote",
                                  "txtNome"}));
    EXPECT_TRUE(closed);
}

} // namespace
