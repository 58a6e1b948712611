// Printing through a real print system: a private CUPS scheduler of the test's
// own receives the jobs of the real print path, driven through Qt's print
// dialog as a person would; the spool keeps each job's document as sent, read
// back with poppler. A job the print system does not take is reported in
// Italian and leaves no job behind.

#include "report/Report.h"

#include "support/PdfTools.h"
#include "support/PrintAnswer.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace report;

namespace {

QStringList customers(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(32)
                     + QStringLiteral("Tel. 0331");
    return lines;
}

class PrintSystemTest : public VelmoraTest {
protected:
    static void SetUpTestSuite() { cups = std::make_unique<PrivateCups>(); }
    static void TearDownTestSuite() { cups.reset(); }
    void SetUp() override
    {
        if (!cups->running())
            GTEST_SKIP() << "no private print system: " << cups->why().toStdString();
        if (!havePdfTools())
            GTEST_SKIP() << "pdftotext, pdfinfo and pdfimages (poppler-utils) are not installed";
        ASSERT_TRUE(cups->resetQueue());
        before = cups->jobFiles();
    }
    // The documents received since the test began.
    QStringList newJobs() const
    {
        QStringList jobs = cups->jobFiles();
        for (const QString &old : before)
            jobs.removeAll(old);
        return jobs;
    }
    // Prints `document` through the print dialog, answered with `answer`.
    bool printOn(const Document &document, const PrintAnswer &answer)
    {
        fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, answer); });
        return print(document);
    }

    static inline std::unique_ptr<PrivateCups> cups;
    QStringList before;
    const PrintAnswer prova{.printer = QString::fromLatin1(PrivateCups::kQueue)};
};

TEST_F(PrintSystemTest, AListArrivesAsOneJobOfTextWithEveryPage)
{
    ASSERT_TRUE(printOn(listReport(QStringLiteral("Riepilogo Clienti abituali"), customers(60)), prova));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the wait is over

    const QStringList jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfPages(jobs[0]), 2);
    const QStringList pages = pdfText(jobs[0]).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Riepilogo Clienti abituali")));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Cliente 001 +Tel\\. 0331"))));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente 060")));
    EXPECT_FALSE(pdfPictureTypes(jobs[0]).contains(QStringLiteral("smask")));
    EXPECT_TRUE(pdfInfo(jobs[0]).contains(QRegularExpression(QStringLiteral("Author: +Velmora 2.0\n"))));
}

TEST_F(PrintSystemTest, OnlyThePagesOfTheChosenRangeArriveInTheChosenOrder)
{
    const Document list = listReport(QStringLiteral("Riepilogo"), customers(150)); // three pages
    PrintAnswer secondOnly = prova;
    secondOnly.from = secondOnly.to = 2;
    ASSERT_TRUE(printOn(list, secondOnly));
    PrintAnswer lastTwoReversed = prova;
    lastTwoReversed.from = 2;
    lastTwoReversed.to = 3;
    lastTwoReversed.reverse = true;
    ASSERT_TRUE(printOn(list, lastTwoReversed));
    EXPECT_TRUE(fake.messages.empty());

    const QStringList jobs = newJobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(pdfPages(jobs[0]), 1);
    const QString second = pdfText(jobs[0]);
    EXPECT_TRUE(second.contains(QStringLiteral("Cliente 054")));
    EXPECT_FALSE(second.contains(QStringLiteral("Cliente 053")));
    EXPECT_FALSE(second.contains(QStringLiteral("Cliente 110")));

    const QStringList pages = pdfText(jobs[1]).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Cliente 150")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente 054")));
}

// What the print system answers when it does not take the job: the queue
// refuses jobs, the queue was removed after it was chosen, the scheduler
// cannot be reached. Each is set up while the dialog is open.
struct Refusal {
    const char *what;
    std::function<void(PrivateCups &)> cause;
    std::function<void(PrivateCups &)> repair;
};

TEST_F(PrintSystemTest, AJobThePrintSystemDoesNotTakeIsReportedInItalianAndLeavesNoJob)
{
    const QString queue = QString::fromLatin1(PrivateCups::kQueue);
    const std::vector<Refusal> refusals{
        {"refusing", [&](PrivateCups &c) { c.run(QStringLiteral("cupsreject"), {queue}); }, [](PrivateCups &) {}},
        {"removed",
         [&](PrivateCups &c) {
             c.run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
         },
         [](PrivateCups &) {}},
        {"unreachable",
         [](PrivateCups &c) { PrivateCups::useServer((c.socket() + QStringLiteral(".spento")).toLocal8Bit()); },
         [](PrivateCups &c) { PrivateCups::useServer(c.socket().toLocal8Bit()); }},
    };
    for (const Refusal &refusal : refusals) {
        fake.messages.clear();
        ASSERT_TRUE(cups->resetQueue()) << refusal.what;
        fake.onModal([&](QDialog *dialog) {
            refusal.cause(*cups);
            answerPrintDialog(dialog, prova);
        });
        EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(3)))) << refusal.what;
        refusal.repair(*cups);
        ASSERT_EQ(fake.messages.size(), 1u) << refusal.what;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
        EXPECT_EQ(fake.messages[0].text, kPrintError);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << refusal.what;
    }
    EXPECT_TRUE(newJobs().isEmpty());
    QString queued;
    cups->run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &queued);
    EXPECT_TRUE(queued.trimmed().isEmpty()) << queued.toStdString();
}

TEST_F(PrintSystemTest, ThePreviewPrintsThroughTheSamePathAndReportsARefusalTheSameWay)
{
    const QString queue = QString::fromLatin1(PrivateCups::kQueue);
    bool stillOpen = false;
    fake.onModal([&](QDialog *preview) {
        auto *print = preview->findChild<QAction *>(QStringLiteral("actStampa"));
        ASSERT_NE(print, nullptr);
        // Refused: told, and the preview stays for another try.
        cups->run(QStringLiteral("cupsreject"), {queue});
        fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, prova); });
        print->trigger();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, kPrintError);
        stillOpen = preview->isVisible();
        // Taken: the preview has done its part and closes.
        ASSERT_TRUE(cups->resetQueue());
        fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, prova); });
        print->trigger();
        EXPECT_FALSE(preview->isVisible());
    });
    EXPECT_TRUE(preview(listReport(QStringLiteral("Riepilogo Clienti abituali"), customers(60))));
    EXPECT_TRUE(stillOpen);
    const std::vector<QString> shown{QStringLiteral("QPrintPreviewDialog"), QStringLiteral("QPrintDialog"),
                                     QStringLiteral("QPrintDialog")};
    EXPECT_EQ(fake.modalsShown, shown);
    const QStringList jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfPages(jobs[0]), 2);
    EXPECT_TRUE(pdfText(jobs[0]).contains(QStringLiteral("Riepilogo Clienti abituali")));
}

} // namespace
