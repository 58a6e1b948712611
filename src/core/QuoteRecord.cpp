#include "core/QuoteRecord.h"

#include "core/Place.h"
#include "records/Text.h"

namespace quotes {

bool isQuoteYear(const QString &text) { return text.size() == 4 && IsStrANumber(text); }

QString quoteArchivePath(const QString &year) { return core::programFolder() + year + QStringLiteral(".mnu"); }

QString quoteEditorCaption(const QString &year)
{
    return QStringLiteral(" Velmora 2.0 - Archivio preventivi anno ") + year;
}

records::Archive quoteArchive(const QString &path)
{
    return records::Archive(records::trimText(path), kQuoteRecordSize);
}

} // namespace quotes
