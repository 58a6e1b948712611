#pragma once
// The one seam through which the program touches the world outside it:
// message boxes, modal showing, the desktop opener, file dialogs,
// the clock, the program folder and the report of an unexpected error.
// The program installs the real world at start; tests install a fake.

#include "core/Place.h"

#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

namespace ui {

enum class BoxKind { Information, Warning, Error, Question, Plain };
enum class Answer { Ok, Cancel, Yes, No };

// It is also the core's place: the program folder and the clock.
class World : public core::Place {
public:
    // A modal message box. Information, Warning and Error carry OK and Cancel,
    // Question carries Yes and No, Plain a single OK.
    virtual Answer message(BoxKind kind, const QString &text, QWidget *parent) = 0;
    // Shows a dialog modally and returns its result code when it closes.
    virtual int showModal(QDialog *dialog) = 0;
    // Hands a URL (web, mailto or file) to the desktop; false when the
    // desktop says that no program could open it. Where the desktop has not
    // answered by the time the program stops waiting for it, `failedLater`,
    // when given, runs should it say so afterwards.
    virtual bool openUrl(const QUrl &url, const std::function<void()> &failedLater = {}) = 0;
    // The file-open dialog; the empty text when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // The file-save dialog, opened on `path`; a name typed without a suffix
    // gets `suffix`. It asks nothing about an existing file: the caller does.
    // The empty text when the user cancels.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
                                 const QString &suffix) = 0;
    // An error that escaped a handler: shown to the user, the program goes on.
    virtual void unexpectedError(const QString &what) = 0;
    // Ends the program: its event loop stops; nothing is asked or saved.
    virtual void endProgram() = 0;
};

// The world in force; never null once the program or a test has started.
World &world();
// Installs a world (not owned); returns the previous one. nullptr restores the real one.
World *setWorld(World *w);

// The real world: Qt's dialogs, the desktop services and the system clock.
class RealWorld : public World {
public:
    Answer message(BoxKind kind, const QString &text, QWidget *parent) override;
    int showModal(QDialog *dialog) override;
    bool openUrl(const QUrl &url, const std::function<void()> &failedLater = {}) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
                         const QString &suffix) override;
    QDateTime now() override;
    QString programFolder() override;
    void unexpectedError(const QString &what) override;
    void endProgram() override;
};

// Shorthands used by every window.
inline QDate today() { return world().now().date(); }
inline QString programFolder() { return world().programFolder(); }
inline int showModal(QDialog *dialog) { return world().showModal(dialog); }
inline QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return world().openFileName(parent, caption, dir, filter);
}
inline QString saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
                            const QString &suffix)
{
    return world().saveFileName(parent, caption, path, filter, suffix);
}

// Hands `url` to the desktop's opener program `opener` (xdg-open) as its one
// argument, no shell between, and reads its answer: false when it cannot be
// started or ends with a failure (no program opens such a file); true when it
// ends well or is still at work after `limitMs`, as an opener that waits for
// the program it started is. Meanwhile the window paints under the wait
// cursor and user input waits (ui/Wait.h). An opener still at work is left
// running and watched without holding the window: should it end with a
// failure, `failedLater` runs then, or after the wait that runs then.
bool openThroughDesktop(const QUrl &url, const QString &opener, int limitMs,
                        const std::function<void()> &failedLater = {});

// The file-open dialog's size on a screen whose free area is `available`:
// large enough to read its columns, within nine tenths of the screen.
QSize fileDialogSize(const QSize &available);
// Qt's own file-open dialog at that size, its columns as wide as their
// titles and contents (Qt's fixed widths cut "Dimensione" and "Sconosciuto").
void fitFileDialog(QFileDialog &dialog, const QSize &available);

} // namespace ui
