#pragma once
// Writing a whole file at once (settings file, password store, exports): the
// bytes go to a new file beside the old one, every write is checked, the data
// is flushed to the disk, the new file is renamed over the old one and the
// folder is flushed so that the rename stays. Until the rename the old file is
// untouched, so any failure before it leaves the old file whole.

#include <QByteArray>
#include <QString>

namespace records {

// Throws FileError ("Cannot create file \"<path>\". <reason>") on failure.
// Every step can be failed by the fault injector (Open, Write, Sync, Close,
// Commit, SyncFolder), with `path` as the path it is told.
void writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace records
