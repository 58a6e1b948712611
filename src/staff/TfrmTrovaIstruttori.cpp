#include "staff/TfrmTrovaIstruttori.h"

#include "core/StaffCard.h"
#include "report/ListReport.h"
#include "staff/StaffSearch.h"
#include "ui/Receivers.h"

namespace {

ui::ListShape searchShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmTrovaIstruttori");
    s.caption = QStringLiteral(" Trova personale interno in archivio");
    s.printTitle = QStringLiteral("Riepilogo personale interno in archivio");
    s.filters = staff::staffSearchFilters();
    s.record = staff::kStaffLayout;
    s.cardKeyword = ui::kIstruttori;
    s.print = &report::printList;
    return s;
}

} // namespace

TfrmTrovaIstruttori::TfrmTrovaIstruttori(QWidget *owner) : ui::ListDialog(searchShape(), owner) {}

QString TfrmTrovaIstruttori::archivePath() const { return staff::staffArchivePath(); }

QString TfrmTrovaIstruttori::line(const QByteArray &record) const
{
    return staff::StaffListLine(staff::StaffCard::read(record));
}

void TfrmTrovaIstruttori::loadElsewhere(const QString &keyword, qint64 number, const QByteArray &record)
{
    Q_UNUSED(number); // the table card keeps no staff record number
    if (keyword != ui::kTavoli)
        return;
    if (auto *table = ui::receiver<ui::WaiterReceiver>(keyword))
        table->receiveWaiter(staff::StaffCard::read(record));
}
