/*
 * Builds the customer archive's path in the program folder and formats a stored record as a
 * fixed-width list line; the two lists differ only in the last, unpadded column.
 */
#include "core/CustomerCard.h"

#include "core/Place.h"
#include "records/Text.h"

namespace customers {

QString customerArchivePath() { return core::programFolder() + kCustomerArchive; }

namespace {

QString line(const QByteArray &record, CustomerField last)
{
    const auto value = [&record](CustomerField f) { return kCustomerCard.value(record, f.index); };
    return PadColumn(value("Ditta"), 30) + QStringLiteral("  ") + PadColumn(value("Titolare"), 30)
           + QStringLiteral("  Tel. ") + PadColumn(value("Recapito"), 20) + QStringLiteral("  ") + value(last);
}

} // namespace

QString CustomerListLine(const QByteArray &record) { return line(record, "Note"); }

QString CallBackListLine(const QByteArray &record) { return line(record, "Questioni"); }

} // namespace customers
