// The copies the user saved for a printer (lpoptions, or an instance), from
// end to end: the print dialog, asking a private scheduler, starts from them,
// and the scheduler receives them once: drawn in the document, with a job
// that asks for no more.

#include "report/PrinterDialog.h"
#include "report/Report.h"

#include "support/PdfTools.h"
#include "support/PrintAnswer.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace report;

namespace {

class SavedCopiesTest : public PrivatePrintSystem<> {
protected:
    // The user's saved settings, in the HOME the fixture gives each test.
    static void save(const QByteArray &lpoptions)
    {
        const QString folder = QDir::homePath() + QStringLiteral("/.cups");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/lpoptions"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(lpoptions), lpoptions.size());
    }
};

TEST_F(SavedCopiesTest, ASavedCopyCountIsShownAndPrintedOnce)
{
    if (!havePdfTools())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    struct Case {
        const char *what;
        QByteArray lpoptions;
        QString entry; // the dialog's entry for it
    };
    const QString queue = QString::fromLatin1(PrivateCups::kQueue);
    const Case cases[] = {
        {"the queue's", "Dest " + QByteArray(PrivateCups::kQueue) + " copies=2\n", queue},
        {"an instance's", "Dest " + QByteArray(PrivateCups::kQueue) + "/Due copies=2\n",
         queue + QStringLiteral("/Due")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        save(c.lpoptions);
        const std::vector<int> before = cups->jobs();
        int shown = 0;
        fake.onModal([&](QDialog *dialog) {
            waitForPrinters(dialog);
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            const int entry = printers->findText(c.entry);
            ASSERT_GE(entry, 0) << c.entry.toStdString();
            printers->setCurrentIndex(entry);
            shown = dialog->findChild<QSpinBox *>(QStringLiteral("copies"))->value();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_TRUE(print(listReport(QStringLiteral("Riepilogo"), {QStringLiteral("Cliente 001")})));
        EXPECT_EQ(shown, 2);
        const std::vector<int> after = cups->jobs();
        ASSERT_EQ(after.size(), before.size() + 1);
        // Two copies of the one page in the document, and none asked of the scheduler.
        const QString received = path(QStringLiteral("ricevuto.pdf"));
        QFile file(received);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cups->document(after.back()));
        file.close();
        EXPECT_EQ(pdfPages(received), 2);
        const QByteArray copies = cups->jobAttribute(after.back(), "copies");
        EXPECT_TRUE(copies.isEmpty() || copies == "1") << copies.constData();
    }
}

} // namespace
