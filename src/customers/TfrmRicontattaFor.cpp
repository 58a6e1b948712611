#include "customers/TfrmRicontattaFor.h"

#include "customers/CustomerCard.h"
#include "customers/CustomerLists.h"

namespace {

ui::ListShape callBackShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmRicontattaFor");
    s.caption = QStringLiteral(" Riepilogo Clienti da ricontattare");
    s.printTitle = QStringLiteral("Riepilogo Clienti da ricontattare");
    s.record = customers::customerCodec();
    s.cardKeyword = QStringLiteral("fornitori");
    s.print = &customers::printList;
    return s;
}

} // namespace

TfrmRicontattaFor::TfrmRicontattaFor(QWidget *owner) : ui::ListDialog(callBackShape(), owner) {}

QString TfrmRicontattaFor::archivePath() const { return customers::customerArchivePath(); }

QString TfrmRicontattaFor::line(const QByteArray &record) const { return customers::CallBackListLine(record); }

ui::ListDialog::Pick TfrmRicontattaFor::pick(const QByteArray &record) const
{
    return customers::customerCodec().value(record, u"Ricontatta") == customers::kCallBack ? Pick::Take : Pick::Skip;
}
