/*
 * Provides the seam's real side and the switch between worlds. world() returns the installed World
 * or a RealWorld built on first use; setWorld also hands the same pointer to core as its place.
 * RealWorld shows Qt message boxes with Italian button texts and maps the button pressed onto
 * Answer, and sizes Qt's own file dialogs to the screen. openUrl runs the desktop opener through
 * openThroughDesktop, which waits for the process through waitUntil under a deadline, then either
 * reads how it ended or keeps watching it and reports a later failure through afterWaits.
 */
#include "ui/World.h"

#include "ui/Wait.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>

namespace ui {

namespace {
RealWorld &realWorld()
{
    // A function-local static, built on the first call rather than when the program loads.
    static RealWorld real;
    return real;
}
World *current = nullptr;
} // namespace

World &world() { return current ? *current : realWorld(); }

World *setWorld(World *w)
{
    World *previous = current;
    current = w;
    // core gets exactly the pointer installed here, nullptr included.
    core::setPlace(w);
    return previous;
}

Answer RealWorld::message(BoxKind kind, const QString &text, QWidget *parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral(" Velmora 2.0"));
    box.setText(text);
    switch (kind) {
    case BoxKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case BoxKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // button() returns null for a button the box does not carry, so Cancel is renamed only on the
    // first three kinds and Yes only on Question.
    if (QAbstractButton *cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("Annulla"));
    if (QAbstractButton *yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("Sì"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Every result not listed, Ok included, is read as Ok.
    default:
        return Answer::Ok;
    }
}

int RealWorld::showModal(QDialog *dialog) { return dialog->exec(); }

namespace {

bool openedWell(const QProcess &process)
{
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool openThroughDesktop(const QUrl &url, const QString &opener, int limitMs, const std::function<void()> &failedLater)
{
    // A local file goes as its path, which starts with "/": no argument is
    // ever taken for an option of the opener.
    auto *process = new QProcess;
    process->setProgram(opener);
    // A remote URL goes fully encoded, so it stays a single argument with its special characters
    // percent-escaped.
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    bool ended = false;
    // `ended` lives on this stack, so the connection is cut before returning: the lambda must
    // never write to it afterwards.
    const QMetaObject::Connection watching =
        QObject::connect(process, &QProcess::finished, process, [&ended] { ended = true; });
    const QDeadlineTimer limit(limitMs);
    // With limitMs 3000 and slices of 20 ms the wait looks at the process about 150 times; it ends
    // at the first slice where the process has finished or the deadline has passed.
    waitUntil([&] { return ended; }, [&] { return !limit.hasExpired(); });
    QObject::disconnect(watching);
    if (ended) {
        const bool opened = openedWell(*process);
        process->deleteLater();
        return opened;
    }
    // An opener that waits for the program it started is not stopped; one
    // that fails later is still said, once no wait runs: it may end while a
    // print job or a lock is waited for, and a box opened inside that wait
    // would hold it.
    QObject::connect(process, &QProcess::finished, process, [process, failedLater] {
        if (!openedWell(*process) && failedLater)
            afterWaits(failedLater);
        process->deleteLater();
    });
    return true;
}

bool RealWorld::openUrl(const QUrl &url, const std::function<void()> &failedLater)
{
    // Qt hands the target to xdg-open too, but does not wait for its answer.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // findExecutable searches PATH; without the opener, Qt's own call answers and failedLater is
    // never used.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    return openThroughDesktop(url, opener, 3000, failedLater);
}

QSize fileDialogSize(const QSize &available)
{
    // Example: a free area of 1920×1040 gives a bound of 1728×936, so 960×600; one of 800×600
    // gives 720×540.
    return QSize(960, 600).boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

void fitFileDialog(QFileDialog &dialog, const QSize &available)
{
    // Qt's own dialog is required here: a native one holds no QTreeView for findChild to reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(fileDialogSize(available));
    if (auto *list = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = list->header();
        // Without this the last column would take the spare width and the name column could not
        // stretch.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch); // the name takes the room left
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString RealWorld::openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The parent's screen, else the primary screen, else 1024×768 when no screen is known.
    fitFileDialog(dialog, screen ? screen->availableGeometry().size() : QSize(1024, 768));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives the empty text when the list is empty.
    return dialog.selectedFiles().value(0);
}

QString RealWorld::saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
                                const QString &suffix)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(suffix);
    // The folder is left empty because selectFile on the full path sets both the folder and the
    // name.
    dialog.selectFile(path);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    fitFileDialog(dialog, screen ? screen->availableGeometry().size() : QSize(1024, 768));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QDateTime RealWorld::now() { return QDateTime::currentDateTime(); }

QString RealWorld::programFolder()
{
    // The folder of the running executable, not the text the process was started with:
    // started from PATH or a desktop entry, that text has no folder in it.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void RealWorld::endProgram() { QCoreApplication::exit(0); }

void RealWorld::unexpectedError(const QString &what)
{
    // No parent, so the box belongs to no window, which may be gone by now.
    QMessageBox::critical(nullptr, QStringLiteral(" Velmora 2.0"), what);
}

} // namespace ui
