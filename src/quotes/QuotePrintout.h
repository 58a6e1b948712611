#pragma once
// What the quote printout shows: the text of every item of the report by its
// name, the logo and the footer with the moment of printing. The values are
// the quote as the editor shows it, trimmed; nothing is computed here (the
// editor runs the totals step first, see totalsBeforePrinting).

#include "core/QuoteRecord.h"
#include "report/Document.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVector>

namespace quotes {

struct PrintItem {
    QString name; // the report object: "txtRistorante", "txtPrezzoApe", "txtCalce"...
    QString text;
    // True for the four heading lines and the footer: their memos read the
    // formatting tags <b>, <i>, <u> and <font color="..."> in the text (the
    // report's MemoLook::tags); every other memo prints its text as written.
    bool tags = false;
};

struct QuotePrintout {
    QImage logo;              // the report picture "imgLogo"
    QVector<PrintItem> items; // in the order the report is filled; none is hidden (an
                              // empty value still prints its prefix)
};

// Every item of the quote report, with the footer "Stampa eseguita in data
// dd/mm/yyyy alle ore hh:mm:ss" of `moment` and the logo file (or the default).
QuotePrintout quotePrintout(const QuoteRecord &quote, const QDateTime &moment);

// The report "Preventivo Menu" as designed: an A4 page of memos, boxes and
// rules holding the design's own texts, and the euro sign as its picture.
report::Document quoteDesign();
// The design filled with a printout's items and logo.
report::Document quoteReport(const QuotePrintout &printout);

} // namespace quotes
