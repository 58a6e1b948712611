/*
 * Drives the program's print dialog through its child controls, found by object name, as a user
 * would. It waits for the dialog's printer lookup to finish before touching anything, then sets
 * only the controls the answer needs and presses the Ok button. A failed ASSERT returns from the
 * void function at once, so no later control is changed.
 */
#include "support/PrintAnswer.h"

#include "report/PrinterDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class Control>
Control *control(QDialog *dialog, const char *name)
{
    // The EXPECT names the missing control in the failure message; the caller's ASSERT on the same
    // pointer then stops the function.
    auto *found = dialog->findChild<Control *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "the print dialog has no control " << name;
    return found;
}

// Waits for what the dialog learns from the print system on a worker.
bool offered(QAbstractButton *button)
{
    // qWaitFor keeps the event loop running for up to 10 seconds, so the worker's results can
    // reach the dialog.
    return QTest::qWaitFor([button] { return button->isEnabled(); }, 10000);
}

} // namespace

void waitForPrinters(QDialog *dialog)
{
    ASSERT_NE(dialog, nullptr);
    auto *status = control<QLabel>(dialog, "lblStato");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([status] { return status->text() != report::kLookingForPrinters; }, 10000))
        << "the print dialog is still looking for the printers";
}

void answerPrintDialog(QDialog *dialog, const PrintAnswer &answer)
{
    ASSERT_NE(dialog, nullptr);
    waitForPrinters(dialog);
    auto *printers = control<QComboBox>(dialog, "printers");
    ASSERT_NE(printers, nullptr);
    // The file entry comes after the printers.
    const int entry = answer.printer.isEmpty() ? printers->count() - 1 : printers->findText(answer.printer);
    ASSERT_GE(entry, 0) << "no printer " << answer.printer.toStdString() << " in the print dialog";
    printers->setCurrentIndex(entry);
    // The file name is set only when the file entry is chosen.
    if (answer.printer.isEmpty() && !answer.file.isEmpty()) {
        auto *file = control<QLineEdit>(dialog, "filename");
        ASSERT_NE(file, nullptr);
        file->setText(answer.file);
    }
    if (answer.from > 0) {
        auto *range = control<QAbstractButton>(dialog, "printRange");
        auto *from = control<QSpinBox>(dialog, "from");
        auto *to = control<QSpinBox>(dialog, "to");
        ASSERT_TRUE(range && from && to);
        range->setChecked(true);
        from->setValue(answer.from);
        to->setValue(answer.to);
        // QSpinBox clamps a value to its range, so reading the value back shows a page the dialog
        // does not offer; on a 3-page document, from = 5 reads back as 3.
        ASSERT_EQ(from->value(), answer.from) << "the dialog does not offer page " << answer.from;
        ASSERT_EQ(to->value(), answer.to) << "the dialog does not offer page " << answer.to;
    }
    if (!answer.pageList.isEmpty()) {
        auto *list = control<QAbstractButton>(dialog, "pagesRadioButton");
        auto *field = control<QLineEdit>(dialog, "pagesLineEdit");
        ASSERT_TRUE(list && field);
        list->setChecked(true);
        field->setText(answer.pageList);
    }
    auto *copies = control<QSpinBox>(dialog, "copies");
    auto *collate = control<QAbstractButton>(dialog, "collate");
    auto *reverse = control<QAbstractButton>(dialog, "reverse");
    ASSERT_TRUE(copies && collate && reverse);
    // Set on every answer, so the defaults are applied even when the dialog shows other values.
    copies->setValue(answer.copies);
    collate->setChecked(answer.collate);
    reverse->setChecked(answer.reverse);
    if (answer.pageSet != report::PageSet::All) {
        // Every page, odd pages, even pages: in this order.
        auto *set = control<QComboBox>(dialog, "pageSetCombo");
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(set->isEnabled() && set->count() == 3) << "the print dialog offers no page set";
        // The enum's value is used directly as the combo's index.
        set->setCurrentIndex(int(answer.pageSet));
    }
    if (answer.twoSided) {
        auto *longEdge = control<QAbstractButton>(dialog, "duplexLong");
        ASSERT_NE(longEdge, nullptr);
        ASSERT_TRUE(offered(longEdge)) << "the printer does not print on both sides";
        longEdge->setChecked(true);
    }
    if (answer.grey) {
        auto *grey = control<QAbstractButton>(dialog, "grayscale");
        ASSERT_NE(grey, nullptr);
        ASSERT_TRUE(offered(grey)) << "the print dialog offers no grey";
        grey->setChecked(true);
    }
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    QPushButton *stampa = buttons->button(QDialogButtonBox::Ok);
    ASSERT_NE(stampa, nullptr);
    // The dialog can keep Ok disabled, for example while an entry is not valid; pressing it then
    // would do nothing.
    ASSERT_TRUE(stampa->isEnabled()) << "Stampa cannot be pressed";
    stampa->click();
}
