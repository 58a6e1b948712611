#include "customers/TfrmTrovaFornitori.h"

#include "core/CustomerCard.h"
#include "report/ListReport.h"
#include "ui/Receivers.h"

namespace {

using F = records::FieldOf<customers::kCustomerCard>;

ui::ListShape searchShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmTrovaFornitori");
    s.caption = QStringLiteral(" Trova Clienti abituali in archivio");
    s.printTitle = QStringLiteral("Riepilogo Clienti abituali");
    // In the order of the Return cycle; the last leads back to the first.
    s.filters = {
        {"txtDitta", "Cognome e nome Cliente:", F("Ditta").index},
        {"txtTitolare", "Denominazione Ditta:", F("Titolare").index},
        {"txtPartitaIva", "Partita IVA:", F("PartitaIva").index},
        {"txtCodFisc", "Codice fiscale:", F("CodFisc").index},
        {"txtIndirizzoRes", "Via / Piazza e numero civico:", F("IndirizzoRes").index},
        {"txtComuneRes", "Città:", F("ComuneRes").index},
        {"txtArticoli", "Segnalazioni del Cliente:", F("Articoli").index},
        {"txtOfferte", "Intolleranze alimentari:", F("Offerte").index},
        {"txtQuestioni", "Questioni in sospeso:", F("Questioni").index},
        {"txtNote", "Note:", F("Note").index},
    };
    s.record = customers::kCustomerCard;
    s.cardKeyword = ui::kFornitori;
    s.print = &report::printList;
    return s;
}

} // namespace

TfrmTrovaFornitori::TfrmTrovaFornitori(QWidget *owner) : ui::ListDialog(searchShape(), owner) {}

QString TfrmTrovaFornitori::archivePath() const { return customers::customerArchivePath(); }

QString TfrmTrovaFornitori::line(const QByteArray &record) const { return customers::CustomerListLine(record); }

void TfrmTrovaFornitori::loadElsewhere(const QString &keyword, qint64 number, const QByteArray &record)
{
    if (keyword != ui::kPreventivi)
        return;
    auto *quote = ui::receiver<ui::CustomerReceiver>(keyword);
    if (!quote)
        return;
    quote->receiveCustomer(customers::CustomerCard::read(record), number);
}
