#pragma once
// The one renderer of the printouts: paints laid-out pages on any paint
// device (a QPrinter for printing and preview, a QPdfWriter for files, a
// QImage in tests), so every output shows the same page. Text is laid out in
// a fixed logical space independent of the device, so lines break alike on
// screen, paper and PDF.

#include "report/Document.h"

#include <QFont>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace report {

// The installed family with the metrics of a family the designs name:
// Liberation Sans for Arial, DejaVu Sans for Verdana and Tahoma, Liberation
// Mono for Courier New; other names are passed on as they are.
QString installedFamily(const QString &family);

// A stretch of memo text in one style, as the formatting tags leave it.
struct TextRun {
    QString text{};
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour{};
    bool operator==(const TextRun &) const = default;
};

// Reads the formatting tags of a memo (<b>, <i>, <u>, <font color="name or
// #rrggbb">, their closing tags, in any letter case) starting from the memo's
// own style; text that is no such tag, an unreadable colour included, stays
// text. Neighbouring runs of the same style are joined.
std::vector<TextRun> readTags(const QString &text, const TextRun &base);

// How the pages are inked: in their colours, or in shades of grey (a print
// dialog set to greyscale).
enum class Ink { Colour, Grey };

// Paints one page with the paper's top left corner at the painter's origin,
// at `pixelsPerMm` device pixels per millimetre. Pictures are laid on white:
// nothing on a page is transparent.
void paintPage(QPainter &painter, const Document &document, const Page &page, double pixelsPerMm,
               Ink ink = Ink::Colour);

// Prepares a printer or PDF writer for the document: A4 in the document's
// orientation, no margins of the device's own (the document keeps its own).
void setUpDevice(QPagedPaintDevice &device, const Document &document);

// Paints every page of the document on a prepared device, a new sheet
// between pages. False when the device could not be started or reported an
// error (a printer that failed): nothing then counts as printed.
bool paintDocument(const Document &document, QPagedPaintDevice &device);
// The same for chosen pages of the laid-out document: `sequence` holds indices
// into `pages`, in the order they are to come out (a page may come twice;
// kBlankPage of report/PrintChoice.h leaves a sheet's side blank).
bool paintPages(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
                QPagedPaintDevice &device, Ink ink);

} // namespace report
