// The attachment path check on arbitrary paths (as UTF-8 and as any UTF-16
// code units, lone surrogates too). It never fails; a path it accepts comes
// back unchanged from the attachment fields of the three cards (Windows-1252,
// trimmed, 250 bytes), and a path it refuses would not: it refuses exactly
// the paths that a card would store as another path.

#include "FuzzSupport.h"

#include "core/AttachmentPath.h"
#include "core/CustomerCard.h"
#include "core/QuoteRecord.h"
#include "core/StaffCard.h"

namespace {

// The check's 250 bytes are the attachment fields' capacity on every card.
static_assert(customers::kCustomerCard.field("File01").capacity == 250);
static_assert(staff::kStaffLayout.field("File02").capacity == 250);
static_assert(quotes::kQuoteLayout.field("File03").capacity == 250);

// The path stored in a card's attachment field and read back.
template <const auto &L>
QString storedAndRead(records::FieldOf<L> field, const QString &path)
{
    records::Values<L> card;
    card[field] = path;
    return records::Values<L>::read(card.write())[field];
}

void check(const QString &path)
{
    const checks::PathProblem problem = checks::attachmentPathProblem(path);
    const bool accepted = problem == checks::PathProblem::None;
    FUZZ_REQUIRE((storedAndRead<customers::kCustomerCard>("File01", path) == path) == accepted);
    FUZZ_REQUIRE((storedAndRead<staff::kStaffLayout>("File02", path) == path) == accepted);
    FUZZ_REQUIRE((storedAndRead<quotes::kQuoteLayout>("File03", path) == path) == accepted);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    check(fuzz::unitsOf(data, size));
    return 0;
}
