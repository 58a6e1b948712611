// The settings file behind the quote editor when its rewrite fails (a full
// disk, a folder where files can be written but not created, a lock held by
// another workstation): a use that only read has lost nothing and goes on
// silently with what it read; a save whose own write fails says so.

#include "quotes/TfrmNumerazione.h"
#include "quotes/TfrmPrescrizioni.h"
#include "records/IniFile.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/FaultGuard.h"
#include "support/LockHeld.h"

#include <QCheckBox>
#include <QPushButton>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QByteArray kSettings = "\xEF\xBB\xBF[Numerazione Preventivi]\nInizio=100\nIndicazione Anno Solare=S\xC3\xAC\n\n"
                             "[Intestazione Ristorante]\nDenominazione=Da Mario\n\n";

// One way the rewrite of "Velmora.ini" fails, for the life of the object.
struct RewriteFault {
    const char *name;
    std::function<std::shared_ptr<void>(const QString &iniPath)> make;
};

void PrintTo(const RewriteFault &fault, std::ostream *os) { *os << fault.name; }

std::shared_ptr<void> injected(records::FileOp op, int error)
{
    return std::make_shared<FaultGuard>(op, QStringLiteral("Velmora.ini"), error);
}

const RewriteFault kFaults[] = {
    {"FullDisk", [](const QString &) { return injected(records::FileOp::Write, ENOSPC); }},
    {"NoFileCanBeCreated", [](const QString &) { return injected(records::FileOp::Commit, EACCES); }},
    {"InUseElsewhere", [](const QString &ini) { return std::make_shared<LockHeld>(ini, 200ms); }},
};

class SettingsRewriteTest : public CardTest<TfrmPrescrizioni>, public ::testing::WithParamInterface<RewriteFault> {
protected:
    void SetUp() override
    {
        writeFile(QStringLiteral("Velmora.ini"), kSettings);
        CardTest::SetUp();
        window->setArchive(path(QStringLiteral("2026.mnu"))); // as the year chooser does
        fake.messages.clear();
    }
    std::shared_ptr<void> fail() const { return GetParam().make(path(QStringLiteral("Velmora.ini"))); }
    QString shown(const char *name) { return window->text(QString::fromLatin1(name)); }
};

TEST_P(SettingsRewriteTest, NewStillOffersItsNumberAndTheHeadingIsShown)
{
    storeNumbered(7, QStringLiteral("Cliente"));
    window->close(); // stores the heading
    const QByteArray before = readFile(QStringLiteral("Velmora.ini"));
    {
        const auto fault = fail();
        window->show();
        click("cmdNuovo");
    }
    EXPECT_EQ(window->headingEdits[0]->text(), QStringLiteral("Da Mario"));
    EXPECT_EQ(shown("txtNumFatt"), QStringLiteral("107/2026"));
    EXPECT_EQ(shown("txtData"), QStringLiteral("12/12/2026"));
    EXPECT_TRUE(fake.messages.empty()) << fake.lastMessage().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), before);
}

TEST_P(SettingsRewriteTest, TheNumberingDialogShowsTheValuesAndOnlyItsOwnSaveReports)
{
    QString start;
    bool ticked = false, openAfterApply = false;
    fake.onModal([&](QDialog *d) {
        auto *n = qobject_cast<TfrmNumerazione *>(d);
        ASSERT_NE(n, nullptr);
        start = n->txtInizio->text();
        ticked = n->chkTipo->isChecked();
        n->txtInizio->setText(QStringLiteral("200"));
        n->btnApplica->click();
        openAfterApply = n->isVisible();
        n->btnAnnulla->click();
    });
    {
        const auto fault = fail();
        click("cmdNumerazione");
    }
    EXPECT_EQ(start, QStringLiteral("100"));
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(openAfterApply) << "the dialog stays open for another try";
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, QString::fromLatin1(GetParam().name) == QLatin1String("InUseElsewhere")
                                         ? ui::kArchiveBusy
                                         : ui::kArchiveError);
    EXPECT_EQ(readFile(QStringLiteral("Velmora.ini")), kSettings);
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsRewriteTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<RewriteFault> &p) { return std::string(p.param.name); });

} // namespace
