#include "ui/ArchiveAction.h"

namespace ui {

bool archiveAction(QWidget *owner, FailurePolicy policy, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const records::LockBusy &) {
        // Another workstation is using the archive: nothing was read or
        // written, and the user is told so instead of a fault of the disk.
        switch (policy) {
        case FailurePolicy::ArchivePlain:
        case FailurePolicy::ExportPlain:
            plain(kArchiveBusy, owner);
            break;
        case FailurePolicy::ArchiveError:
        case FailurePolicy::Unexpected:
            error(kArchiveBusy, owner);
            break;
        case FailurePolicy::Silent:
            break;
        }
        return false;
    } catch (const records::FileError &e) {
        switch (policy) {
        case FailurePolicy::ArchiveError:
            error(kArchiveError, owner);
            break;
        case FailurePolicy::ArchivePlain:
            plain(kArchiveError, owner);
            break;
        case FailurePolicy::ExportPlain:
            plain(kExportError, owner);
            break;
        case FailurePolicy::Unexpected:
            world().unexpectedError(e.message());
            break;
        case FailurePolicy::Silent:
            break;
        }
        return false;
    }
}

} // namespace ui
