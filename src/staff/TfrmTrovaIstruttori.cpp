/*
 * Wraps the generic list dialog for the staff archive. searchShape() supplies the filters, the
 * record layout and the print routine. archivePath() names the file to scan, and line() turns each
 * raw record into its text in the list. The two constructors differ only in where the chosen
 * record goes.
 */
#include "staff/TfrmTrovaIstruttori.h"

#include "core/StaffCard.h"
#include "report/ListReport.h"
#include "staff/StaffSearch.h"

namespace {

ui::ListShape searchShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmTrovaIstruttori");
    s.caption = QStringLiteral(" Trova personale interno in archivio");
    s.printTitle = QStringLiteral("Riepilogo personale interno in archivio");
    s.filters = staff::staffSearchFilters();
    s.record = staff::kStaffLayout;
    s.print = &report::printList;
    return s;
}

} // namespace

TfrmTrovaIstruttori::TfrmTrovaIstruttori(ui::CardReceiver &card, QWidget *owner)
    : ui::ListDialog(searchShape(), owner, ui::loadInto(card))
{}

TfrmTrovaIstruttori::TfrmTrovaIstruttori(WaiterChoice choice, QWidget *owner)
    : ui::ListDialog(searchShape(), owner, handRecordTo<staff::StaffCard>(this, std::move(choice)))
{}

QString TfrmTrovaIstruttori::archivePath() const { return staff::staffArchivePath(); }

QString TfrmTrovaIstruttori::line(const QByteArray &record) const
{
    return staff::StaffListLine(staff::StaffCard::read(record));
}
