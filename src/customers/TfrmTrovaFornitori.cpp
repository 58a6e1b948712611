#include "customers/TfrmTrovaFornitori.h"

#include "customers/CustomerCard.h"
#include "customers/CustomerLists.h"
#include "ui/Receivers.h"

namespace {

ui::ListShape searchShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmTrovaFornitori");
    s.caption = QStringLiteral(" Trova Clienti abituali in archivio");
    s.printTitle = QStringLiteral("Riepilogo Clienti abituali");
    // In the order of the Return cycle; the last leads back to the first.
    s.filters = {
        {"txtDitta", "Cognome e nome Cliente:", "Ditta"},
        {"txtTitolare", "Denominazione Ditta:", "Titolare"},
        {"txtPartitaIva", "Partita IVA:", "PartitaIva"},
        {"txtCodFisc", "Codice fiscale:", "CodFisc"},
        {"txtIndirizzoRes", "Via / Piazza e numero civico:", "IndirizzoRes"},
        {"txtComuneRes", "Città:", "ComuneRes"},
        {"txtArticoli", "Segnalazioni del Cliente:", "Articoli"},
        {"txtOfferte", "Intolleranze alimentari:", "Offerte"},
        {"txtQuestioni", "Questioni in sospeso:", "Questioni"},
        {"txtNote", "Note:", "Note"},
    };
    s.record = customers::customerCodec();
    s.cardKeyword = QStringLiteral("fornitori");
    s.print = &customers::printList;
    return s;
}

} // namespace

TfrmTrovaFornitori::TfrmTrovaFornitori(QWidget *owner) : ui::ListDialog(searchShape(), owner) {}

QString TfrmTrovaFornitori::archivePath() const { return customers::customerArchivePath(); }

QString TfrmTrovaFornitori::line(const QByteArray &record) const { return customers::CustomerListLine(record); }

void TfrmTrovaFornitori::loadElsewhere(const QString &keyword, qint64 number, const QByteArray &record)
{
    if (keyword != QLatin1String("preventivi"))
        return;
    auto *quote = ui::receiver<ui::CustomerReceiver>(keyword);
    if (!quote)
        return;
    // The nine values the quote takes of its customer, by the card's field names.
    QMap<QString, QString> values;
    const ui::RecordCodec &codec = customers::customerCodec();
    for (const char *field :
         {"Ditta", "PartitaIva", "CodFisc", "Recapito", "IndirizzoRes", "ComuneRes", "CapRes", "ProvRes", "Pagamento"})
        values.insert(QString::fromLatin1(field), codec.value(record, QString::fromLatin1(field)));
    quote->receiveCustomer(values, number);
}
