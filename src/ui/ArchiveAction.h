#pragma once
// One way to run the part of a handler that touches a file: the work runs,
// and a file failure inside it shows the message its policy names (or none)
// instead of escaping the handler. Everything after a failed action is
// skipped by the caller, so no success is ever shown for a failed write.

#include "records/Error.h"
#include "ui/MessageBox.h"

#include <functional>

class QWidget;

namespace ui {

enum class FailurePolicy {
    ArchiveError, // error box with the archive text (card workspaces, bookings)
    ArchivePlain, // plain box with the archive text (the searches)
    ExportPlain,  // plain box with the export text (spreadsheet exports)
    Silent,       // nothing is shown (a use that only read and lost nothing)
};

// An archive in use by another workstation (records::LockBusy) shows
// kArchiveBusy instead, and a file refused for what it is (records::Refused:
// a symbolic link where a save would write, a name that is no regular file, a
// file too large to read) its own message naming the file, in the box the
// policy names, and nothing for Silent. Memory that runs out (std::bad_alloc)
// is a failure too, said as ui::kOutOfMemory (in a plain box for Silent): a
// read cut short by it is never taken for a whole one.

// How an action ended; true when it ended without a file failure.
class ActionOutcome {
public:
    enum Ending {
        Done,
        Busy,   // another workstation held the archive: nothing was read or written
        Failed, // any other file failure
    };
    ActionOutcome(Ending ending) : m_ending(ending) {}
    operator bool() const { return m_ending == Done; }
    bool busy() const { return m_ending == Busy; }

private:
    Ending m_ending;
};

// Runs `work` and tells how it ended.
ActionOutcome archiveAction(QWidget *owner, FailurePolicy policy, const std::function<void()> &work);
// The same with a text of the handler's own in a plain box for a failure
// (the password store has its own).
ActionOutcome archiveAction(QWidget *owner, const QString &failureText, const std::function<void()> &work);

// Runs `leave` (closing the window, or going back to the main menu) once the
// showing of `window` is over, if it is still shown: a window whose read
// failed as it was shown cannot be hidden from inside its own show event.
void leaveAfterShowing(QWidget *window, std::function<void()> leave);

// The read a workspace makes as it opens, so that a file it cannot use (a
// fifo, a folder, a link to a device where its archive or settings should
// be, a file it may not read) is said at once rather than at the first click:
// the failure is said as ArchiveError says it, and the workspace goes back to
// the main menu once its showing is over, since nothing could be done on it.
ActionOutcome openingRead(QWidget *workspace, const std::function<void()> &read);

} // namespace ui
