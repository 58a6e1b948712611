/*
 * Gives ui::ListDialog the call-back list's shape, archive and record test, and the dialog does
 * the reading and listing. A chosen card loads into the receiver given to the constructor, through
 * ui::loadInto.
 */
#include "customers/TfrmRicontattaFor.h"

#include "core/CustomerCard.h"
#include "report/ListReport.h"

namespace {

ui::ListShape callBackShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmRicontattaFor");
    s.caption = QStringLiteral(" Riepilogo Clienti da ricontattare");
    s.printTitle = QStringLiteral("Riepilogo Clienti da ricontattare");
    s.record = customers::kCustomerCard;
    s.print = &report::printList;
    return s;
}

} // namespace

TfrmRicontattaFor::TfrmRicontattaFor(ui::CardReceiver &card, QWidget *owner)
    : ui::ListDialog(callBackShape(), owner, ui::loadInto(card))
{}

QString TfrmRicontattaFor::archivePath() const { return customers::customerArchivePath(); }

QString TfrmRicontattaFor::line(const QByteArray &record) const { return customers::CallBackListLine(record); }

ui::ListDialog::Pick TfrmRicontattaFor::pick(const QByteArray &record) const
{
    // The flag's position is looked up by the field name "Ricontatta" in the customer card layout.
    // A record is listed only when its value there equals customers::kCallBack; every other record
    // is skipped.
    const std::size_t flag = records::FieldOf<customers::kCustomerCard>("Ricontatta").index;
    return customers::kCustomerCard.value(record, flag) == customers::kCallBack ? Pick::Take : Pick::Skip;
}
