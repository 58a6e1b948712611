/*
 * Gives ui::ListDialog the customer search: ten filters on card fields, the archive path and the
 * text each record lists as. One shape serves two callers. The first constructor loads the chosen
 * card into a receiver. The second decodes the chosen record as a customers::CustomerCard and
 * passes it to a CustomerChoice callback.
 */
#include "customers/TfrmTrovaFornitori.h"

#include "customers/CustomerCardFields.h"
#include "report/ListReport.h"

namespace {

// A filter on what the card's control shows.
ui::ListFilter filter(customers::CustomerControl control, const char *caption)
{
    // The caption only labels the filter. The control name and the card field come from the card's
    // control, so each filter searches the field that control shows.
    return {control.control, caption, control.field};
}

ui::ListShape searchShape()
{
    ui::ListShape s;
    s.name = QStringLiteral("frmTrovaFornitori");
    s.caption = QStringLiteral(" Trova Clienti abituali in archivio");
    s.printTitle = QStringLiteral("Riepilogo Clienti abituali");
    // In the order of the Return cycle; the last leads back to the first.
    s.filters = {
        filter("txtDitta", "Cognome e nome Cliente:"),
        filter("txtTitolare", "Denominazione Ditta:"),
        filter("txtPartitaIva", "Partita IVA:"),
        filter("txtCodFisc", "Codice fiscale:"),
        filter("txtIndirizzoRes", "Via / Piazza e numero civico:"),
        filter("txtComuneRes", "Città:"),
        filter("txtArticoli", "Segnalazioni del Cliente:"),
        filter("txtOfferte", "Intolleranze alimentari:"),
        filter("txtQuestioni", "Questioni in sospeso:"),
        filter("txtNote", "Note:"),
    };
    s.record = customers::kCustomerCard;
    s.print = &report::printList;
    return s;
}

} // namespace

TfrmTrovaFornitori::TfrmTrovaFornitori(ui::CardReceiver &card, QWidget *owner)
    : ui::ListDialog(searchShape(), owner, ui::loadInto(card))
{}

// Unlike the register's constructor, nothing is loaded here. The chosen record reaches `choice` as
// a customers::CustomerCard through handRecordTo.
TfrmTrovaFornitori::TfrmTrovaFornitori(CustomerChoice choice, QWidget *owner)
    : ui::ListDialog(searchShape(), owner, handRecordTo<customers::CustomerCard>(this, std::move(choice)))
{}

QString TfrmTrovaFornitori::archivePath() const { return customers::customerArchivePath(); }

QString TfrmTrovaFornitori::line(const QByteArray &record) const { return customers::CustomerListLine(record); }
