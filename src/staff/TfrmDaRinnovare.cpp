/*
 * Lists the staff cards due for renewal by plugging the staff archive and the renewal rule into
 * the generic list dialog. FormShow resets the day and the counters before the base class fills
 * the list. pick is called once per record and numbers each record by counting. Cards that
 * renewalOf cannot read are skipped and their numbers collected, then named in one warning after
 * the whole archive is read.
 */
#include "staff/TfrmDaRinnovare.h"

#include "core/Renewal.h"
#include "core/StaffCard.h"
#include "report/ListReport.h"
#include "ui/MessageBox.h"
#include "ui/World.h"

namespace {

ui::ListShape renewalShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmDaRinnovare");
    s.caption = QStringLiteral(" Riepilogo contratti in scadenza o scaduti");
    s.printTitle = QStringLiteral("Riepilogo contratti in scadenza o scaduti");
    s.record = staff::kStaffLayout;
    s.print = &report::printList;
    return s;
}

} // namespace

TfrmDaRinnovare::TfrmDaRinnovare(ui::CardReceiver &card, QWidget *owner)
    : ui::ListDialog(renewalShape(), owner, ui::loadInto(card))
{}

QString TfrmDaRinnovare::archivePath() const { return staff::staffArchivePath(); }

QString TfrmDaRinnovare::line(const QByteArray &record) const
{
    return staff::RenewalListLine(staff::StaffCard::read(record));
}

ui::ListDialog::Pick TfrmDaRinnovare::pick(const QByteArray &record) const
{
    // Counted before the decision, so the first record is 1 and an unreadable third record is
    // stored as 3.
    ++m_seen;
    switch (staff::renewalOf(staff::StaffCard::read(record), m_today)) {
    case staff::Renewal::Due:
        return Pick::Take;
    case staff::Renewal::Unreadable:
        m_unreadable.append(m_seen);
        return Pick::Skip;
    case staff::Renewal::NotDue:
        break;
    }
    return Pick::Skip;
}

void TfrmDaRinnovare::FormShow()
{
    // Taken once per showing, so every card in one fill is judged against the same day.
    m_today = ui::today();
    m_seen = 0;
    m_unreadable.clear();
    ui::ListDialog::FormShow(); // fills the list
    if (!readWhole())
        return; // said, and the list closes
    // An empty notice means there is nothing to report, and no box is shown.
    const QString notice = staff::renewalNotice(m_unreadable);
    if (!notice.isEmpty())
        ui::warning(notice, this);
}
