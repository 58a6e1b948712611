#pragma once
// The user's saved printer settings (lpoptions): the rules by which libcups's
// own clients merge them into the print system's queues, as pure functions
// of the files' text. Internal to the print system.

#include "report/PrintSystem.h"

#include <QByteArray>

#include <vector>

namespace report::detail {

// The queues with the saved settings merged in, as libcups's own list does:
// the system's file, then the user's; an instance starts from its queue's
// options as they stand; "Default" names the user's default, the user's
// file winning. Lines about a queue the server does not have are skipped.
struct Saved {
    std::vector<PrintQueue> queues;
    QByteArray defaultName; // "name" or "name/instance", from the files
};
void mergeSavedSettings(Saved &saved, const QByteArray &text);

// The default: the first of `candidates` ("name" or "name/instance") that is
// among the queues.
void markDefault(std::vector<PrintQueue> &queues, const std::vector<QByteArray> &candidates);

// Where the default comes from, besides the saved files.
struct DefaultSources {
    QByteArray lpdest;        // LPDEST
    QByteArray printer;       // PRINTER ("lp", the old name of any printer, names none)
    QByteArray serverDefault; // the print server's own default
};

// The print server's queues (`names`, in its order) with the system's and
// the user's saved settings merged in, the default marked and first: named
// by LPDEST, else PRINTER, else the user's file, else the system's, else
// the print server.
std::vector<PrintQueue> savedQueues(const std::vector<QByteArray> &names, const QByteArray &systemText,
                                    const QByteArray &userText, const DefaultSources &sources);

// A file of saved settings, read without waiting on what is not a regular
// file (a fifo), and at most a megabyte.
QByteArray savedSettingsFile(const QByteArray &path);
// The folder of the system's saved settings (CUPS_SERVERROOT, else /etc/cups).
QByteArray savedSettingsRoot();

} // namespace report::detail
