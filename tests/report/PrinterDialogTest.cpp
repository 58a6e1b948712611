// The print dialog's own rules. With no print system to be found: a PDF file
// needs a name, a name without a folder goes to the program folder, the file
// chooser opens on the file proposed, the keys and the focus behave as a user
// expects, and what the dialog hands on is what the user chose. With stand-ins
// for the print system's questions: where two-sided and grey start, what a
// printer chosen meanwhile keeps, and that a question nobody waits for is told
// to stop. Printing through it: PrintSystemTest.cpp and PrintWaitTest.cpp.

#include "report/PrinterDialog.h"
#include "report/Output.h"

#include "records/Error.h"
#include "ui/Wait.h"

#include "support/PrintAnswer.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <sys/resource.h>

using namespace report;

namespace {

// No print system to be found, and a HOME of the test's own, so that no saved
// printer setting of the user's reaches the dialog; set before the dialog
// asks, undone after.
class NoPrintSystem {
public:
    // Both changes are made in the constructor body, so the members below have already read the
    // old values. The HOME folder is the member QTemporaryDir, which exists before the body runs
    // and is empty, so no saved printer setting can be read from it.
    NoPrintSystem()
    {
        // Nothing listens there: the dialog learns at once that no printer can be had.
        PrivateCups::useServer("/dev/null/nessun-sistema-di-stampa");
        qputenv("HOME", home.path().toLocal8Bit());
    }
    // Puts the server and HOME back before the members are destroyed. The QTemporaryDir removes
    // its folder only after HOME no longer points at it.
    ~NoPrintSystem()
    {
        PrivateCups::useServer(previousServer);
        // qgetenv gives an empty array both for an unset variable and for one set to empty. The
        // flag keeps the two apart, so an unset HOME is unset again rather than left set to empty.
        if (hadHome)
            qputenv("HOME", previousHome);
        else
            qunsetenv("HOME");
    }
    // Copying is refused: two copies would each restore the environment, and both would hold the
    // same saved values.
    NoPrintSystem(const NoPrintSystem &) = delete;
    NoPrintSystem &operator=(const NoPrintSystem &) = delete;

private:
    // Declared before home and initialised in declaration order, ahead of the constructor body.
    // These three therefore hold the environment as it was before useServer and qputenv ran.
    const QByteArray previousServer = qgetenv("CUPS_SERVER");
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    const QByteArray previousHome = qgetenv("HOME");
    // QTemporaryDir removes its folder and contents when destroyed, by default, so each test gets
    // a fresh, empty HOME.
    QTemporaryDir home;
};

// Member order matters. noPrintSystem is declared before dialog, so the environment is changed
// before the dialog is built. Members are destroyed in reverse, so the dialog is gone before the
// environment is restored.
class PrinterDialogTest : public VelmoraTest {
protected:
    // Runs after the constructor, so the dialog already exists under the changed environment; it
    // is only waited on and shown here.
    void SetUp() override
    {
        waitForPrinters(&dialog);
        dialog.show();
    }
    // Looks a QLineEdit up by object name. findChild returns nullptr when no child matches, so a
    // renamed field fails at the first call made through the pointer.
    QLineEdit *field(const char *name) const { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // click() runs the button's handlers synchronously, so whatever the dialog does on Stampa,
    // accepting or showing a message, has happened when this returns.
    void pressStampa() { dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

    NoPrintSystem noPrintSystem;
    // Five pages gives the maximum of the "to" spin box. The document name becomes the proposed
    // PDF name.
    PrinterDialog dialog{QStringLiteral("Riepilogo dati"), 5};
};

TEST_F(PrinterDialogTest, APdfFileNeedsANameAndANameWithoutAFolderGoesToTheProgramFolder)
{
    // The proposal is the document name with ".pdf", in the folder path() resolves to.
    EXPECT_EQ(field("filename")->text(), path(QStringLiteral("Riepilogo dati.pdf")));
    // Each pair is the name typed and the file the request must carry; an empty second value means
    // the press is refused. "prova" gains ".pdf", "PROVA.PDF" keeps its ending whatever its case,
    // "prova.txt" gets ".pdf" added rather than swapped in, a relative subfolder stays under the
    // folder, and an absolute path is kept as typed.
    const std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("  "), QString()},
        {QStringLiteral("prova.pdf"), path(QStringLiteral("prova.pdf"))},
        {QStringLiteral("prova"), path(QStringLiteral("prova.pdf"))},
        {QStringLiteral("PROVA.PDF"), path(QStringLiteral("PROVA.PDF"))},
        {QStringLiteral("prova.txt"), path(QStringLiteral("prova.txt.pdf"))},
        {QStringLiteral("sotto/prova.pdf"), path(QStringLiteral("sotto/prova.pdf"))},
        {path(QStringLiteral("altra.pdf")), path(QStringLiteral("altra.pdf"))},
    };
    for (const auto &[typed, written] : names) {
        // Cleared each pass, so the count checked below covers only this press.
        fake.messages.clear();
        field("filename")->setText(typed);
        // Focus is moved away first, so the check on refusal proves the dialog puts it back on the
        // name field.
        dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setFocus();
        pressStampa();
        // Refused: the dialog stays open with one warning, kNoPdfName, and the name field has the
        // focus.
        if (written.isEmpty()) {
            EXPECT_TRUE(dialog.isVisible()) << typed.toStdString();
            EXPECT_EQ(dialog.focusWidget(), field("filename"));
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
            EXPECT_EQ(fake.messages[0].text.toStdString(), kNoPdfName.toStdString());
            continue;
        }
        // Accepted with no queue, so the request goes to the file.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_FALSE(dialog.request().queue);
        EXPECT_EQ(dialog.request().file.toStdString(), written.toStdString());
        EXPECT_TRUE(fake.messages.empty()) << typed.toStdString();
        // Accepting hid the dialog and set its result. Resetting to Rejected and showing it again
        // lets the next row start as the first did.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
    }
}

TEST_F(PrinterDialogTest, TheFileChooserOpensOnTheFileProposedAndItsChoiceReplacesIt)
{
    auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("btnSfoglia"));
    ASSERT_NE(browse, nullptr);
    ASSERT_TRUE(browse->isEnabled());
    // Two answers for two openings of the chooser. The empty first one is a cancel, the second a
    // chosen path.
    fake.saveAnswers = {QString(), QStringLiteral("/altrove/scelto.pdf")};
    browse->click(); // cancelled: the name stays
    EXPECT_EQ(field("filename")->text(), path(QStringLiteral("Riepilogo dati.pdf")));
    browse->click();
    EXPECT_EQ(field("filename")->text(), QStringLiteral("/altrove/scelto.pdf"));
    // Both openings propose the same path: the cancel left the name as it was, and the chooser is
    // opened on whatever the field holds.
    const std::vector<QString> proposed{path(QStringLiteral("Riepilogo dati.pdf")),
                                        path(QStringLiteral("Riepilogo dati.pdf"))};
    EXPECT_EQ(fake.saveProposals, proposed);
}

TEST_F(PrinterDialogTest, TheRequestHoldsWhatTheUserChose)
{
    // A range typed backwards, three uncollated copies of the even pages in
    // reverse, in grey: a file offers grey but one side only.
    dialog.findChild<QAbstractButton *>(QStringLiteral("printRange"))->setChecked(true);
    // From 4 to 2: the request below still reads "2-4", so the range is put in order rather than
    // refused.
    dialog.findChild<QSpinBox *>(QStringLiteral("from"))->setValue(4);
    dialog.findChild<QSpinBox *>(QStringLiteral("to"))->setValue(2);
    dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(3);
    dialog.findChild<QAbstractButton *>(QStringLiteral("collate"))->setChecked(false);
    dialog.findChild<QAbstractButton *>(QStringLiteral("reverse"))->setChecked(true);
    // Index 2 is "Pagine pari" in the list checked by TheDialogSaysEverythingInItalian, hence
    // PageSet::Even.
    dialog.findChild<QComboBox *>(QStringLiteral("pageSetCombo"))->setCurrentIndex(2);
    // Both sides, as left by a printer chosen before that had them.
    auto *longEdge = dialog.findChild<QAbstractButton *>(QStringLiteral("duplexLong"));
    // The long-edge button is disabled for a file, but setChecked still checks it. The request
    // must still say one side, so the disabled choice is not taken.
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
    // One page to a sheet, as for any one-sided request (see TheSideClickedIsTheSideAskedFor).
    EXPECT_EQ(request.pages.pagesPerSheet, 1);
    EXPECT_EQ(request.sides, Sides::One);
    EXPECT_EQ(request.ink, Ink::Grey);
}

TEST_F(PrinterDialogTest, ItOpensOnEveryPageOneCopyOneSideInColourAndEachPageChoiceOpensItsFields)
{
    const auto button = [&](const char *name) {
        return dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
    };
    const auto spin = [&](const char *name) { return dialog.findChild<QSpinBox *>(QString::fromLatin1(name)); };
    EXPECT_TRUE(button("printAll")->isChecked());
    EXPECT_EQ(spin("from")->value(), 1);
    EXPECT_EQ(spin("to")->value(), 5);
    // The maximum follows the page count passed to the constructor.
    EXPECT_EQ(spin("to")->maximum(), 5);
    EXPECT_EQ(spin("copies")->value(), 1);
    // At least 99, so ordinary copy counts fit.
    EXPECT_GE(spin("copies")->maximum(), 99);
    EXPECT_TRUE(button("collate")->isChecked());
    EXPECT_FALSE(button("reverse")->isChecked());
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("pageSetCombo"))->currentIndex(), 0);
    EXPECT_TRUE(button("noDuplex")->isChecked());
    EXPECT_TRUE(button("color")->isChecked());
    // With no print system the file is chosen, and its name and chooser are open.
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("printers"))->currentText(), kPrintToFile);
    EXPECT_TRUE(field("filename")->isEnabled());
    EXPECT_TRUE(button("btnSfoglia")->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblStato"))->text(), kPrintSystemAbsent);
    // Each way of choosing pages opens its own fields only.
    EXPECT_FALSE(spin("from")->isEnabled());
    EXPECT_FALSE(spin("to")->isEnabled());
    EXPECT_FALSE(field("pagesLineEdit")->isEnabled());
    // Each row gives a way of choosing pages, whether the from/to spins are enabled, and whether
    // the page list field is enabled. printAll comes last, so the loop also proves that returning
    // to it closes both again.
    const std::vector<std::tuple<const char *, bool, bool>> ways{
        {"printRange", true, false}, {"pagesRadioButton", false, true}, {"printAll", false, false}};
    for (const auto &[way, range, list] : ways) {
        // click() sends the same signals as a user's click, so the enabling is done by the
        // dialog's own handlers.
        button(way)->click();
        EXPECT_EQ(spin("from")->isEnabled(), range) << way;
        EXPECT_EQ(spin("to")->isEnabled(), range) << way;
        EXPECT_EQ(field("pagesLineEdit")->isEnabled(), list) << way;
    }
}

// What the dialog says, as the user reads it.
TEST_F(PrinterDialogTest, TheDialogSaysEverythingInItalian)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgStampa"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Stampa"));
    auto *buttonBox = dialog.findChild<QDialogButtonBox *>();
    EXPECT_EQ(buttonBox->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Stampa"));
    EXPECT_EQ(buttonBox->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    EXPECT_EQ(field("pagesLineEdit")->placeholderText(), QStringLiteral("ad esempio 1,3-5"));
    QStringList labels;
    // Collects every label's text, so the check below finds each wording wherever it sits in the
    // layout.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    for (const char *text : {"File:", "a", "Numero di copie:", "Stampa:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text << ": " << labels.join(u'|').toStdString();
    const std::vector<std::pair<const char *, const char *>> named{
        {"grpStampante", "Stampante"},
        {"btnSfoglia", "Sfoglia..."},
        {"grpPagine", "Pagine da stampare"},
        {"printAll", "Tutte"},
        {"printRange", "Da"},
        {"pagesRadioButton", "Pagine"},
        {"reverse", "Ordine inverso (dall'ultima pagina)"},
        {"grpCopie", "Copie"},
        {"collate", "Fascicola"},
        {"duplex", "Fronte-retro"},
        {"noDuplex", "Disattivato"},
        {"duplexLong", "Rilegatura sul lato lungo"},
        {"duplexShort", "Rilegatura sul lato corto"},
        {"colorMode", "Colore"},
        {"color", "A colori"},
        {"grayscale", "Scala di grigi"},
    };
    for (const auto &[name, text] : named) {
        const QWidget *shown = dialog.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(shown, nullptr) << name;
        const auto *button = qobject_cast<const QAbstractButton *>(shown);
        const auto *group = qobject_cast<const QGroupBox *>(shown);
        // A button is read by its text and a group box by its title. Any other widget gives an
        // empty string and fails the comparison.
        EXPECT_EQ((button ? button->text() : group ? group->title() : QString()).toStdString(), text) << name;
    }
    QStringList sets;
    auto *pageSet = dialog.findChild<QComboBox *>(QStringLiteral("pageSetCombo"));
    for (int i = 0; i < pageSet->count(); ++i)
        sets << pageSet->itemText(i);
    // The order matters: index 2, used by TheRequestHoldsWhatTheUserChose, must be the even pages.
    EXPECT_EQ(sets.join(u'|').toStdString(), "Tutte le pagine|Pagine dispari|Pagine pari");
    // A long word of the print system wraps rather than widening the dialog.
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("lblStato"))->wordWrap());
    // Visible because, with no print system, the label carries kPrintSystemAbsent.
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("lblStato"))->isVisible());
}

// The printers are collected on the window's thread a few times a second,
// not at every turn of its loop: a dialog waiting for them takes next to no
// processor time.
TEST_F(PrinterDialogTest, WaitingForThePrintersTakesNoProcessorTime)
{
    // setPrintQuestions returns the set in place, so it can be put back at the end. This queue
    // question signals life every 10 ms and ends only when asked to stop, so the dialog keeps
    // waiting for the whole measurement.
    const PrintQuestions previous = setPrintQuestions({.queues = [](LifeSign &life) {
        while (!life.stopAsked()) {
            life.seen();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return QueueList{};
    }});
    // CPU time of the calling thread, user plus system, in milliseconds. Example: ru_utime of 1 s
    // 600000 µs and ru_stime of 0 s 700000 µs gives 1000 + 1300000 / 1000 = 2300. Microseconds
    // beyond a second still count correctly, because seconds and microseconds are scaled
    // separately.
    const auto ms = [] {
        rusage use{};
        getrusage(RUSAGE_THREAD, &use);
        return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000
               + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000;
    };
    {
        // Scoped, so the dialog is destroyed, and its question told to stop, before the previous
        // questions come back.
        PrinterDialog waiting(QStringLiteral("Scheda"), 1);
        waiting.show();
        const long before = ms();
        QTest::qWait(500);
        // Under 150 ms of CPU in 500 ms of waiting, on the thread that runs the event loop, which
        // is where the printers are collected.
        EXPECT_LT(ms() - before, 150);
    }
    setPrintQuestions(previous);
}

TEST_F(PrinterDialogTest, APageListIsReadOrToldWithTheDialogKeptOpen)
{
    // QApplication::focusWidget is checked below and is only set inside the active window, so the
    // dialog is activated first.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QAbstractButton *>(QStringLiteral("pagesRadioButton"))->click();
    // Typed list and outcome. A refusal gives the message text; an acceptance gives the ranges
    // read back. "1;3" uses the wrong separator and an empty list is refused, "2,6" goes past the
    // 5 pages, and "5-2, 1" is put in order and merged: 2-5 plus 1 gives "1-5".
    const std::vector<std::pair<QString, QString>> lists{
        {QStringLiteral("1;3"), kBadPageList},      {QString(), kBadPageList},
        {QStringLiteral("2,6"), pagesBeyondEnd(5)}, {QStringLiteral("5-2, 1"), QStringLiteral("1-5")},
        {QStringLiteral("4"), QStringLiteral("4")},
    };
    for (const auto &[typed, outcome] : lists) {
        fake.messages.clear();
        field("pagesLineEdit")->setText(typed);
        field("filename")->setFocus();
        pressStampa();
        // The branch follows the dialog's result, because both kinds of outcome are plain strings
        // in the table.
        if (dialog.result() == QDialog::Accepted) {
            EXPECT_EQ(dialog.request().pages.ranges.toString(), outcome) << typed.toStdString();
            EXPECT_TRUE(fake.messages.empty()) << typed.toStdString();
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            continue;
        }
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(fake.messages.size(), 1u) << typed.toStdString();
        EXPECT_EQ(fake.messages[0].text, outcome) << typed.toStdString();
        // On refusal the focus goes to the page list and the typed text is left as it was, for the
        // user to correct.
        EXPECT_EQ(QApplication::focusWidget(), field("pagesLineEdit")) << typed.toStdString();
        EXPECT_EQ(field("pagesLineEdit")->text(), typed);
    }
}

TEST_F(PrinterDialogTest, ATypedNameGetsItsPdfEndingBeforeAnExistingFileIsAskedAbout)
{
    writeFile(QStringLiteral("esiste.pdf"), "prima");
    // One No for the replace question. The first press uses it, and the second press is expected
    // to go through.
    fake.answers = {ui::Answer::No};
    field("filename")->setText(QStringLiteral("esiste"));
    pressStampa();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), field("filename"));
    ASSERT_EQ(fake.messages.size(), 1u);
    // The question names "esiste.pdf", not the "esiste" typed: the ending is added before the file
    // is looked for.
    EXPECT_EQ(fake.messages[0].text, replacePdfFile(path(QStringLiteral("esiste.pdf"))));
    // Replaced when the user says so.
    pressStampa();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.request().file, path(QStringLiteral("esiste.pdf")));
}

TEST_F(PrinterDialogTest, ALinkAtThePdfsNameIsRefusedInItalianAndTheDialogStays)
{
    // A link that leads nowhere yet: writing through it would make its target.
    const QString target = path(QStringLiteral("altrove.pdf"));
    // A symbolic link whose target does not exist. QFile::link returns false if it cannot be made,
    // which stops the test here.
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("collegato.pdf"))));
    field("filename")->setText(QStringLiteral("collegato.pdf"));
    // A range is chosen before the refused press, so the later acceptance can show the pages are
    // read again at the second press.
    dialog.findChild<QAbstractButton *>(QStringLiteral("printRange"))->setChecked(true);
    dialog.findChild<QSpinBox *>(QStringLiteral("from"))->setValue(2);
    dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setFocus();
    pressStampa();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, records::LinkRefused(path(QStringLiteral("collegato.pdf"))).message());
    // The link's target was not created, so nothing was written through it.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(dialog.focusWidget(), field("filename"));
    // Another name goes, with the pages chosen now, not those of the try before.
    dialog.findChild<QAbstractButton *>(QStringLiteral("printAll"))->setChecked(true);
    field("filename")->setText(QStringLiteral("vero.pdf"));
    pressStampa();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // printAll at the second press gives empty ranges; the 2-to-5 range of the refused try is not
    // kept.
    EXPECT_TRUE(dialog.request().pages.ranges.isEmpty()) << dialog.request().pages.ranges.toString().toStdString();
}

TEST_F(PrinterDialogTest, TheProposedFileIsAPlainFileInTheProgramFolderWhateverTheDocumentsName)
{
    // Document name and proposed file name. A slash becomes "-", a name starting with "." gets
    // "Stampa" before it, and a blank name gives "Stampa.pdf". The traversal case ends up as one
    // plain name in the folder.
    const std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("Riepilogo dati"), QStringLiteral("Riepilogo dati.pdf")},
        {QStringLiteral("Clienti 1/2"), QStringLiteral("Clienti 1-2.pdf")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("Stampa..-..-etc-passwd.pdf")},
        {QStringLiteral(".nascosto"), QStringLiteral("Stampa.nascosto.pdf")},
        {QStringLiteral("  "), QStringLiteral("Stampa.pdf")},
    };
    for (const auto &[document, proposed] : names) {
        // Built without being shown: the proposal is set at construction.
        PrinterDialog named(document, 1);
        EXPECT_EQ(named.findChild<QLineEdit *>(QStringLiteral("filename"))->text(), path(proposed))
            << document.toStdString();
    }
}

TEST_F(PrinterDialogTest, CollateCountsFromTwoCopies)
{
    auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"));
    auto *collate = dialog.findChild<QAbstractButton *>(QStringLiteral("collate"));
    // Starts disabled: one copy leaves nothing to collate.
    EXPECT_FALSE(collate->isEnabled());
    copies->setValue(2);
    ASSERT_TRUE(collate->isEnabled());
    copies->setValue(1);
    EXPECT_FALSE(collate->isEnabled());
    copies->setValue(2);
    // Collate starts checked, so this click turns it off. The request below must show the change.
    collate->click();
    pressStampa();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.request().pages.copies, 2);
    EXPECT_FALSE(dialog.request().pages.collate);
}

TEST_F(PrinterDialogTest, TheWholeProposedPathIsReadable)
{
    QLineEdit *file = field("filename");
    // Lets the pending layout and resize events run, so the widths read below are the final ones.
    QApplication::processEvents();
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        // The "File:" label must be the field's buddy, so its mnemonic moves the focus there.
        return label->text() == QStringLiteral("File:") && label->buddy() == file && label->isVisible();
    }));
    const int text = file->fontMetrics().horizontalAdvance(file->text());
    // The 8 extra pixels leave room for the field's frame and margins, so the last characters are
    // not cut off.
    EXPECT_GE(file->width(), text + 8) << file->width() << " for " << text;
    EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
    // A path longer than the screen stays within it.
    PrinterDialog longName(QString(400, QLatin1Char('x')), 1);
    longName.show();
    QApplication::processEvents();
    EXPECT_LE(longName.frameGeometry().width(), longName.screen()->availableGeometry().width());
}

TEST_F(PrinterDialogTest, FocusStartsOnThePrinterAndTabGoesFromTopToBottom)
{
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget *first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    // The first focus lands on the printer list.
    EXPECT_EQ(first->objectName(), QStringLiteral("printers"));
    std::vector<QWidget *> visited{first};
    // At most 40 Tabs. If the focus never comes back, the loop ends and the assertion below fails
    // instead of hanging.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
        visited.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(QApplication::focusWidget(), first) << "Tab does not come back to the printer";
    QStringList names;
    for (QWidget *widget : visited)
        names << widget->objectName();
    for (const char *needed : {"filename", "btnSfoglia", "printAll", "pageSetCombo", "copies", "reverse"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed))) << needed << " " << names.join(u' ').toStdString();
    // Each control below the one before, or beside it on the right.
    for (size_t i = 1; i < visited.size(); ++i) {
        // Both rectangles are mapped to dialog coordinates, so widgets inside different group
        // boxes can be compared.
        const QRect before(visited[i - 1]->mapTo(&dialog, QPoint()), visited[i - 1]->size());
        const QRect now(visited[i]->mapTo(&dialog, QPoint()), visited[i]->size());
        // Below means the new top is at or under the previous widget's centre line.
        const bool below = now.top() >= before.center().y();
        // Beside means the centres lie within half the previous height plus 4 pixels and the new
        // widget starts further right. Example: previous height 24 and centre y 100, new centre y
        // 110: 10 < 12 + 4, so it counts if it is to the right.
        const bool beside =
            std::abs(now.center().y() - before.center().y()) < before.height() / 2 + 4 && now.left() > before.left();
        EXPECT_TRUE(below || beside) << names.join(u' ').toStdString() << ": " << names[int(i)].toStdString();
    }
}

// Where the style puts "Annulla" left of "Stampa", as GNOME's does, Tab
// still goes over the buttons from left to right.
TEST_F(PrinterDialogTest, TabGoesOverTheButtonsFromLeftToRightWhereverTheStyleSetsThem)
{
    // A proxy style that reports the GNOME button order and leaves every other hint to the wrapped
    // style.
    class CancelFirst : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *data) const override
        {
            return hint == SH_DialogButtonLayout ? int(QDialogButtonBox::GnomeLayout)
                                                 : QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    const QString before = QApplication::style()->name();
    // Wraps a fresh instance of the current style, found by name. QApplication takes ownership of
    // the style it is given.
    QApplication::setStyle(new CancelFirst(QStyleFactory::create(before)));
    {
        PrinterDialog gnome(QStringLiteral("Riepilogo dati"), 5);
        waitForPrinters(&gnome);
        gnome.show();
        gnome.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gnome));
        auto *buttonBox = gnome.findChild<QDialogButtonBox *>();
        QWidget *stampa = buttonBox->button(QDialogButtonBox::Ok);
        QWidget *annulla = buttonBox->button(QDialogButtonBox::Cancel);
        // Checks the style really put Annulla left of Stampa; otherwise the test would prove
        // nothing.
        ASSERT_LT(annulla->mapTo(&gnome, QPoint()).x(), stampa->mapTo(&gnome, QPoint()).x());
        // Once round from the printer, where the focus starts.
        std::vector<QWidget *> visited{QApplication::focusWidget()};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == visited.front())
                break;
            visited.push_back(QApplication::focusWidget());
        }
        // Position in the Tab round, or visited.size() when the widget was never reached.
        const auto at = [&](QWidget *widget) {
            return std::find(visited.begin(), visited.end(), widget) - visited.begin();
        };
        EXPECT_EQ(visited.front()->objectName(), QStringLiteral("printers"));
        EXPECT_LT(at(annulla), at(stampa));
        // Stampa was reached within the round, not merely absent from it.
        EXPECT_LT(at(stampa), qsizetype(visited.size()));
    }
    // Puts the plain style back for the tests that follow.
    QApplication::setStyle(QStyleFactory::create(before));
}

TEST_F(PrinterDialogTest, EnterPrintsEscapeCancelsAndSpacePressesOnlyTheFocusedButton)
{
    auto *buttonBox = dialog.findChild<QDialogButtonBox *>();
    QWidget *stampa = buttonBox->button(QDialogButtonBox::Ok);
    QWidget *annulla = buttonBox->button(QDialogButtonBox::Cancel);
    // One key press: the widget focused, the key, and the result expected.
    struct Key {
        QWidget *focus;
        Qt::Key key;
        int result; // -1: the dialog stays open
    };
    // Return and Enter accept from any field or button, even with Annulla focused, because Stampa
    // stays the default. Space presses only the focused button: Stampa accepts, Annulla rejects,
    // "reverse" toggles, and the chooser button opens the chooser with the dialog left open.
    const std::vector<Key> keys{
        {field("filename"), Qt::Key_Return, QDialog::Accepted},
        {dialog.findChild<QSpinBox *>(QStringLiteral("copies")), Qt::Key_Enter, QDialog::Accepted},
        {dialog.findChild<QWidget *>(QStringLiteral("btnSfoglia")), Qt::Key_Return, QDialog::Accepted},
        {dialog.findChild<QWidget *>(QStringLiteral("reverse")), Qt::Key_Return, QDialog::Accepted},
        {annulla, Qt::Key_Return, QDialog::Accepted}, // Tab to Annulla does not make it the default
        {field("filename"), Qt::Key_Escape, QDialog::Rejected},
        {stampa, Qt::Key_Space, QDialog::Accepted},
        {annulla, Qt::Key_Space, QDialog::Rejected},
        {dialog.findChild<QWidget *>(QStringLiteral("reverse")), Qt::Key_Space, -1},
        {dialog.findChild<QWidget *>(QStringLiteral("btnSfoglia")), Qt::Key_Space, -1},
    };
    for (const Key &key : keys) {
        const std::unique_ptr<char[]> keyName(QTest::toString(key.key)); // QTest's own, to free
        const std::string what = key.focus->objectName().toStdString() + " " + keyName.get();
        // -1 is the no-result value here, so a key that neither accepts nor rejects leaves it at
        // -1.
        dialog.setResult(-1);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        key.focus->setFocus();
        // Counts the chooser's openings so far, so this key's opening can be told apart.
        const size_t proposals = fake.saveProposals.size();
        QTest::keyClick(key.focus, key.key);
        EXPECT_EQ(dialog.result(), key.result) << what;
        EXPECT_EQ(dialog.isVisible(), key.result == -1) << what;
        // Return on the chooser button must not open it; Space must open it exactly once.
        if (key.focus->objectName() == QStringLiteral("btnSfoglia")) {
            EXPECT_EQ(fake.saveProposals.size(), proposals + (key.key == Qt::Key_Space ? 1 : 0)) << what;
        }
    }
    // Space on "reverse" turned it on, and no other choice moved.
    EXPECT_TRUE(dialog.findChild<QAbstractButton *>(QStringLiteral("reverse"))->isChecked());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PrinterDialogTest, ThePrintPathRefusesALinkAtThePdfsNameAndMakesNothing)
{
    const QString target = path(QStringLiteral("altrove.pdf"));
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("collegato.pdf"))));
    // A one-memo document, so print has something to print.
    Document document(QStringLiteral("Riepilogo"));
    document.addMemo(QStringLiteral("txtRiga"), {10, 10, 100, 6}, QStringLiteral("Rossi"));
    // Runs when the print dialog is shown modally, and answers it with the link's name as the
    // file.
    fake.onModal([&](QDialog *shown) {
        answerPrintDialog(shown, {.file = path(QStringLiteral("collegato.pdf"))});
        // Refused: the dialog stays, and the user cancels it.
        EXPECT_TRUE(shown->isVisible());
    });
    // print reports nothing printed, with the link refusal as its one message.
    EXPECT_FALSE(print(document));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, records::LinkRefused(path(QStringLiteral("collegato.pdf"))).message());
    EXPECT_FALSE(QFile::exists(target));
}

// Stand-ins for the print system's questions: the queues listed, each
// queue's details, and questions held until the test lets them go. The state
// is shared with the workers, which may outlive the test.
struct Asked {
    // Guards every field below. The test thread and the question threads read and write them at
    // the same time.
    std::mutex lock;
    // Answered with no queues unless a test sets some.
    QueueList list{PrintSystemAnswer::Answered, {}};
    // Looked up with operator[] in the details question. A queue with no entry gets a
    // default-constructed QueueDetails, which is also added to the map.
    std::map<QByteArray, QueueDetails> details;
    // A question whose name is here waits until release() removes it.
    std::set<QByteArray> held; // queue names; "" holds the list
    // With false, a held question ignores the stop request and still answers once released.
    bool heedStop = true;      // a held question ends when told to stop
    // Names of questions in the order they ended, stopped or answered; "" is the list.
    std::vector<QByteArray> stopped, answered;
    // The printers found on the network, handed over as the test adds them;
    // the browsing goes on until it is told to stop.
    std::vector<PrintQueue> found;
    // Counts browses that ended on a stop request; browsesEnded counts those that ended by
    // themselves.
    int browsesStopped = 0;
    bool browseEnds = false; // the browsing ends once it has handed over what was found
    int browsesEnded = 0;

    // Polls every 2 ms. given remembers how many found printers were already handed over, so each
    // is handed over once and later additions are picked up on the next pass. browseEnds is
    // checked before the stop request.
    PrintSystemAnswer browse(LifeSign &life, const PrintQuestions::Found &hand)
    {
        // The sleep sits in the loop's increment, which runs after the lock_guard of the body is
        // destroyed, so the lock is not held while sleeping.
        for (size_t given = 0;; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
            const std::lock_guard hold(lock);
            for (; given < found.size(); ++given)
                hand(found[given]);
            if (browseEnds) {
                ++browsesEnded;
                return PrintSystemAnswer::Answered;
            }
            if (life.stopAsked()) {
                ++browsesStopped;
                return PrintSystemAnswer::Answered;
            }
        }
    }
    // Taken under the lock, because browse reads found from its own thread.
    void find(PrintQueue queue)
    {
        const std::lock_guard hold(lock);
        found.push_back(std::move(queue));
    }

    // Polls every 2 ms, and the lock is released before each sleep. With heedStop, a stop request
    // ends the question with a default-constructed answer. Otherwise it waits until its name is
    // not held, then answers from answer() while the lock is held. An unheld question is answered
    // at the first pass.
    template <class Answer>
    Answer give(const QByteArray &what, LifeSign &life, const std::function<Answer()> &answer)
    {
        for (;;) {
            {
                const std::lock_guard hold(lock);
                if (heedStop && life.stopAsked()) {
                    stopped.push_back(what);
                    return Answer{};
                }
                if (!held.count(what)) {
                    answered.push_back(what);
                    return answer();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Lets a held question answer at its next poll.
    void release(const QByteArray &what)
    {
        const std::lock_guard hold(lock);
        held.erase(what);
    }
    // Waits up to 3000 ms and takes the lock for each evaluation, so reading the logs does not
    // race the question threads. qWaitFor keeps the event loop running meanwhile.
    template <class Seen>
    bool saw(Seen seen)
    {
        return QTest::qWaitFor(
            [&] {
                const std::lock_guard hold(lock);
                return seen();
            },
            3000);
    }
};

// An installed queue: no instance, not the default, and no device URI.
PrintQueue queue(const char *name, std::vector<JobOption> options = {})
{
    return {.name = name, .instance = {}, .isDefault = false, .options = std::move(options), .deviceUri = {}};
}

// A printer found on the network, with no queue yet.
PrintQueue foundPrinter(const char *name)
{
    PrintQueue printer = queue(name);
    // A device URI is what tells a found printer from an installed queue; the request hands it on
    // (see PrintersFoundOnTheNetworkJoinTheQueuesOnceEach).
    printer.deviceUri = QByteArray("ipps://") + name + ".local:631/ipp/print";
    return printer;
}

// An answered printer the server knows. Sides and grey defaults are given only when the queue has
// one.
QueueDetails details(bool twoSided, bool colour, std::optional<Sides> sides = {}, std::optional<bool> grey = {})
{
    return {.answer = PrintSystemAnswer::Answered,
            .known = true,
            .twoSided = twoSided,
            .colour = colour,
            .sidesDefault = sides,
            .greyDefault = grey};
}

// The three questions capture their own copy of the shared_ptr, so a question thread that outlives
// the fixture still reaches a live Asked.
class PrinterDialogChoices : public VelmoraTest {
protected:
    // asked is declared before previous, so it is initialised first and the lambdas below copy a
    // pointer that is already set.
    PrinterDialogChoices()
        : previous(setPrintQuestions(
            {.queues = [asked = asked](
                           LifeSign &life) { return asked->give<QueueList>("", life, [&] { return asked->list; }); },
             .details =
                 [asked = asked](const PrintQueue &queue, LifeSign &life) {
                     return asked->give<QueueDetails>(queue.name, life, [&] { return asked->details[queue.name]; });
                 },
             .browse = [asked = asked](LifeSign &life,
                                       const PrintQuestions::Found &found) { return asked->browse(life, found); }}))
    {}
    // The dialog goes first, so its questions are told to stop before the previous questions are
    // put back.
    ~PrinterDialogChoices() override
    {
        dialog.reset();
        setPrintQuestions(previous);
    }
    // make_unique builds the new dialog before the assignment destroys the old one, so both
    // briefly exist.
    void open(int pages = 5)
    {
        dialog = std::make_unique<PrinterDialog>(QStringLiteral("Riepilogo dati"), pages);
        dialog->show();
    }
    // Reports a missing control by name. EXPECT rather than ASSERT, since ASSERT cannot be used in
    // a function that returns a value.
    template <class Control = QAbstractButton>
    Control *control(const char *name) const
    {
        auto *found = dialog->findChild<Control *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox *printers() const { return control<QComboBox>("printers"); }
    // findText gives -1 for an absent entry, and setCurrentIndex(-1) leaves nothing chosen.
    void choose(const QString &entry) { printers()->setCurrentIndex(printers()->findText(entry)); }
    // Waits until the dialog offers two-sided and grey as the details say.
    bool offering(bool twoSided, bool colour) const
    {
        return QTest::qWaitFor(
            [&] {
                return control<QGroupBox>("duplex")->isEnabled() == twoSided
                       && control<QGroupBox>("colorMode")->isEnabled() == colour;
            },
            3000);
    }
    // The first checked side button, or an empty string when none is checked.
    QString sidesShown() const
    {
        for (const char *side : {"noDuplex", "duplexLong", "duplexShort"})
            if (control(side)->isChecked())
                return QString::fromLatin1(side);
        return {};
    }
    void pressStampa() { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    PrintQuestions previous;
    std::unique_ptr<PrinterDialog> dialog;
};

TEST_F(PrinterDialogChoices, TwoSidedAndGreyStartFromTheSavedChoiceElseTheQueuesDefault)
{
    // The queue's saved options and details, the side and grey shown, then the sides, ink and
    // colour mode of the request.
    struct Start {
        const char *what;
        std::vector<JobOption> saved;
        QueueDetails details;
        const char *sidesShown;
        bool greyShown;
        Sides sides;
        Ink ink;
        ColourMode colour; // what the job says
    };
    // A saved choice beats the queue's default, and a printer without a feature overrides both.
    // "saved two-sided, printer one side" shows one side. A printer without colour leaves the
    // job's colour Unsaid even when the queue's default is grey. "Sides" in capitals is still read
    // as the saved sides.
    const std::vector<Start> starts{
        {"nothing said", {}, details(true, true), "noDuplex", false, Sides::One, Ink::Colour, ColourMode::Colour},
        {"queue two-sided",
         {},
         details(true, true, Sides::LongEdge),
         "duplexLong",
         false,
         Sides::LongEdge,
         Ink::Colour,
         ColourMode::Colour},
        {"saved short edge",
         {{"sides", "two-sided-short-edge"}},
         details(true, true, Sides::LongEdge),
         "duplexShort",
         false,
         Sides::ShortEdge,
         Ink::Colour,
         ColourMode::Colour},
        {"saved one side",
         {{"Sides", "one-sided"}},
         details(true, false, Sides::LongEdge),
         "noDuplex",
         false,
         Sides::One,
         Ink::Colour,
         ColourMode::Unsaid},
        {"saved two-sided, printer one side",
         {{"sides", "two-sided-long-edge"}},
         details(false, true),
         "noDuplex",
         false,
         Sides::One,
         Ink::Colour,
         ColourMode::Colour},
        {"queue grey", {}, details(false, true, {}, true), "noDuplex", true, Sides::One, Ink::Grey, ColourMode::Grey},
        {"saved grey",
         {{"print-color-mode", "monochrome"}},
         details(true, true, {}, false),
         "noDuplex",
         true,
         Sides::One,
         Ink::Grey,
         ColourMode::Grey},
        {"saved colour",
         {{"print-color-mode", "color"}},
         details(true, true, {}, true),
         "noDuplex",
         false,
         Sides::One,
         Ink::Colour,
         ColourMode::Colour},
        {"queue grey, printer black",
         {},
         details(true, false, {}, true),
         "noDuplex",
         false,
         Sides::One,
         Ink::Colour,
         ColourMode::Unsaid},
    };
    // Each row opens a new dialog, which replaces the previous one.
    for (const Start &start : starts) {
        asked->list.queues = {queue("Ufficio", start.saved)};
        asked->details["Ufficio"] = start.details;
        open();
        // Waits until the details are applied before reading what is shown.
        ASSERT_TRUE(offering(start.details.twoSided, start.details.colour)) << start.what;
        EXPECT_EQ(printers()->currentText(), QStringLiteral("Ufficio")) << start.what;
        EXPECT_EQ(sidesShown(), QString::fromLatin1(start.sidesShown)) << start.what;
        EXPECT_EQ(control("grayscale")->isChecked(), start.greyShown) << start.what;
        pressStampa();
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << start.what;
        EXPECT_EQ(dialog->request().sides, start.sides) << start.what;
        EXPECT_EQ(dialog->request().ink, start.ink) << start.what;
        EXPECT_EQ(jobColour(dialog->request()), start.colour) << start.what;
    }
}

// Each side the user clicks is the one the job asks for, one side too after
// the queue's two-sided start.
TEST_F(PrinterDialogChoices, TheSideClickedIsTheSideAskedFor)
{
    asked->list.queues = {queue("Ufficio", {})};
    asked->details["Ufficio"] = details(true, true, Sides::LongEdge);
    // Each side in turn. duplexShort is clicked first, so the click on noDuplex or duplexLong
    // changes a choice the user made.
    for (const auto &[side, sides] : std::vector<std::pair<const char *, Sides>>{
             {"duplexShort", Sides::ShortEdge}, {"noDuplex", Sides::One}, {"duplexLong", Sides::LongEdge}}) {
        open();
        ASSERT_TRUE(offering(true, true)) << side;
        EXPECT_FALSE(control<QLabel>("lblStato")->isVisible()) << side; // nothing to say
        control("duplexShort")->click();
        control(side)->click();
        pressStampa();
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << side;
        EXPECT_EQ(dialog->request().sides, sides) << side;
        // Each copy starts a sheet of its own: two pages to a sheet on both sides.
        EXPECT_EQ(dialog->request().pages.pagesPerSheet, sides == Sides::One ? 1 : 2) << side;
    }
}

// Once the answers came, the dialog says nothing more, however long it stays
// open; a file chosen after a printer saved as grey starts in colour.
TEST_F(PrinterDialogChoices, AnswersTakenAreNotWaitedForAgainAndAFileStartsInColour)
{
    // The dialog gives up on a silent answer after 100 ms.
    setPrintLimits({.silence = std::chrono::milliseconds(100)});
    asked->list.queues = {queue("Ufficio", {{"print-color-mode", "monochrome"}})};
    asked->details["Ufficio"] = details(true, true);
    open();
    ASSERT_TRUE(offering(true, true));
    EXPECT_TRUE(control("grayscale")->isChecked());
    // Four times the 100 ms silence, to show no silence message comes after the answers are in.
    QTest::qWait(400); // more than the window's patience
    EXPECT_FALSE(control<QLabel>("lblStato")->isVisible()) << control<QLabel>("lblStato")->text().toStdString();
    printers()->setCurrentIndex(printers()->count() - 1); // "Stampa su file (PDF)"
    EXPECT_TRUE(control("color")->isChecked());
    // Back to the default limits for later tests.
    setPrintLimits({});
}

// A printer the print server does not know offers one side, whatever the
// user saved for it.
TEST_F(PrinterDialogChoices, APrinterTheServerDoesNotKnowGoesOnOneSideWhateverWasSaved)
{
    asked->list.queues = {queue("Ufficio", {{"sides", "two-sided-long-edge"}})};
    asked->details["Ufficio"] = {.answer = PrintSystemAnswer::Answered,
                                 .known = false,
                                 .twoSided = false,
                                 .colour = false,
                                 .sidesDefault = {},
                                 .greyDefault = {}};
    open();
    // The status reports an unknown printer. The two-sided choice saved for it is not applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("lblStato")->text() == kPrinterUnknown; }, 3000));
    EXPECT_EQ(sidesShown(), QStringLiteral("noDuplex"));
    pressStampa();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->request().sides, Sides::One);
}

TEST_F(PrinterDialogChoices, AnotherPrinterBringsItsOwnStartUnlessTheUserChoseHere)
{
    // Ufficio starts long-edge in colour. Sala's saved short edge beats its one-sided default, and
    // it starts grey. Cassa has no defaults, so it starts one-sided in colour.
    asked->list.queues = {queue("Ufficio"), queue("Sala", {{"sides", "two-sided-short-edge"}}), queue("Cassa")};
    asked->details["Ufficio"] = details(true, true, Sides::LongEdge, false);
    asked->details["Sala"] = details(true, true, Sides::One, true);
    asked->details["Cassa"] = details(true, true);
    open();
    ASSERT_TRUE(offering(true, true));
    EXPECT_EQ(sidesShown(), QStringLiteral("duplexLong"));
    choose(QStringLiteral("Sala"));
    ASSERT_TRUE(offering(true, true));
    EXPECT_EQ(sidesShown(), QStringLiteral("duplexShort"));
    EXPECT_TRUE(control("grayscale")->isChecked());
    choose(QStringLiteral("Cassa"));
    ASSERT_TRUE(offering(true, true));
    EXPECT_EQ(sidesShown(), QStringLiteral("noDuplex"));
    EXPECT_TRUE(control("color")->isChecked());
    // The user's own choice goes with them to another printer that has it.
    control("duplexLong")->click();
    control("grayscale")->click();
    choose(QStringLiteral("Sala"));
    ASSERT_TRUE(offering(true, true));
    EXPECT_EQ(sidesShown(), QStringLiteral("duplexLong"));
    EXPECT_TRUE(control("grayscale")->isChecked());
    // Colour chosen here stays too, over a printer that starts in grey.
    control("color")->click();
    // Going by way of Cassa shows the user's colour survives more than one change of printer.
    choose(QStringLiteral("Cassa"));
    choose(QStringLiteral("Sala"));
    ASSERT_TRUE(offering(true, true));
    EXPECT_TRUE(control("color")->isChecked());
    control("grayscale")->click();
    // A file has one side, and keeps the grey.
    choose(kPrintToFile);
    EXPECT_EQ(sidesShown(), QStringLiteral("noDuplex"));
    EXPECT_TRUE(control("grayscale")->isChecked());
    pressStampa();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->request().sides, Sides::One);
    EXPECT_EQ(dialog->request().ink, Ink::Grey);
    EXPECT_FALSE(dialog->request().queue);
}

TEST_F(PrinterDialogChoices, APrintersLateDetailsAreNotAppliedToThePrinterChosenMeanwhile)
{
    // The held Ufficio question answers after the dialog has moved on.
    asked->heedStop = false; // the late answer does come
    asked->list.queues = {queue("Ufficio"), queue("Cassa")};
    asked->details["Ufficio"] = details(true, true, Sides::LongEdge, true);
    asked->details["Cassa"] = details(false, false);
    asked->held = {"Ufficio"};
    open();
    // Three entries: the two queues and the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 3; }, 3000));
    choose(QStringLiteral("Cassa"));
    // The list and Cassa's details are answered while Ufficio is still held.
    ASSERT_TRUE(asked->saw([&] { return asked->answered == std::vector<QByteArray>{"", "Cassa"}; }));
    // Gives the dialog time to apply Cassa's details before Ufficio's arrive.
    QTest::qWait(60);
    asked->release("Ufficio");
    // The third answer is Ufficio's late one; the pause after it lets it reach the dialog.
    ASSERT_TRUE(asked->saw([&] { return asked->answered.size() == 3; }));
    QTest::qWait(100);
    EXPECT_FALSE(control<QGroupBox>("duplex")->isEnabled());
    EXPECT_FALSE(control<QGroupBox>("colorMode")->isEnabled());
    EXPECT_EQ(sidesShown(), QStringLiteral("noDuplex"));
    EXPECT_TRUE(control("color")->isChecked());
    EXPECT_EQ(control<QLabel>("lblStato")->text(), QString());
    pressStampa();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->request().queue->name, QByteArray("Cassa"));
    EXPECT_EQ(dialog->request().sides, Sides::One);
    EXPECT_EQ(dialog->request().ink, Ink::Colour);
}

TEST_F(PrinterDialogChoices, AFileChosenBeforeThePrintersArriveStaysChosenAndItsNameIsCheckedOnlyForAFile)
{
    asked->list.queues = {queue("Ufficio")};
    asked->details["Ufficio"] = details(true, true);
    asked->held = {""};
    open();
    // Only the file entry exists while the list is held.
    ASSERT_EQ(printers()->count(), 1);
    printers()->setCurrentIndex(0);
    asked->release("");
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 2; }, 3000));
    // Leaves time for any late change of choice after the queue arrives.
    QTest::qWait(60);
    EXPECT_EQ(printers()->currentText(), kPrintToFile);
    EXPECT_TRUE(control<QLineEdit>("filename")->isEnabled());
    // A printer does not need the file's name.
    control<QLineEdit>("filename")->clear();
    choose(QStringLiteral("Ufficio"));
    pressStampa();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->request().queue->name, QByteArray("Ufficio"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PrinterDialogChoices, WhileLookingForThePrintersTheDialogSaysSoOnce)
{
    asked->held = {""};
    open();
    QApplication::processEvents();
    // Counts every visible label and every combo box text or placeholder that mentions the search.
    // Exactly one place may say it.
    int said = 0;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        said += label->isVisible() && label->text().contains(kLookingForPrinters);
    for (QComboBox *box : dialog->findChildren<QComboBox *>())
        said +=
            box->currentText().contains(kLookingForPrinters) || box->placeholderText().contains(kLookingForPrinters);
    EXPECT_EQ(said, 1);
    EXPECT_EQ(control<QLabel>("lblStato")->text(), kLookingForPrinters);
    // Nothing chosen yet: nothing to print on, even by the keyboard.
    EXPECT_FALSE(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    // Even accept() called directly leaves the dialog open while nothing is chosen.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PrinterDialogChoices, AQuestionWhoseDialogClosedIsToldToStop)
{
    // The number of workers before, so the end of the test can check that none are left.
    const int before = ui::workersAtWork();
    // The list, when the dialog is cancelled or destroyed while it is asked.
    for (const bool destroyed : {false, true}) {
        asked->held = {""};
        open();
        if (destroyed)
            dialog.reset();
        else
            dialog->reject();
        EXPECT_TRUE(asked->saw([&] { return asked->stopped.size() == size_t(destroyed) + 1; })) << destroyed;
    }
    // A printer's details, when another is chosen and when the dialog closes.
    asked->held = {"Ufficio", "Cassa"};
    asked->list.queues = {queue("Ufficio"), queue("Cassa")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 3; }, 3000));
    choose(QStringLiteral("Cassa"));
    // Choosing Cassa stops the question still waiting on Ufficio.
    EXPECT_TRUE(asked->saw([&] { return asked->stopped.back() == "Ufficio"; }));
    dialog.reset();
    EXPECT_TRUE(asked->saw([&] { return asked->stopped.back() == "Cassa"; }));
    // All question threads have ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::workersAtWork() <= before; }, 3000));
}

TEST_F(PrinterDialogChoices, WhatThePrintSystemSaidIsShownAndAFileStaysPossible)
{
    // Default-constructed details stand for a printer that never answered.
    QueueDetails silentPrinter;
    QueueDetails unknownPrinter = details(true, true);
    unknownPrinter.known = false;
    struct Said {
        QueueList list;
        QueueDetails printer;
        QString status;
        QString entry;
    };
    // The list's answer or the printer's details, then the status shown and the entry chosen.
    // Whatever is said, the file stays the last entry. Its name, chooser and colour are open only
    // when the file is chosen.
    const std::vector<Said> answers{
        {{PrintSystemAnswer::Silent, {}}, {}, kPrintSystemSilent, kPrintToFile},
        {{PrintSystemAnswer::Unreachable, {}}, {}, kPrintSystemAbsent, kPrintToFile},
        {{PrintSystemAnswer::Answered, {}}, {}, kNoPrinter, kPrintToFile},
        {{PrintSystemAnswer::Answered, {queue("Ufficio")}}, silentPrinter, kPrinterSilent, QStringLiteral("Ufficio")},
        {{PrintSystemAnswer::Answered, {queue("Ufficio")}}, unknownPrinter, kPrinterUnknown, QStringLiteral("Ufficio")},
    };
    for (const Said &said : answers) {
        asked->list = said.list;
        asked->details["Ufficio"] = said.printer;
        open();
        auto *status = control<QLabel>("lblStato");
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == said.status; }, 3000))
            << status->text().toStdString();
        EXPECT_EQ(printers()->currentText(), said.entry);
        EXPECT_EQ(printers()->itemText(printers()->count() - 1), kPrintToFile);
        EXPECT_FALSE(control<QGroupBox>("duplex")->isEnabled());
        EXPECT_EQ(control<QGroupBox>("colorMode")->isEnabled(), said.entry == kPrintToFile);
        for (const char *file : {"filename", "btnSfoglia"})
            EXPECT_EQ(control<QWidget>(file)->isEnabled(), said.entry == kPrintToFile) << file;
    }
    // Said also where the user chose the file before the answer came.
    asked->list = {PrintSystemAnswer::Silent, {}};
    asked->held = {""};
    open();
    printers()->setCurrentIndex(0);
    asked->release("");
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("lblStato")->text() == kPrintSystemSilent; }, 3000));
}

TEST_F(PrinterDialogChoices, APrintSystemIsWaitedForWhileItShowsLifeAndGivenUpOnceSilent)
{
    // Silence ends the wait after 100 ms.
    setPrintLimits({.silence = std::chrono::milliseconds(100), .progressAfter = std::chrono::milliseconds(1000)});
    // About 400 ms of life in 10 ms steps, then silence until told to stop.
    const PrintQuestions stillAlive = setPrintQuestions({.queues = [](LifeSign &life) {
        // Signs of life for a while, far longer than the window's patience, then silence.
        for (int i = 0; i < 40; ++i) {
            life.seen();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!life.stopAsked())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return QueueList{};
    }});
    open();
    QElapsedTimer clock;
    clock.start();
    auto *status = control<QLabel>("lblStato");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == kPrintSystemSilent; }, 3000));
    // At least the 400 ms of life plus the 100 ms of silence before the dialog gives up.
    EXPECT_GE(clock.elapsed(), 400 + 100);
    EXPECT_EQ(printers()->currentText(), kPrintToFile);
    // Destroyed before the question is put back, so its thread is told to stop.
    dialog.reset();
    setPrintQuestions(stillAlive);
    setPrintLimits({});
}

// The printers the system finds on the network join the queues as they
// come, before or after the queues, never twice under a queue's name, and a
// found one is handed on as found, for the print system to make its queue.
TEST_F(PrinterDialogChoices, PrintersFoundOnTheNetworkJoinTheQueuesOnceEach)
{
    // The entries joined by '|', for readable failures.
    const auto rows = [&] {
        QStringList shown;
        for (int i = 0; i < printers()->count(); ++i)
            shown << printers()->itemText(i);
        return shown.join(u'|').toStdString();
    };
    asked->list.queues = {queue("Ufficio"), queue("Sala")};
    asked->details["Ufficio"] = details(true, true);
    asked->held = {""};
    // Found before the queues are listed, so they show up first.
    asked->find(foundPrinter("Terrazza"));
    asked->find(foundPrinter("sala")); // a queue already, by the print system's rule
    open();
    // Three entries while the queues are held: Terrazza, sala, and the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 3; }, 3000)) << rows();
    EXPECT_EQ(rows(), "Terrazza|sala|" + kPrintToFile.toStdString());
    EXPECT_EQ(printers()->currentIndex(), -1); // the default comes with the queues
    EXPECT_EQ(control<QLabel>("lblStato")->text(), kLookingForPrinters);
    asked->release("");
    // Once the queues come, "sala" merges into the queue "Sala": names are compared without regard
    // to case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 4; }, 3000)) << rows();
    EXPECT_EQ(rows(), "Ufficio|Sala|Terrazza|" + kPrintToFile.toStdString());
    EXPECT_EQ(printers()->currentText(), QStringLiteral("Ufficio"));
    // Later ones come too; one found again is not listed again.
    asked->find(foundPrinter("Cucina"));
    asked->find(foundPrinter("Terrazza"));
    // Terrazza again, and UFFICIO matching a queue, add nothing; only Cucina is new, making five.
    asked->find(foundPrinter("UFFICIO"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 5; }, 3000)) << rows();
    // Leaves time for the duplicates to arrive, so the list below would show them if they were
    // added.
    QTest::qWait(60);
    EXPECT_EQ(rows(), "Ufficio|Sala|Terrazza|Cucina|" + kPrintToFile.toStdString());
    EXPECT_EQ(printers()->currentText(), QStringLiteral("Ufficio")); // what was chosen stays
    {
        // and is not asked about again
        const std::lock_guard hold(asked->lock);
        EXPECT_EQ(std::count(asked->answered.begin(), asked->answered.end(), "Ufficio"), 1);
    }
    // Cucina is asked about under its own name, so it gets details before it is chosen.
    asked->details["Cucina"] = details(true, true);
    choose(QStringLiteral("Cucina"));
    pressStampa();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->request().queue);
    EXPECT_EQ(dialog->request().queue->name, QByteArray("Cucina"));
    // The request carries the found printer's device URI.
    EXPECT_EQ(dialog->request().queue->deviceUri, foundPrinter("Cucina").deviceUri);
    dialog.reset();
    // Destroying the dialog stops the network browse once.
    EXPECT_TRUE(asked->saw([&] { return asked->browsesStopped == 1; }));
}

// With no queue installed, a printer found is offered, and the dialog no
// longer says there is none; the file stays chosen until the user chooses.
TEST_F(PrinterDialogChoices, APrinterFoundWhereNoQueueIsInstalledIsOffered)
{
    open();
    // No queues are installed, so the status first says there is no printer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("lblStato")->text() == kNoPrinter; }, 3000));
    asked->find(foundPrinter("Terrazza"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->count() == 2; }, 3000));
    EXPECT_EQ(printers()->itemText(0), QStringLiteral("Terrazza"));
    EXPECT_EQ(printers()->currentText(), kPrintToFile);
    EXPECT_FALSE(control<QLabel>("lblStato")->isVisible()) << control<QLabel>("lblStato")->text().toStdString();
}

// Once the printers are listed, the chosen one has told what it offers and
// the network has been browsed, the dialog stops looking: it no longer wakes.
TEST_F(PrinterDialogChoices, OnceEverythingIsAnsweredTheDialogStopsLooking)
{
    // The browse returns once it has handed over what was found.
    asked->browseEnds = true;
    asked->list.queues = {queue("Ufficio")};
    asked->details["Ufficio"] = details(true, true);
    open();
    ASSERT_TRUE(offering(true, true));
    ASSERT_TRUE(asked->saw([&] { return asked->browsesEnded == 1; }));
    QTest::qWait(100); // the last look takes what came
    // Counts timer events delivered to QTimer objects anywhere in the program. Returning false
    // lets each event go on.
    class Ticks : public QObject {
    public:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            count += event->type() == QEvent::Timer && qobject_cast<QTimer *>(watched);
            return false;
        }
        int count = 0;
    } ticks;
    QApplication::instance()->installEventFilter(&ticks);
    QTest::qWait(400);
    QApplication::instance()->removeEventFilter(&ticks);
    // Fewer than 3 timer ticks in 400 ms, so the dialog has stopped polling.
    EXPECT_LT(ticks.count, 3);
}

// Stampa pressed before the chosen printer told what it offers: the job
// leaves the sides and the colour to the queue, unless the user saved them.
// Where copies or reverse order lay the pages out by sheets, the sides are
// waited for (the dialog says so); a printer silent meanwhile is not taken
// as offering nothing either.
TEST_F(PrinterDialogChoices, StampaBeforeThePrintersDetailsLeavesToTheQueueWhatItHasNotTold)
{
    setPrintLimits({.silence = std::chrono::milliseconds(100)});
    const std::vector<JobOption> savedShortGrey{{"sides", "two-sided-short-edge"}, {"print-color-mode", "monochrome"}};
    struct Case {
        const char *what;
        std::vector<JobOption> saved;
        int copies;
        bool reverse;
        bool waits;
        bool silent; // the details never come
        std::optional<Sides> sides;
        ColourMode colour;
        int perSheet;
    };
    // With one copy and nothing saved, the job leaves sides and colour to the queue. A saved
    // choice is used without waiting. Two copies or reverse order wait, then take the queue's long
    // edge and colour, two pages to a sheet. When the details never come, the wait ends on silence
    // and both stay unset.
    const std::vector<Case> cases{
        {"one copy", {}, 1, false, false, false, std::nullopt, ColourMode::Unsaid, 1},
        {"one copy, saved", savedShortGrey, 1, false, false, false, Sides::ShortEdge, ColourMode::Grey, 2},
        {"saved colour", {{"print-color-mode", "color"}}, 1, false, false, false, std::nullopt, ColourMode::Colour, 1},
        {"two copies", {}, 2, false, true, false, Sides::LongEdge, ColourMode::Colour, 2},
        {"reverse", {}, 1, true, true, false, Sides::LongEdge, ColourMode::Colour, 2},
        {"two copies, saved one side",
         {{"sides", "one-sided"}},
         2,
         false,
         false,
         false,
         Sides::One,
         ColourMode::Unsaid,
         1},
        {"two copies, silent", {}, 2, false, true, true, std::nullopt, ColourMode::Unsaid, 1},
        {"two copies, silent, saved", savedShortGrey, 2, false, false, true, Sides::ShortEdge, ColourMode::Grey, 2},
    };
    for (const Case &c : cases) {
        asked->list.queues = {queue("Ufficio", c.saved)};
        asked->details["Ufficio"] = details(true, true, Sides::LongEdge, false);
        asked->held = {"Ufficio"};
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return printers()->currentText() == QStringLiteral("Ufficio"); }, 3000));
        control<QSpinBox>("copies")->setValue(c.copies);
        control("reverse")->setChecked(c.reverse);
        bool waited = false;
        // A zero-delay timer runs inside the wait that pressStampa starts when the dialog waits.
        // With the dialog as context, the call is dropped if that dialog is destroyed first.
        QTimer::singleShot(0, dialog.get(), [&] {
            // Stampa cannot be pressed again meanwhile.
            waited = dialog->isVisible() && control<QLabel>("lblStato")->text() == kWaitingForPrinter
                     && !dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled();
            if (!c.silent)
                asked->release("Ufficio");
        });
        pressStampa();
        EXPECT_EQ(waited, c.waits) << c.what;
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(dialog->request().sides, c.sides) << c.what;
        EXPECT_EQ(jobColour(dialog->request()), c.colour) << c.what;
        EXPECT_EQ(dialog->request().pages.pagesPerSheet, c.perSheet) << c.what;
        // A printer that stays silent through the wait is reported as silent.
        if (c.waits && c.silent) {
            EXPECT_EQ(control<QLabel>("lblStato")->text(), kPrinterSilent) << c.what;
        }
        // Nothing shown as chosen where nothing was.
        if (!c.waits || c.silent) {
            // No side is shown as chosen exactly when the job leaves the sides to the queue.
            EXPECT_EQ(sidesShown().isEmpty(), !c.sides) << c.what;
        }
        // Releases the question left held, so its thread ends before the next row.
        asked->release("Ufficio");
    }
    // A printer that was silent before Stampa is not waited for again.
    asked->list.queues = {queue("Ufficio")};
    // Default details: the printer never answers.
    asked->details["Ufficio"] = QueueDetails{};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("lblStato")->text() == kPrinterSilent; }, 3000));
    control<QSpinBox>("copies")->setValue(2);
    pressStampa();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Already known to be silent, so two copies no longer wait and the sides stay unset.
    EXPECT_EQ(dialog->request().sides, std::nullopt);
    setPrintLimits({});
}

// The copies start from those saved for the printer (lpoptions, or an
// instance); a count the user sets here stays for another printer.
TEST_F(PrinterDialogChoices, TheCopiesStartFromThoseSavedForThePrinter)
{
    // Ufficio saves 2 copies, Cassa saves 4, and Sala saves none.
    asked->list.queues = {queue("Ufficio", {{"copies", "2"}}), queue("Sala"), queue("Cassa", {{"copies", "4"}})};
    for (const char *name : {"Ufficio", "Sala", "Cassa"})
        asked->details[name] = details(true, true);
    open();
    auto *copies = control<QSpinBox>("copies");
    // Ufficio is the one chosen first, and its 2 copies are applied when it is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return copies->value() == 2; }, 3000)) << copies->value();
    EXPECT_TRUE(control("collate")->isEnabled());
    // The file and Sala, which have nothing saved, go back to 1. Returning to Ufficio brings its 2
    // back.
    choose(kPrintToFile);
    EXPECT_EQ(copies->value(), 1);
    choose(QStringLiteral("Sala"));
    EXPECT_EQ(copies->value(), 1);
    choose(QStringLiteral("Ufficio"));
    pressStampa();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->request().pages.copies, 2);
    // Once: the program draws them, the print system is not asked for them.
    const std::vector<JobOption> sent = jobOptions("A4", dialog->request().sides, dialog->request().queue->options);
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const JobOption &o) { return o.name == "copies"; }));
    EXPECT_EQ(pageSequence(1, dialog->request().pages).size(), 2u);

    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QSpinBox>("copies")->value() == 2; }, 3000));
    // A count set by the user here is kept when Cassa's saved 4 comes along.
    control<QSpinBox>("copies")->setValue(3);
    choose(QStringLiteral("Cassa"));
    EXPECT_EQ(control<QSpinBox>("copies")->value(), 3);
}

TEST(JobColour, TheJobSaysTheColourTheDialogShowedWhateverTheSavedOne)
{
    // A saved monochrome and a saved number-up that must pass through unchanged.
    const std::vector<JobOption> saved{{"print-color-mode", "monochrome"}, {"number-up", "2"}};
    // The order is media, sides, the colour the dialog showed (none when Unsaid), then the rest of
    // the saved options. The saved colour mode never appears on its own.
    const std::vector<std::pair<ColourMode, std::vector<JobOption>>> modes{
        {ColourMode::Unsaid, {{"media", "A4"}, {"sides", "one-sided"}, {"number-up", "2"}}},
        {ColourMode::Colour,
         {{"media", "A4"}, {"sides", "one-sided"}, {"print-color-mode", "color"}, {"number-up", "2"}}},
        {ColourMode::Grey,
         {{"media", "A4"}, {"sides", "one-sided"}, {"print-color-mode", "monochrome"}, {"number-up", "2"}}},
    };
    for (const auto &[mode, options] : modes)
        EXPECT_EQ(jobOptions("A4", Sides::One, saved, mode), options) << int(mode);
}

} // namespace
