#pragma once
// What the staff card must hold before it is saved: surname and name, two
// contract dates that exist and are in order, the days of notice, and amounts
// that fit their record fields. The first rule broken names its message and
// the record field whose control gets the focus; nothing is written then.

#include "core/StaffCard.h"
#include "ui/World.h"

#include <QString>
#include <cstddef>
#include <optional>

namespace staff {

struct SaveCheck {
    // Empty when the card may be saved.
    QString message;
    ui::BoxKind kind = ui::BoxKind::Warning;
    // The record field whose control gets the focus; none: the focus stays.
    std::optional<std::size_t> focus;
    // When the card may be saved: the two contract dates as "dd/mm/yyyy", the
    // form in which they are stored ("5/3" is stored with its year).
    QString decorrenza;
    QString scadenza;

    bool passed() const { return message.isEmpty(); }
};

// Checks the card's values as the window holds them (untrimmed).
SaveCheck checkForSaving(const StaffCard &card);

} // namespace staff
