// The card workspace's hooks that the customer register leaves unused and
// the other registers need: an archive named by the register, a Return chain
// that ends on a button, a heading kept by a new card, presets, a read-only
// field, and a record without attachments.

#include "ui/CardWorkspace.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include "support/CardTest.h"

#include <QPushButton>

namespace {

inline constexpr records::RecordLayout<4> kMiniLayout{
    {{{"Intestazione", 30}, {"Nome", 20}, {"Prov", 2}, {"Totale", 10}}}};
using F = records::FieldOf<kMiniLayout>;

ui::CardShape miniShape()
{
    ui::CardShape s;
    s.name = QStringLiteral("frmMini");
    s.caption = QStringLiteral(" Prova");
    s.record = kMiniLayout;
    s.fields = {
        {.control = "txtIntestazione",
         .label = "Intestazione:",
         .field = F("Intestazione").index,
         .x = 20,
         .y = 30,
         .width = 300,
         .keepOnClear = true},
        {.control = "txtNome", .label = "Nome:", .field = F("Nome").index, .x = 20, .y = 80, .width = 300},
        {.control = "txtProv",
         .label = "Prov.",
         .field = F("Prov").index,
         .rule = ui::FieldRule::Upper,
         .x = 20,
         .y = 130,
         .width = 60,
         .kind = ui::FieldKind::Province},
        {.control = "txtTotale",
         .label = "Totale:",
         .field = F("Totale").index,
         .x = 20,
         .y = 180,
         .width = 120,
         .kind = ui::FieldKind::ReadOnly,
         .align = Qt::AlignRight},
    };
    s.buttons = {{"cmdSalva", "Salva", "Salva.", 600, 20, 100, 30},
                 {"cmdNuovo", "Nuovo", "Nuovo.", 600, 60, 100, 30},
                 {"btnCalcola", "<<  CALCOLA", "Calcola.", 400, 180, 120, 26}};
    s.firstFocus = QStringLiteral("txtNome");
    s.returnEnd = QStringLiteral("btnCalcola");
    s.statusArea = QRect(8, 640, 500, 30);
    s.positionArea = QRect(600, 640, 100, 30);
    return s;
}

class MiniCard : public ui::CardWorkspace {
public:
    MiniCard() : ui::CardWorkspace(miniShape(), nullptr) {}
    int calculated = 0;
    QStringList left; // "name=text" of each field left, as the register saw it

    QString archivePath() const override { return ui::programFolder() + QStringLiteral("2026.mnu"); }

protected:
    void buildExtra(ui::Panel *) override
    {
        onClick(QStringLiteral("btnCalcola"), [this] { ++calculated; });
    }
    void cardCleared() override { setText(QStringLiteral("txtTotale"), QStringLiteral("0,00")); }
    void fieldLeft(const QString &control) override { left << control + QLatin1Char('=') + text(control); }
};

class CardWorkspaceTest : public CardTest<MiniCard> {};

TEST_F(CardWorkspaceTest, ReturnEndsOnTheButtonAndANewCardKeepsItsHeading)
{
    window->setText("txtIntestazione", QStringLiteral("Trattoria da Mario"));
    window->control("txtIntestazione")->setFocus();
    window->left.clear();
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        pressReturn(focused(window.get()));
        walked << focused(window.get())->objectName();
    }
    EXPECT_EQ(walked, (QStringList{"txtNome", "txtProv", "txtTotale", "btnCalcola"}));
    EXPECT_EQ(window->left,
              (QStringList{"txtIntestazione=Trattoria da Mario", "txtNome=", "txtProv=", "txtTotale=0,00"}));
    pressReturn(focused(window.get())); // the chain's end is a button: Return presses it
    EXPECT_EQ(window->calculated, 1);
    EXPECT_EQ(focused(window.get())->objectName(), "btnCalcola");

    typeInto(edit("txtTotale"), QStringLiteral("9")); // read-only: nothing is typed
    EXPECT_EQ(edit("txtTotale")->text(), "0,00");
    EXPECT_EQ(edit("txtTotale")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    window->setText("txtNome", QStringLiteral("Rossi"));
    click("cmdNuovo");
    EXPECT_EQ(edit("txtIntestazione")->text(), "Trattoria da Mario");
    EXPECT_EQ(edit("txtNome")->text(), "");
    EXPECT_EQ(focused(window.get())->objectName(), "txtNome");
}

TEST_F(CardWorkspaceTest, TheRegistersOwnArchiveAndARecordWithoutAttachments)
{
    window->setText("txtIntestazione", QStringLiteral("Trattoria"));
    window->setText("txtNome", QStringLiteral("Rossi"));
    window->setText("txtProv", QStringLiteral("zz"));        // set by the program: kept as it is
    window->receiveAttachments({{{"/srv/a", "a"}, {}, {}}}); // nowhere to store them: left out
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kInserted);
    EXPECT_EQ(archiveBytes().size(), 4 + 30 + 20 + 2 + 10);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("2026.mnu"))));
    EXPECT_EQ(stored(1, "Totale"), "0,00");
    EXPECT_EQ(stored(1, "Prov"), "zz");

    window->clearCard();
    window->loadCard(1);
    EXPECT_EQ(edit("txtNome")->text(), "Rossi");
    EXPECT_EQ(window->text("txtProv"), "zz");
    EXPECT_EQ(shownPosition(), "1");
}

} // namespace

TEST_F(CardWorkspaceTest, ACardWhoseArchiveWasEmptiedElsewhereStillAsksBeforeReplacingItsRecord)
{
    storeCards({{{"Nome", "Rossi"}}, {{"Nome", "Bianchi"}}});
    window->loadCard(2);
    QFile(archivePath()).resize(0); // another workstation replaced the archive
    window->cmdPrimoClick();
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kEmptyArchive);
    EXPECT_EQ(shownPosition(), "2");

    // The archive fills again with other cards; this card's save does not erase them unasked.
    storeCards({{{"Nome", "Verdi"}}, {{"Nome", "Neri"}}});
    window->setText("txtNome", QStringLiteral("Bianchi Anna"));
    fake.answers = {ui::Answer::No};
    click("cmdSalva");
    EXPECT_EQ(fake.lastMessage(), ui::CardWorkspace::kChangedElsewhere);
    EXPECT_EQ(stored(2, "Nome"), "Neri");
}
