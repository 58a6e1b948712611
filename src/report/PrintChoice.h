#pragma once
// What the user chose in the print dialog, as the program applies it: the
// pages, their order and their copies all go into the document sent, so that
// the same pages come out on any queue; the print system gets only the job
// options the program does not apply.

#include <QByteArray>
#include <QPageRanges>
#include <cstddef>
#include <limits>
#include <vector>

class QPrinter;

namespace report {

// Every page, or those of odd or even number in the document.
enum class PageSet { All, Odd, Even };

struct PageChoice {
    QPageRanges ranges{};       // pages counted from 1; empty: every page
    PageSet set = PageSet::All; // counted on the document's page numbers, like the ranges
    bool reverse = false;       // last sheet first
    int copies = 1;
    bool collate = true; // copies one after the other, or each sheet repeated
    // Pages the print system puts on one sheet (both sides, several to a
    // side): each copy starts a sheet of its own, and reverse order turns
    // whole sheets, so that no page lands on another copy's sheet or side.
    int pagesPerSheet = 1;
};

// A page left blank, to finish a sheet.
inline constexpr size_t kBlankPage = std::numeric_limits<size_t>::max();

// The pages to print, as indices into the laid-out pages (or kBlankPage), in
// print order. Ranges beyond the last page select nothing there; no page
// chosen gives an empty sequence.
std::vector<size_t> pageSequence(size_t pageCount, const PageChoice &choice);

// The pages of a list typed in the print dialog's "Pagine" field: pages and
// ranges separated by commas ("3", "2-3,5"), blanks allowed, counted from 1;
// a range may be written from its last page ("7-5" is 5 to 7). Empty when
// the text is no such list.
QPageRanges pageList(const QString &text);

// The dialog's choice of pages on `printer`. `listed` holds the pages of the
// "Pagine" field when it was chosen: Qt leaves that list to the program, and
// it replaces the range.
PageChoice pageChoice(const QPrinter &printer, const QPageRanges &listed = {});

struct JobOption {
    QByteArray name;
    QByteArray value;
    bool operator==(const JobOption &) const = default;
};

// The job options of the dialog's choices: paper, one or both sides, and what
// the dialog left for the print system itself (pages per sheet, job options,
// the printer's own settings), except the choices the program applies: the
// print system must not apply them a second time to the pages it receives.
std::vector<JobOption> jobOptions(const QPrinter &printer);

} // namespace report
