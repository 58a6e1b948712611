// The print dialog's own rules, with no print system to be found: a PDF file
// needs a name, a name without a folder goes to the program folder, the file
// chooser opens on the file proposed, and what the dialog hands on is what
// the user chose. Printing through it: PrintSystemTest.cpp and PrintWaitTest.cpp.

#include "report/PrinterDialog.h"
#include "report/Output.h"

#include "support/PrintAnswer.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace report;

namespace {

class PrinterDialogTest : public VelmoraTest {
protected:
    void SetUp() override
    {
        // Nothing listens there: the dialog learns at once that no printer can be had.
        PrivateCups::useServer("/dev/null/nessun-sistema-di-stampa");
        waitForPrinters(&dialog);
        dialog.show();
    }
    void TearDown() override
    {
        PrivateCups::useServer(previousServer);
        VelmoraTest::TearDown();
    }
    QLineEdit *field(const char *name) const { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    void pressStampa() { dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

    const QByteArray previousServer = qgetenv("CUPS_SERVER");
    PrinterDialog dialog{QStringLiteral("Riepilogo dati"), 5};
};

TEST_F(PrinterDialogTest, APdfFileNeedsANameAndANameWithoutAFolderGoesToTheProgramFolder)
{
    EXPECT_EQ(field("filename")->text(), path(QStringLiteral("Riepilogo dati.pdf")));
    const std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("  "), QString()},
        {QStringLiteral("prova.pdf"), path(QStringLiteral("prova.pdf"))},
        {QStringLiteral("sotto/prova.pdf"), path(QStringLiteral("sotto/prova.pdf"))},
        {path(QStringLiteral("altra.pdf")), path(QStringLiteral("altra.pdf"))},
    };
    for (const auto &[typed, written] : names) {
        fake.messages.clear();
        field("filename")->setText(typed);
        pressStampa();
        if (written.isEmpty()) {
            EXPECT_TRUE(dialog.isVisible()) << typed.toStdString();
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
            EXPECT_EQ(fake.messages[0].text.toStdString(), kNoPdfName.toStdString());
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_FALSE(dialog.request().queue);
        EXPECT_EQ(dialog.request().file.toStdString(), written.toStdString());
        EXPECT_TRUE(fake.messages.empty()) << typed.toStdString();
        dialog.setResult(QDialog::Rejected);
        dialog.show();
    }
}

TEST_F(PrinterDialogTest, TheFileChooserOpensOnTheFileProposedAndItsChoiceReplacesIt)
{
    auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("btnSfoglia"));
    ASSERT_NE(browse, nullptr);
    ASSERT_TRUE(browse->isEnabled());
    fake.saveAnswers = {QString(), QStringLiteral("/altrove/scelto.pdf")};
    browse->click(); // cancelled: the name stays
    EXPECT_EQ(field("filename")->text(), path(QStringLiteral("Riepilogo dati.pdf")));
    browse->click();
    EXPECT_EQ(field("filename")->text(), QStringLiteral("/altrove/scelto.pdf"));
    const std::vector<QString> proposed{path(QStringLiteral("Riepilogo dati.pdf")),
                                        path(QStringLiteral("Riepilogo dati.pdf"))};
    EXPECT_EQ(fake.saveProposals, proposed);
}

TEST_F(PrinterDialogTest, TheRequestHoldsWhatTheUserChose)
{
    // A range typed backwards, three uncollated copies of the even pages in
    // reverse, in grey: a file offers grey but one side only.
    dialog.findChild<QAbstractButton *>(QStringLiteral("printRange"))->setChecked(true);
    dialog.findChild<QSpinBox *>(QStringLiteral("from"))->setValue(4);
    dialog.findChild<QSpinBox *>(QStringLiteral("to"))->setValue(2);
    dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(3);
    dialog.findChild<QAbstractButton *>(QStringLiteral("collate"))->setChecked(false);
    dialog.findChild<QAbstractButton *>(QStringLiteral("reverse"))->setChecked(true);
    dialog.findChild<QComboBox *>(QStringLiteral("pageSetCombo"))->setCurrentIndex(2);
    // Both sides, as left by a printer chosen before that had them.
    auto *longEdge = dialog.findChild<QAbstractButton *>(QStringLiteral("duplexLong"));
    EXPECT_FALSE(longEdge->isEnabled());
    longEdge->setChecked(true);
    auto *grey = dialog.findChild<QAbstractButton *>(QStringLiteral("grayscale"));
    ASSERT_TRUE(grey->isEnabled());
    grey->setChecked(true);
    pressStampa();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const PrintRequest &request = dialog.request();
    EXPECT_EQ(request.pages.ranges.toString(), QStringLiteral("2-4"));
    EXPECT_EQ(request.pages.set, PageSet::Even);
    EXPECT_TRUE(request.pages.reverse);
    EXPECT_EQ(request.pages.copies, 3);
    EXPECT_FALSE(request.pages.collate);
    EXPECT_EQ(request.pages.pagesPerSheet, 1);
    EXPECT_EQ(request.sides, Sides::One);
    EXPECT_EQ(request.ink, Ink::Grey);
}

} // namespace
