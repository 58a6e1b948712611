// The date rule of every date field and check on arbitrary text (as typed,
// UTF-8, and as any UTF-16 code units), with the clock fixed on 15 June 2024.
// It never fails; IsDate says yes exactly when ReadDate reads a date; a date
// read is a real date of the years 1 to 9999; and its written forms read back
// as the same date: "dd/MM/yyyy" always, "dd/MM" in the current year, and
// "dd/MM/yy" within the hundred years from 50 before the current one.

#include "FuzzPlace.h"
#include "FuzzSupport.h"

#include "core/Dates.h"

namespace {

void check(const QString &text)
{
    const std::optional<QDate> date = ReadDate(text);
    FUZZ_REQUIRE(IsDate(text) == date.has_value());
    if (!date)
        return;
    FUZZ_REQUIRE(date->isValid() && date->year() >= 1 && date->year() <= 9999);
    FUZZ_REQUIRE(ReadDate(date->toString(QStringLiteral("dd/MM/yyyy"))) == date);

    const int currentYear = core::today().year();
    if (date->year() == currentYear)
        FUZZ_REQUIRE(ReadDate(date->toString(QStringLiteral("dd/MM"))) == date);
    if (date->year() >= currentYear - 50 && date->year() < currentYear + 50)
        FUZZ_REQUIRE(ReadDate(date->toString(QStringLiteral("dd/MM/yy"))) == date);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzz::FixedPlace place;
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    check(fuzz::unitsOf(data, size));
    return 0;
}
