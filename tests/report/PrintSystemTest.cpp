// Printing through a real print system: a private CUPS scheduler of the test's
// own receives the jobs of the real print path, driven through the program's
// print dialog as a person would. The spool keeps each job's document as
// sent, and a queue that converts as a printer's does shows what comes out;
// both are read back with poppler, and the documents as sent with a strict
// reader too. Without a queue to print on, or a scheduler, the dialog says so
// and a PDF file stays possible; a job the print system does not take is
// reported in Italian and leaves no job behind.

#include "report/PrintChoice.h"
#include "report/PrinterDialog.h"
#include "report/Report.h"

#include "support/CustomerList.h"
#include "support/FaultGuard.h"
#include "support/PdfTools.h"
#include "support/PrintAnswer.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace report;

namespace {

// Every test here prints on the fixture's private scheduler; the fixture remembers which spool
// files existed at the start, so a test sees only the jobs it made itself.
class PrintSystemTest : public PrivatePrintSystem<> {
protected:
    void SetUp() override
    {
        PrivatePrintSystem::SetUp();
        // Returns early when the base setup is not ready, so no tool check and no spool read is
        // tried without a scheduler.
        if (!ready())
            return;
        // Every check below reads jobs back with poppler or qpdf, so without them the results
        // could not be judged at all.
        if (!havePdfTools() || !haveQpdf())
            GTEST_SKIP() << "pdftotext, pdfinfo and pdfimages (poppler-utils) or qpdf are not installed";
        // The spool snapshot that newJobs subtracts; it must be taken after the base setup, once
        // the scheduler exists.
        before = cups->jobFiles();
    }
    // The documents received since the test began.
    QStringList newJobs() const
    {
        // Removing each name seen at setup leaves only the new files, still in the order jobFiles
        // gives them; lastPrinted takes the last of these as the latest job.
        QStringList jobs = cups->jobFiles();
        for (const QString &old : before)
            jobs.removeAll(old);
        return jobs;
    }
    // Prints `document` through the print dialog, answered with `answer`.
    bool printOn(const Document &document, const PrintAnswer &answer)
    {
        // The handler is installed before print so that it is waiting when the print dialog opens
        // modally. It captures `answer` by reference, and `answer` stays alive for the whole call.
        fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, answer); });
        return print(document);
    }

    // What the queue made of the last job: on the raw queue the document as
    // sent, on the converting one what it printed.
    QString lastPrinted(const char *queue) const
    {
        // On the converting queue the output exists only once the scheduler has run the job
        // through its filters, so the jobs are awaited before the printed file is read.
        if (qstrcmp(queue, PrivateCups::kConvertingQueue) == 0) {
            EXPECT_TRUE(cups->waitForJobs());
            return cups->printedFile();
        }
        const QStringList jobs = newJobs();
        // With no new job this is an empty path, and the page check on it then fails instead of
        // reading an older job.
        return jobs.isEmpty() ? QString() : jobs.last();
    }

    // Spool file names present when the test began.
    QStringList before;
    // The plain answer: the raw queue "Prova", with every other field at its default.
    const PrintAnswer prova{.printer = QString::fromLatin1(PrivateCups::kQueue)};
};

// A choice in the print dialog and the pages, by number, that come out.
struct Choice {
    const char *what;
    // Points at one of PrivateCups's two queue names, so it can be compared by pointer.
    const char *queue;
    int customers; // 200 make four pages, 150 three
    PrintAnswer answer;
    // The pages that come out, in order. In the two-sided case, three pages on two sides fill two
    // sheets, and the 0 stands for the fourth, empty side; this is why the second copy starts on a
    // sheet of its own.
    std::vector<int> pages;
};

TEST_F(PrintSystemTest, ThePagesChosenComeOutInTheChosenOrderOnEveryQueue)
{
    QString whyNot;
    // The converting queue may fail to set up, and `whyNot` then says why. Its cases are skipped,
    // the raw ones still run, and the test ends as skipped.
    const bool converting = cups->addConvertingQueue(&whyNot);
    const char *raw = PrivateCups::kQueue;
    const char *pdf = PrivateCups::kConvertingQueue;
    const PageSet odd = PageSet::Odd, even = PageSet::Even;
    // Worked cases with 200 customers, four pages: odd pages of 2–4 leave only 3; even pages, two
    // copies uncollated, repeat each page in turn, giving 2,2,4,4; the list "4-2" still comes out
    // as 2,3,4.
    const std::vector<Choice> choices{
        {"odd pages", raw, 200, {.pageSet = odd}, {1, 3}},
        {"odd pages in reverse", raw, 200, {.reverse = true, .pageSet = odd}, {3, 1}},
        {"even pages in reverse", raw, 200, {.reverse = true, .pageSet = even}, {4, 2}},
        {"odd pages of a range from an even page", raw, 200, {.from = 2, .to = 4, .pageSet = odd}, {3}},
        {"even pages of a range in reverse", raw, 200, {.from = 2, .to = 4, .reverse = true, .pageSet = even}, {4, 2}},
        {"even pages, two copies uncollated", raw, 200, {.copies = 2, .collate = false, .pageSet = even}, {2, 2, 4, 4}},
        {"odd pages in reverse, converted", pdf, 200, {.reverse = true, .pageSet = odd}, {3, 1}},
        {"even pages in reverse, converted", pdf, 200, {.reverse = true, .pageSet = even}, {4, 2}},
        {"two copies of a range, converted", pdf, 200, {.from = 1, .to = 2, .copies = 2}, {1, 2, 1, 2}},
        {"a page listed", raw, 200, {.pageList = QStringLiteral("3")}, {3}},
        {"a range written from its last page", raw, 200, {.pageList = QStringLiteral("4-2")}, {2, 3, 4}},
        {"odd pages of a list from an even page", raw, 200, {.pageList = QStringLiteral("2-4"), .pageSet = odd}, {3}},
        {"even pages of a list in reverse",
         raw,
         200,
         {.pageList = QStringLiteral(" 1-2 , 4"), .reverse = true, .pageSet = even},
         {4, 2}},
        {"a list in two copies, converted", pdf, 200, {.pageList = QStringLiteral("4,1"), .copies = 2}, {1, 4, 1, 4}},
        {"two copies on both sides: each copy starts a sheet",
         pdf,
         150,
         {.copies = 2, .twoSided = true},
         {1, 2, 3, 0, 1, 2, 3}},
    };
    for (const Choice &c : choices) {
        // The converted cases need the converting queue.
        if (qstrcmp(c.queue, pdf) == 0 && !converting)
            continue;
        // A copy of the case's answer, so the queue can be set on it without touching the shared
        // table.
        PrintAnswer answer = c.answer;
        answer.printer = QString::fromLatin1(c.queue);
        // Removed before each job, so that a converted case cannot read the output of the case
        // before it.
        QFile::remove(cups->printedFile());
        ASSERT_TRUE(printOn(listReport(QStringLiteral("Riepilogo"), customers(c.customers)), answer)) << c.what;
        EXPECT_EQ(listPages(lastPrinted(c.queue)), c.pages) << c.what;
        // Comparing pointers is enough here, since each case's queue is one of the two pointers
        // above.
        if (c.queue == raw) { // the document as the program sent it
            // Only on the raw queue is the spool file the document exactly as the program sent it,
            // so only there is the strict reader used.
            EXPECT_EQ(strictPdfFaults(lastPrinted(raw)).toStdString(), "") << c.what;
        }
    }
    // No case above may have raised a message box.
    EXPECT_TRUE(fake.messages.empty());

    // A single page has no even one: told, and nothing is sent.
    const qsizetype jobs = newJobs().size();
    PrintAnswer evenOnly = prova;
    evenOnly.pageSet = even;
    // Three customers make a single page, so "even pages" chooses nothing: print returns false
    // with a warning.
    EXPECT_FALSE(printOn(listReport(QStringLiteral("Riepilogo"), customers(3)), evenOnly));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[0].text, kNoPageChosen);
    EXPECT_EQ(newJobs().size(), jobs);

    // A "Pagine" field that holds no list, or pages the document lacks: told
    // in Italian, and the dialog stays.
    const std::vector<std::pair<const char *, QString>> refused{
        {" ", kBadPageList},     {"0", kBadPageList},   {"2-", kBadPageList},         {"1;3", kBadPageList},
        {"tutte", kBadPageList}, {"1-0", kBadPageList}, {"2-3,5", pagesBeyondEnd(4)}, {"1,99", pagesBeyondEnd(4)},
    };
    // Each entry is the text typed into "Pagine" and the warning expected for it. Malformed lists
    // give kBadPageList, while "2-3,5" and "1,99" name pages past the fourth and give
    // pagesBeyondEnd(4).
    for (const auto &[list, told] : refused) {
        fake.messages.clear();
        PrintAnswer answer = prova;
        answer.pageList = QString::fromLatin1(list);
        // Read right after the dialog is answered: if the dialog is still visible, the refused
        // list kept it open instead of closing it.
        bool stayed = false;
        fake.onModal([&](QDialog *dialog) {
            answerPrintDialog(dialog, answer);
            stayed = dialog->isVisible();
        });
        EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(200)))) << list;
        EXPECT_TRUE(stayed) << list;
        ASSERT_EQ(fake.messages.size(), 1u) << list;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        EXPECT_EQ(fake.messages[0].text, told) << list;
    }
    // None of the refused lists sent a job.
    EXPECT_EQ(newJobs().size(), jobs);
    // The skip comes last, so every raw-queue check above has counted before the run is marked
    // skipped.
    if (!converting)
        GTEST_SKIP() << "checked on the raw queue only: " << whyNot.toStdString();
}

TEST_F(PrintSystemTest, AListArrivesAsOneJobOfTextWithEveryPage)
{
    // Sixty customers make two pages.
    ASSERT_TRUE(printOn(listReport(QStringLiteral("Riepilogo Clienti abituali"), customers(60)), prova));
    EXPECT_TRUE(fake.messages.empty());
    // The busy cursor set while printing must be gone once print returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the wait is over

    const QStringList jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfPages(jobs[0]), 2);
    // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after the
    // last one, which leaves one string per page.
    const QStringList pages = pdfText(jobs[0]).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Riepilogo Clienti abituali")));
    // Name and phone on the same line, separated by spaces only.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Cliente 001 +Tel\\. 0331"))));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente 060")));
    // No picture with a soft mask, that is, no transparency in the job.
    EXPECT_FALSE(pdfPictureTypes(jobs[0]).contains(QStringLiteral("smask")));
    EXPECT_TRUE(pdfInfo(jobs[0]).contains(QRegularExpression(QStringLiteral("Author: +Velmora 2.0\n"))));
}

TEST_F(PrintSystemTest, OnlyThePagesOfTheChosenRangeArriveInTheChosenOrder)
{
    // With 150 customers, page 1 ends at customer 053 and page 2 starts at 054; 110 falls on page
    // 3 and 150 is the last.
    const Document list = listReport(QStringLiteral("Riepilogo"), customers(150)); // three pages
    PrintAnswer secondOnly = prova;
    // A range of one page: only page 2.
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
    // Page 2 only: 054 is there, while 053 from page 1 and 110 from page 3 are not.
    EXPECT_EQ(pdfPages(jobs[0]), 1);
    const QString second = pdfText(jobs[0]);
    EXPECT_TRUE(second.contains(QStringLiteral("Cliente 054")));
    EXPECT_FALSE(second.contains(QStringLiteral("Cliente 053")));
    EXPECT_FALSE(second.contains(QStringLiteral("Cliente 110")));

    // Pages 2–3 reversed: page 3, holding 150, comes first, and page 2 after it.
    const QStringList pages = pdfText(jobs[1]).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Cliente 150")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente 054")));
}

TEST_F(PrintSystemTest, AnExistingPdfFileIsReplacedOnlyWhenTheUserSaysSoAndNoKeepsEveryChoice)
{
    const QString file = path(QStringLiteral("stampa.pdf"));
    // The old content, compared below to show that a "No" leaves the file as it was.
    writeFile(QStringLiteral("stampa.pdf"), "una stampa di prima");
    bool stayed = false, listChosen = false;
    QString listed;
    // The two replace questions are answered in turn: No first, Yes second.
    fake.answers = {ui::Answer::No, ui::Answer::Yes};
    // Answering with the file and "2" presses Ok, and the first question gets "No". The dialog
    // must then still be open, with the page list kept as chosen; pressing Ok again brings the
    // second question, answered "Yes".
    fake.onModal([&](QDialog *dialog) {
        // Asked whether to replace the file: not this time.
        answerPrintDialog(dialog, {.file = file, .pageList = QStringLiteral("2")});
        stayed = dialog->isVisible();
        listChosen = dialog->findChild<QAbstractButton *>(QStringLiteral("pagesRadioButton"))->isChecked();
        listed = dialog->findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"))->text();
        EXPECT_EQ(readFile(QStringLiteral("stampa.pdf")), "una stampa di prima");
        // Now yes: the list still holds.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    // Three pages, of which only page 2 ends up in the file.
    EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo"), customers(150))));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(listChosen);
    EXPECT_EQ(listed, QStringLiteral("2"));
    ASSERT_EQ(fake.messages.size(), 2u);
    // The same question is asked twice, once for each press of Ok.
    for (const ShownMessage &asked : fake.messages) {
        EXPECT_EQ(asked.kind, ui::BoxKind::Question);
        EXPECT_EQ(asked.text, replacePdfFile(file));
    }
    EXPECT_EQ(listPages(file), (std::vector<int>{2}));
}

// A copy count the queue keeps as its default is not applied on top of the
// copies the program drew: the job asks for one copy of what it sends.
TEST_F(PrintSystemTest, AQueuesOwnCopyCountDoesNotMultiplyTheCopiesDrawn)
{
    QString whyNot;
    const bool converting = cups->addConvertingQueue(&whyNot);
    // The same check on both queues; the converting one only when it could be set up.
    for (const char *queue : {PrivateCups::kQueue, PrivateCups::kConvertingQueue}) {
        if (!converting && qstrcmp(queue, PrivateCups::kConvertingQueue) == 0)
            continue;
        SCOPED_TRACE(queue);
        const QString name = QString::fromLatin1(queue);
        // Set on the server for the case, and removed whatever happens.
        struct CopiesDefault {
            const PrivateCups &cups;
            QString queue;
            ~CopiesDefault()
            {
                cups.run(QStringLiteral("lpadmin"),
                         {QStringLiteral("-p"), queue, QStringLiteral("-R"), QStringLiteral("copies-default")});
            }
        } const restore{*cups, name};
        // The queue's own default of three copies.
        ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"),
                              {QStringLiteral("-p"), name, QStringLiteral("-o"), QStringLiteral("copies-default=3")}));
        // Job ids before printing, so the new job is found as the last entry afterwards.
        const std::vector<int> jobsBefore = cups->jobs();
        QFile::remove(cups->printedFile());
        PrintAnswer twoCopies{.printer = name, .copies = 2};
        // Two pages, two copies.
        ASSERT_TRUE(printOn(listReport(QStringLiteral("Riepilogo"), customers(60)), twoCopies));
        const std::vector<int> jobsAfter = cups->jobs();
        // Exactly one job, for both copies.
        ASSERT_EQ(jobsAfter.size(), jobsBefore.size() + 1);
        // The program draws the copies itself, so the job asks for one copy. Had the default of 3
        // applied on top, two pages in two copies would have come out as twelve pages.
        EXPECT_EQ(cups->jobAttribute(jobsAfter.back(), "copies"), "1");
        // Collated copies, drawn by the program: 1,2,1,2.
        EXPECT_EQ(listPages(lastPrinted(queue)), (std::vector<int>{1, 2, 1, 2}));
    }
    if (!converting)
        GTEST_SKIP() << "checked on the raw queue only: " << whyNot.toStdString();
}

// What the print system answers when it does not take the job: the queue
// refuses jobs, the queue was removed after it was chosen, the scheduler
// cannot be reached. Each is set up while the dialog is open.
struct Refusal {
    // Names the case in failure messages.
    const char *what;
    // Run while the dialog is open, after the printers were listed.
    std::function<void(PrivateCups &)> cause;
    // Undoes `cause` after print returns; the first two need nothing, since resetQueue restores
    // the queue at the start of each case.
    std::function<void(PrivateCups &)> repair;
};

TEST_F(PrintSystemTest, AJobThePrintSystemDoesNotTakeIsReportedInItalianAndLeavesNoJob)
{
    const QString queue = QString::fromLatin1(PrivateCups::kQueue);
    // Rejecting jobs, removing the queue, and pointing the program at a socket path where no
    // scheduler listens.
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
        // Each case starts with the queue present and accepting jobs.
        ASSERT_TRUE(cups->resetQueue()) << refusal.what;
        // The order matters: the printers are listed while the queue is still fine, then the cause
        // is set up, then Ok is pressed, so the refusal comes only when the job is sent.
        fake.onModal([&](QDialog *dialog) {
            waitForPrinters(dialog);
            refusal.cause(*cups);
            answerPrintDialog(dialog, prova);
        });
        EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(3)))) << refusal.what;
        // Repaired before the assertions, so a failing ASSERT below cannot leave the program
        // pointed at a dead socket.
        refusal.repair(*cups);
        ASSERT_EQ(fake.messages.size(), 1u) << refusal.what;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
        EXPECT_EQ(fake.messages[0].text, kPrintError);
        // The busy cursor is cleared on the failure path too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << refusal.what;
    }
    // Neither a spool file nor a queued job, as listed by lpstat -o, may be left by any refusal.
    EXPECT_TRUE(newJobs().isEmpty());
    QString queued;
    cups->run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &queued);
    EXPECT_TRUE(queued.trimmed().isEmpty()) << queued.toStdString();
}

TEST_F(PrintSystemTest, ThePreviewPrintsThroughTheSamePathAndReportsARefusalTheSameWay)
{
    const QString queue = QString::fromLatin1(PrivateCups::kQueue);
    bool stillOpen = false;
    // The preview's handler drives two print dialogs from inside itself, each answered by a nested
    // onModal installed just before the action is triggered.
    fake.onModal([&](QDialog *preview) {
        auto *print = preview->findChild<QAction *>(QStringLiteral("actStampa"));
        ASSERT_NE(print, nullptr);
        // Refused: told, and the preview stays for another try.
        cups->run(QStringLiteral("cupsreject"), {queue});
        fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, prova); });
        // Triggering the action opens the print dialog modally; it returns after the refused job
        // has been reported.
        print->trigger();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, kPrintError);
        // A refusal leaves the preview open for another try.
        stillOpen = preview->isVisible();
        // Taken, with the pages chosen: the preview has done its part and closes.
        ASSERT_TRUE(cups->resetQueue());
        PrintAnswer oddInReverse = prova;
        oddInReverse.reverse = true;
        oddInReverse.pageSet = PageSet::Odd;
        fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, oddInReverse); });
        print->trigger();
        // A job that was taken closes the preview.
        EXPECT_FALSE(preview->isVisible());
    });
    // 200 customers make four pages; odd pages reversed give 3 then 1.
    EXPECT_TRUE(preview(listReport(QStringLiteral("Riepilogo Clienti abituali"), customers(200))));
    EXPECT_TRUE(stillOpen);
    // The preview, a plain QDialog, then the two print dialogs it opened.
    const std::vector<QString> shown{QStringLiteral("QDialog"), QStringLiteral("report::PrinterDialog"),
                                     QStringLiteral("report::PrinterDialog")};
    EXPECT_EQ(fake.modalsShown, shown);
    const QStringList jobs = newJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(listPages(jobs[0]), (std::vector<int>{3, 1}));
}

// No print system to print on: the scheduler has no queue, or cannot be reached.
struct NoPrinter {
    const char *what;
    std::function<void(PrivateCups &)> cause;
    std::function<void(PrivateCups &)> repair;
    // The status text the dialog must show in this case.
    QString told;
};

TEST_F(PrintSystemTest, WithNoPrinterToPrintOnTheDialogSaysSoAndOffersTheFileInTheProgramFolder)
{
    const std::vector<NoPrinter> cases{
        {"no queue", [](PrivateCups &c) { ASSERT_TRUE(c.removeQueues()); },
         [](PrivateCups &c) { ASSERT_TRUE(c.resetQueue()); }, kNoPrinter},
        {"no scheduler",
         [](PrivateCups &c) { PrivateCups::useServer((c.socket() + QStringLiteral(".spento")).toLocal8Bit()); },
         [](PrivateCups &c) { PrivateCups::useServer(c.socket().toLocal8Bit()); }, kPrintSystemAbsent},
    };
    // Restored after each case, since each case sets a HOME of its own.
    const QByteArray previousHome = qgetenv("HOME");
    const QString proposed = path(QStringLiteral("Riepilogo dati.pdf"));
    for (const NoPrinter &c : cases) {
        // A home folder of the case's own: nothing may land there unasked.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        // Removed so the page count below reads this case's file.
        QFile::remove(proposed);
        fake.messages.clear();
        // Set up before print, so the dialog finds no printer from the start.
        c.cause(*cups);
        QString said, entry, offered;
        // The dialog's status, chosen entry and proposed file name are read once the lookup has
        // finished; then Ok prints to that file.
        fake.onModal([&](QDialog *dialog) {
            waitForPrinters(dialog);
            said = dialog->findChild<QLabel *>(QStringLiteral("lblStato"))->text();
            entry = dialog->findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
            offered = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->text();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        // Printing to the file counts as success.
        EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo"), customers(3)))) << c.what;
        c.repair(*cups);
        // HOME is put back before the checks, so a failing check does not leave it set.
        qputenv("HOME", previousHome);
        EXPECT_EQ(said, c.told) << c.what;
        EXPECT_EQ(entry, kPrintToFile) << c.what;
        EXPECT_EQ(offered, proposed) << c.what;
        EXPECT_TRUE(fake.messages.empty()) << c.what;
        // Three customers make a single page.
        EXPECT_EQ(pdfPages(proposed), 1) << c.what;
        EXPECT_TRUE(QDir(home.path()).isEmpty()) << c.what;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
    }
    EXPECT_TRUE(newJobs().isEmpty());
}

// A print server at `path` that takes connections and never answers: the
// system completes each connection in the listening queue, and nobody reads.
class SilentServer {
public:
    // The socket is made in the initializer, and m_socket holds -1 if that fails.
    explicit SilentServer(const QString &path) : m_socket(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // Copies at most the size of sun_path, ending in a NUL, so a long path is cut short
        // instead of overflowing.
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        // Listening only if all three steps succeed. Once listening, the kernel completes incoming
        // connections in a backlog of 16, with no accept ever called.
        m_listening = m_socket >= 0 && bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                      && listen(m_socket, 16) == 0;
    }
    // Closing the socket leaves its file in place; the temporary directory removes it, since that
    // directory is declared before, and so outlives, the server.
    ~SilentServer()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    // Not copyable, so the descriptor is never closed twice.
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;
    bool listening() const { return m_listening; }

private:
    // The listening descriptor, or -1.
    int m_socket;
    // True only after socket, bind and listen all succeeded.
    bool m_listening = false;
};

TEST_F(PrintSystemTest, WithAPrintServerThatNeverAnswersTheDialogOpensAtOnceAndSaysSoAtTheRealLimit)
{
    // A print server that takes the connection and never answers, at the
    // program's own limits.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socketPath = dir.filePath(QStringLiteral("muto.sock"));
    // Declared after `dir`, so it closes before the directory holding its socket file is removed.
    const SilentServer silent(socketPath);
    ASSERT_TRUE(silent.listening());
    PrivateCups::useServer(socketPath.toLocal8Bit());
    // The time bounds below assume the program's default silence limit of 10 s.
    ASSERT_EQ(printLimits().silence, std::chrono::milliseconds(10000));

    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    qint64 opened = -1, said = -1;
    QString entry;
    // The dialog must open while the lookup is still running, then show the silent status within
    // 30 s.
    fake.onModal([&](QDialog *dialog) {
        opened = clock.elapsed();
        auto *status = dialog->findChild<QLabel *>(QStringLiteral("lblStato"));
        EXPECT_EQ(status->text(), kLookingForPrinters);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == kPrintSystemSilent; }, 30000));
        said = clock.elapsed();
        entry = dialog->findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
    });
    // Nothing was printed, so print returns false.
    EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(3))));
    // Back to the real scheduler for the checks and for teardown.
    PrivateCups::useServer(cups->socket().toLocal8Bit());
    std::cout << "[ figures  ] a print server that never answers: the dialog open after " << opened
              << " ms, said after " << said << " ms\n";

    // The dialog does not wait on the server: it is open within half a second, plus the scheduling
    // allowance.
    EXPECT_LT(opened, 500 + delay.allowanceMs());
    // Said once the worker's own silence and the window's grace are over.
    EXPECT_GE(said, 10000);
    // The upper bound is the 10 s limit, plus 5 s of grace, plus 0.5 s: 15.5 s and the allowance.
    EXPECT_LT(said, 10000 + 5000 + 500 + delay.allowanceMs());
    // With no printer found, the file entry is the one chosen.
    EXPECT_EQ(entry, kPrintToFile);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(newJobs().isEmpty());
}

TEST_F(PrintSystemTest, ThePrintDialogCancelledPrintsNothingAndSaysNothing)
{
    // No handler is installed, so the dialog is not answered; the test expects that to end as a
    // cancel, with exactly one modal, no message and no job.
    EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(3))));
    ASSERT_EQ(fake.modalsShown.size(), 1u);
    EXPECT_EQ(fake.modalsShown[0], QStringLiteral("report::PrinterDialog"));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(newJobs().isEmpty());
}

TEST_F(PrintSystemTest, ThePrintDialogSpeaksItalianAndOffersTheDocumentsPages)
{
    bool checked = false;
    fake.onModal([&](QDialog *dialog) {
        waitForPrinters(dialog);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgStampa"));
        // The title is compared exactly, leading space included.
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Stampa"));
        const auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        // The default queue first and chosen, the file last.
        EXPECT_EQ(printers->currentText(), QString::fromLatin1(PrivateCups::kQueue));
        // The default queue is first and chosen; printing to file is the last entry.
        EXPECT_EQ(printers->itemText(printers->count() - 1), QStringLiteral("Stampa su file (PDF)"));
        // The range runs over the document's pages.
        for (const char *name : {"from", "to"}) {
            // 150 customers make three pages, so both spin boxes run from 1 to 3.
            const auto *page = dialog->findChild<QSpinBox *>(QString::fromLatin1(name));
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->minimum(), 1);
            EXPECT_EQ(page->maximum(), 3);
        }
        const auto text = [&](const char *name) {
            const auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
            // A missing button yields "(manca)", so the comparison fails with readable text
            // instead of dereferencing null.
            return button ? button->text() : QStringLiteral("(manca)");
        };
        EXPECT_EQ(text("pagesRadioButton"), QStringLiteral("Pagine"));
        EXPECT_EQ(text("noDuplex"), QStringLiteral("Disattivato"));
        EXPECT_EQ(text("duplexLong"), QStringLiteral("Rilegatura sul lato lungo"));
        EXPECT_EQ(text("duplexShort"), QStringLiteral("Rilegatura sul lato corto"));
        EXPECT_EQ(text("grayscale"), QStringLiteral("Scala di grigi"));
        const auto *set = dialog->findChild<QComboBox *>(QStringLiteral("pageSetCombo"));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->itemText(1), QStringLiteral("Pagine dispari"));
        EXPECT_EQ(set->itemText(2), QStringLiteral("Pagine pari"));
        const auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Stampa"));
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
        checked = true;
    });
    // The handler never presses Ok, so the dialog ends cancelled and print returns false.
    EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(150))));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(fake.messages.empty()); // cancelled
}

TEST_F(PrintSystemTest, APdfFileChosenInThePrintDialogHoldsTheChosenPagesCopiesAndOrder)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    const QString file = path(QStringLiteral("stampa.pdf"));
    fake.onModal([&](QDialog *dialog) {
        // Pages 2–3, two copies uncollated, reversed: page 3 twice, then page 2 twice, four pages
        // in all.
        answerPrintDialog(dialog, {.file = file, .from = 2, .to = 3, .copies = 2, .collate = false, .reverse = true});
    });
    EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo"), customers(150)))); // three pages
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(strictPdfFaults(file).toStdString(), "");
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4);
    // The first two pages are page 3, which holds 150; the last two are page 2, which starts at
    // 054.
    for (const int i : {0, 1})
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Cliente 150"))) << i;
    for (const int i : {2, 3})
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Cliente 054"))) << i;
    EXPECT_TRUE(pdfInfo(file).contains(QRegularExpression(QStringLiteral("Subject: +Riepilogo dati\n"))));

    // A file that cannot be written is the print failure, told in Italian.
    FaultGuard fullDisk(records::FileOp::Write, QStringLiteral("altra.pdf"), ENOSPC);
    fake.onModal([&](QDialog *dialog) { answerPrintDialog(dialog, {.file = path(QStringLiteral("altra.pdf"))}); });
    EXPECT_FALSE(print(listReport(QStringLiteral("Riepilogo"), customers(3))));
    // A failed write leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("altra.pdf"))));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
    // The busy cursor is cleared after the write error too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
