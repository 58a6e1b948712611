/*
 * Builds a staff card's name text and opens the staff archive file with its fixed record size.
 */
#include "core/StaffCard.h"

#include "core/Place.h"
#include "records/Text.h"

namespace staff {

QString staffFullName(const StaffCard &card)
{
    return records::trimText(card["Cognome"]) + QLatin1Char(' ') + records::trimText(card["Nome"]);
}

QString staffNameColumn(const StaffCard &card, int n)
{
    // Adds n blanks, then keeps the first n characters: with n = 4, "Rossi Ada" gives "Ross".
    return (staffFullName(card) + QString(n, QLatin1Char(' '))).left(n);
}

QString staffArchivePath() { return core::programFolder() + kStaffArchiveName; }

records::Archive staffArchive() { return records::Archive(staffArchivePath(), kStaffRecordSize); }

} // namespace staff
