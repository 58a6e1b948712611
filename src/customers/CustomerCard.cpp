/*
 * Decodes customer records with one shared codec and builds the list lines of the two customer
 * lists. The two lines differ only in the field printed last.
 */
#include "customers/CustomerCard.h"

#include "ui/ListDialog.h"
#include "ui/World.h"

namespace customers {

const ui::RecordCodec &customerCodec()
{
    // Made once from kCustomerCard on first use; every caller shares it.
    static const ui::RecordCodec codec = ui::codecOf(kCustomerCard);
    return codec;
}

QString customerArchivePath() { return ui::programFolder() + kCustomerArchive; }

namespace {

QString line(const QByteArray &record, QStringView last)
{
    const ui::RecordCodec &c = customerCodec();
    // Ditta and Titolare go in columns of 30 characters and Recapito in one of 20. The last field
    // follows as it is, so the columns line up.
    return ui::PadColumn(c.value(record, u"Ditta"), 30) + QStringLiteral("  ")
           + ui::PadColumn(c.value(record, u"Titolare"), 30) + QStringLiteral("  Tel. ")
           + ui::PadColumn(c.value(record, u"Recapito"), 20) + QStringLiteral("  ") + c.value(record, last);
}

} // namespace

QString CustomerListLine(const QByteArray &record) { return line(record, u"Note"); }

QString CallBackListLine(const QByteArray &record) { return line(record, u"Questioni"); }

} // namespace customers
