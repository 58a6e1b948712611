#pragma once
// The totals of a quote: the menu total is the sum of the seven unit prices,
// the quote total the menu total times the number of guests, the balance the
// quote total less the deposit. Amounts are text with a decimal comma; the
// computed ones are shown rounded to two decimals.

#include "core/QuoteRecord.h"

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace quotes {

// Decimals of every amount of a quote.
constexpr int kQuoteDecimals = 2;

// The texts the totals are computed from, as the editor shows them.
struct TotalsInput {
    std::array<QString, 7> prices; // PrezzoApe .. PrezzoBev, in row order
    QString deposit;               // Acconto
    QString guests;                // TotPersone
};
TotalsInput totalsInput(const QuoteRecord &quote);

struct TotalsOutcome {
    enum Status {
        Computed,        // show deposit and the three totals below
        GuestsDefaulted, // the number of guests was empty: show guests ("1"), nothing else changes
        Refused,         // show the warning `message`, focus the control of `field`; nothing changes
        Skipped,         // saving with the number of guests empty: nothing computed
    };
    Status status = Computed;
    QString guests;                   // TotPersone
    QString deposit;                  // Acconto: "0,00" when it was empty, otherwise as it was
    QString menuTotal;                // TotaleMenu
    QString quoteTotal;               // TotalePreventivo
    QString balance;                  // Saldo
    std::optional<std::size_t> field; // Refused: the quote's field the warning is about
    QString message;                  // Refused: the warning
};

// The calculate button's step. An empty number of guests only becomes "1"
// (the user presses again to compute for one guest). An amount, or the
// number of guests, that is not a number refuses the step naming its field:
// nothing is zeroed. A computed total longer than its record field (or beyond
// any number) is refused as well, instead of being cut when it is stored, and
// so is a deposit beyond what the totals hold (10^15), on its own field.
TotalsOutcome computeTotals(const TotalsInput &input);

// How a step run before another action treats an empty number of guests.
enum class EmptyGuests {
    DefaultOnly, // the calculate button: "1", and nothing is computed
    Skip,        // saving, printing and preview: nothing is computed and no number is invented
};
// Runs the step over a quote as the editor shows it and, unless refused,
// writes what it computed into `quote` (deposit, guests and the three totals).
TotalsOutcome runTotalsStep(QuoteRecord &quote, EmptyGuests rule);

// Printing and preview first bring the totals up to date where they can be
// computed, so a printed quote never shows stale totals; without guests the
// quote prints as the editor shows it. Refused: nothing may be printed; show the warning.
inline TotalsOutcome totalsBeforePrinting(QuoteRecord &quote) { return runTotalsStep(quote, EmptyGuests::Skip); }

// The totals that a key pressed in the control of `field` resets to "0,00"
// before anything else (Return, arrows and refused keys included): the menu
// total and the balance for a price, the balance for the deposit, none for
// other fields.
QList<std::size_t> totalsResetByKey(std::size_t field);

} // namespace quotes
