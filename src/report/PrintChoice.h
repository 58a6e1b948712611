#pragma once
// What the user chose in the print dialog, as the program applies it: the
// pages, their order and their copies all go into the document sent, so that
// the same pages come out on any queue; the print system gets only the job
// options the program does not apply.

#include <QByteArray>
#include <QPageRanges>
#include <QString>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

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

// The pages chosen in the print dialog (odd or even ones of a range) are none
// of the document's: nothing printed.
inline const QString kNoPageChosen =
    QStringLiteral("Attenzione: nessuna delle pagine scelte è presente nel documento.");
// The "Pagine" field of the print dialog holds no list of pages: the dialog stays open.
inline const QString kBadPageList =
    QStringLiteral("Attenzione: l'elenco delle pagine non è valido.\r\n\r\n"
                   "Indicare le pagine separate da virgole e gli intervalli con il trattino, ad esempio 1,3-5.");
// The "Pagine" field lists a page the document does not have: the dialog stays open.
QString pagesBeyondEnd(int pageCount);

struct JobOption {
    QByteArray name;
    QByteArray value;
    bool operator==(const JobOption &) const = default;
};

// One side of each sheet, or both, bound on the long or the short edge.
enum class Sides { One, LongEdge, ShortEdge };

// Pages the print system puts on one sheet: two for both sides, times the
// pages per side (number-up) among the queue's own saved options.
int pagesPerSheet(Sides sides, const std::vector<JobOption> &saved);

// The sides and the grey the user saved for a queue (lpoptions "sides",
// "print-color-mode"); nothing where the saved options do not say.
std::optional<Sides> savedSides(const std::vector<JobOption> &saved);
std::optional<bool> savedGrey(const std::vector<JobOption> &saved);
// The copies the user saved for a queue (lpoptions "copies"), within `most`.
std::optional<int> savedCopies(const std::vector<JobOption> &saved, int most);

// What a job says of colour: nothing, or colour or grey as the dialog shows it.
enum class ColourMode { Unsaid, Colour, Grey };

// The options of a job: the paper (a page size key, "A4"), the sides (none:
// the queue's own default), the colour mode, and the queue's own saved
// options, except the choices the program applies itself (page ranges, page
// set, output order, copies, collate): the print system must not apply them a
// second time to the pages it receives. A saved colour mode gives way to what
// the dialog showed.
std::vector<JobOption> jobOptions(const QByteArray &media, std::optional<Sides> sides,
                                  const std::vector<JobOption> &saved, ColourMode colour = ColourMode::Unsaid);

} // namespace report
