#pragma once
// Writing a whole file at once (settings file, password store, exports): the
// bytes go to a new file beside the old one, every write is checked, the data
// is flushed to the disk, the new file is renamed over the old one and the
// folder is flushed so that the rename stays. Until the rename the old file is
// untouched, so any failure before it leaves the old file whole.
//
// The folder may be shared by several users: the new file keeps the old one's
// group (where the saver may give it) and mode, so that the others can still
// replace it; and a symbolic link at the name is never written through. A file
// made anew in a folder shared through its group is given to the group (see
// shareWithGroup).

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace records {

// Throws FileError ("Cannot create file \"<path>\". <reason>") on failure;
// LinkRefused, writing nothing, when `path` is a symbolic link.
// Every step can be failed by the fault injector (Open, Write, Sync, Close,
// Commit, SyncFolder), with `path` as the path it is told.
void writeWholeFile(const QString &path, const QByteArray &bytes);

// Reads a file the program keeps whole (the settings file, the password
// store, the logo, a picture the user chose), through a link as any read.
// Nothing is waited on: NotAFile for a name that is no regular file (a fifo,
// a device, a folder), TooLarge beyond `limit` bytes, Unreadable for a file
// the user may not read, FileError ("Cannot open file \"<path>\". <reason>")
// for any other failure; no value when there is no file. The fault injector
// can fail it at Open and Read.
std::optional<QByteArray> readWholeFile(const QString &path, qint64 limit);

// A rewrite cut short (the program killed before the rename) leaves its new
// file "<name>.~velmora-<random>.tmp" beside the old one. Removes from `folder`
// such files older than `age`; younger ones may belong to a rewrite another
// workstation is making now, and no other name is touched. A file that cannot
// be removed is passed over. Returns how many were removed.
int removeLeftoverRewrites(const QString &folder, std::chrono::seconds age = std::chrono::hours(1));

} // namespace records
