// Two-sided printing as the user or the printer set it, from end to end: the
// print dialog, asking a real private scheduler, starts from the user's saved
// choice (lpoptions), else from the queue's own default, and the job the
// scheduler receives carries what the dialog showed.

#include "report/PrinterDialog.h"
#include "report/Report.h"

#include "support/PrintAnswer.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace report;

namespace {

class SavedSidesTest : public PrivatePrintSystem<> {
protected:
    void SetUp() override
    {
        PrivatePrintSystem::SetUp();
        if (!ready())
            return;
        QString whyNot;
        if (!cups->addConvertingQueue(&whyNot))
            GTEST_SKIP() << whyNot.toStdString();
    }
    void TearDown() override
    {
        if (cups)
            cups->run(QStringLiteral("lpadmin"),
                      {QStringLiteral("-x"), QString::fromLatin1(PrivateCups::kConvertingQueue)});
        PrivatePrintSystem::TearDown();
    }
    // The user's saved settings, in the HOME the fixture gives each test.
    static void save(const QByteArray &lpoptions)
    {
        const QString folder = QDir::homePath() + QStringLiteral("/.cups");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/lpoptions"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(lpoptions), lpoptions.size());
    }
};

TEST_F(SavedSidesTest, TheDialogStartsFromTheSavedChoiceElseTheQueuesDefaultAndTheJobCarriesIt)
{
    const QString queue = QString::fromLatin1(PrivateCups::kConvertingQueue);
    struct Case {
        const char *what;
        QByteArray lpoptions;     // what the user saved
        QString queueDefault;     // the queue's sides-default, or none
        const char *radioShown;   // the dialog's choice once the printer's details came
        QByteArray sidesReceived; // what the scheduler got with the job
    };
    const Case cases[] = {
        {"saved short edge", "Dest ProvaPdf sides=two-sided-short-edge\n", {}, "duplexShort", "two-sided-short-edge"},
        {"the queue's long edge", {}, QStringLiteral("two-sided-long-edge"), "duplexLong", "two-sided-long-edge"},
        {"saved one side over the queue's two", "Dest ProvaPdf sides=one-sided\n",
         QStringLiteral("two-sided-long-edge"), "noDuplex", "one-sided"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        save(c.lpoptions);
        ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"),
                              {QStringLiteral("-p"), queue, QStringLiteral("-o"),
                               QStringLiteral("sides-default=")
                                   + (c.queueDefault.isEmpty() ? QStringLiteral("one-sided") : c.queueDefault)}));
        const std::vector<int> before = cups->jobs();
        bool shown = false;
        fake.onModal([&](QDialog *dialog) {
            waitForPrinters(dialog);
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->findText(queue));
            auto *radio = dialog->findChild<QAbstractButton *>(QLatin1String(c.radioShown));
            ASSERT_NE(radio, nullptr);
            // Once the printer's details came, it offers both sides and shows the start.
            shown = QTest::qWaitFor([&] { return radio->isEnabled() && radio->isChecked(); }, 10000);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo"), {QStringLiteral("Cliente 001")})));
        EXPECT_TRUE(shown) << "the dialog did not show " << c.radioShown;
        const std::vector<int> after = cups->jobs();
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(cups->jobAttribute(after.back(), "sides"), c.sidesReceived);
    }
}

} // namespace
