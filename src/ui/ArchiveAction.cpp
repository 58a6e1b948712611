#include "ui/ArchiveAction.h"

#include "ui/Navigation.h"

#include <QTimer>
#include <QWidget>
#include <new>

namespace ui {

namespace {

enum class Box { Error, Plain, None };

ActionOutcome run(QWidget *owner, Box box, const QString &failureText, const std::function<void()> &work)
{
    const auto show = [&](const QString &text) {
        if (box == Box::Error)
            error(text, owner);
        else if (box == Box::Plain)
            plain(text, owner);
    };
    try {
        work();
        return ActionOutcome::Done;
    } catch (const records::LockBusy &) {
        // Another workstation is using the archive: nothing was read or
        // written, and the user is told so instead of a fault of the disk.
        show(kArchiveBusy);
        return ActionOutcome::Busy;
    } catch (const records::Refused &e) {
        // Nothing was read or written; the user is told which file to look at.
        show(e.message());
    } catch (const records::FileError &) {
        show(failureText);
    } catch (const std::bad_alloc &) {
        // A register too large for the memory left: what was read is not
        // whole, and the caller treats it as any failed read. No fault of a
        // file, so it is said even where file failures pass in silence.
        if (box == Box::None)
            plain(kOutOfMemory, owner);
        else
            show(kOutOfMemory);
    }
    return ActionOutcome::Failed;
}

} // namespace

ActionOutcome archiveAction(QWidget *owner, FailurePolicy policy, const std::function<void()> &work)
{
    switch (policy) {
    case FailurePolicy::ArchiveError:
        return run(owner, Box::Error, kArchiveError, work);
    case FailurePolicy::ArchivePlain:
        return run(owner, Box::Plain, kArchiveError, work);
    case FailurePolicy::ExportPlain:
        return run(owner, Box::Plain, kExportError, work);
    case FailurePolicy::Silent:
        break;
    }
    return run(owner, Box::None, QString(), work);
}

ActionOutcome archiveAction(QWidget *owner, const QString &failureText, const std::function<void()> &work)
{
    return run(owner, Box::Plain, failureText, work);
}

void leaveAfterShowing(QWidget *window, std::function<void()> leave)
{
    QTimer::singleShot(0, window, [window, leave = std::move(leave)] {
        if (window->isVisible())
            leave();
    });
}

ActionOutcome openingRead(QWidget *workspace, const std::function<void()> &read)
{
    const ActionOutcome outcome = archiveAction(workspace, FailurePolicy::ArchiveError, read);
    if (!outcome)
        leaveAfterShowing(workspace, [workspace] { returnToMainMenu(workspace); });
    return outcome;
}

} // namespace ui
