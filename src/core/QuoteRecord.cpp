/*
 * Ties a quote year to its archive: a four-character year passing IsStrANumber names "<year>.mnu"
 * in the program folder, opened with the quote record size.
 */
#include "core/QuoteRecord.h"

#include "core/Place.h"
#include "records/Text.h"

namespace quotes {

bool isQuoteYear(const QString &text) { return text.size() == 4 && IsStrANumber(text); }

QString quoteArchivePath(const QString &year) { return core::programFolder() + year + QStringLiteral(".mnu"); }

records::Archive quoteArchive(const QString &path)
{
    return records::Archive(records::trimText(path), kQuoteRecordSize);
}

} // namespace quotes
