#pragma once
// What the user chose in the print dialog, as the program applies it: the
// pages and their order, the copies the document itself must hold, and the
// job options handed to the print system.

#include <QByteArray>
#include <QPageRanges>
#include <vector>

class QPrinter;

namespace report {

struct PageChoice {
    QPageRanges ranges{}; // pages counted from 1; empty: every page
    bool reverse = false; // last page first
    int copies = 1;       // copies the document itself holds (a file; the print system makes its own)
    bool collate = true;  // copies one after the other, or each page repeated
};

// The pages to print, as indices into the laid-out pages, in print order.
// Ranges beyond the last page select nothing there.
std::vector<size_t> pageSequence(size_t pageCount, const PageChoice &choice);

// The dialog's choice of pages on `printer`. A printer of the print system
// makes the copies itself; a file holds them.
PageChoice pageChoice(const QPrinter &printer);

struct JobOption {
    QByteArray name;
    QByteArray value;
    bool operator==(const JobOption &) const = default;
};

// The job options of the dialog's choices: paper, copies and their order,
// one or both sides, and what the dialog left for the print system itself
// (pages per sheet, page set, job options, the printer's own settings).
std::vector<JobOption> jobOptions(const QPrinter &printer);

} // namespace report
