#pragma once
// The quote search over the archive of the open year, an instance of the
// shared list dialog (ui/ListDialog.h): ten filters and one fixed-width line
// per listed quote. The dialog keeps with each line the number of the record
// it was built from, so that a double-click loads exactly that record.

#include "core/QuoteRecord.h"
#include "ui/ListDialog.h"

#include <QList>
#include <QString>

namespace quotes {

// The ten filters in the order of the Return cycle (the focus starts on the
// first), each with its caption, record field and highlight ("effCampo01").
const QList<ui::ListFilter> &quoteSearchFilters();

// The list line of a quote: "Prev. n. ", the number in 10 characters, "  Data: ",
// the issue date in 10, "  Evento: ", the event in 28, "  Cliente: ", the
// customer in 28, "  Tel. ", the contact in 14, "  Tot. € ", the quote total.
QString quoteListLine(const QuoteRecord &quote);

// The search's shape, but for the list printer, which the window gives
// (the report layer): name, caption, print title, filters and record codec.
ui::ListShape quoteSearchShape();

} // namespace quotes
