#pragma once
// Before a quote is saved: the totals step, then the checks in their order.

#include "core/QuoteRecord.h"

#include <QString>
#include <cstddef>
#include <optional>

namespace quotes {

// The verdict before writing. Not accepted: show `message` as a warning, put
// the focus on the control of the quote's `field` and write nothing.
struct SaveCheck {
    bool accepted = true;
    std::optional<std::size_t> field;
    QString message;
};

// Runs the totals step over the quote as the editor shows it (its results go
// into `quote`, also when a check then refuses, so the editor shows them),
// then the checks in order: restaurant name, quote number, issue date,
// customer's name, number of guests, and the issue date as a real date.
// An amount that is no number stops here too, with its own warning.
SaveCheck checkBeforeSaving(QuoteRecord &quote);

} // namespace quotes
