#include "ui/ArchiveAction.h"

namespace ui {

bool archiveAction(QWidget *owner, FailurePolicy policy, const std::function<void()> &work)
{
    try {
        work();
        return true;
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
