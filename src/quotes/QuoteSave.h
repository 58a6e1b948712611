#pragma once
// Saving a quote: the totals step, the checks in their order, then the write
// (over the shown record, or appended when the quote is new).

#include "quotes/QuoteRecord.h"

#include <QString>

namespace quotes {

// The verdict before writing. Not accepted: show `message` as a warning, put
// the focus on `field` and write nothing.
struct SaveCheck {
    bool accepted = true;
    QString field;
    QString message;
};

// Runs the totals step over the quote as the editor shows it (its results go
// into `quote`, also when a check then refuses, so the editor shows them),
// then the checks in order: restaurant name, quote number, issue date,
// customer's name, number of guests, and the issue date as a real date.
// An amount that is no number stops here too, with its own warning.
SaveCheck checkBeforeSaving(QuoteRecord &quote);

struct StoreOutcome {
    qint64 number = 0; // the record's number, for lblPosizione
    QString message;   // the information to show once the record is written
};
// Writes the quote into the archive at `archivePath`: over record p when
// `posizione` (lblPosizione) holds the number p, appended when it is empty.
// Throws records::FileError, also for a position that is not a record number.
StoreOutcome storeQuote(const QString &archivePath, const QString &posizione, const QuoteRecord &quote);

} // namespace quotes
