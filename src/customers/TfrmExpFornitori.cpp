#include "customers/TfrmExpFornitori.h"

#include "core/CustomerCard.h"
#include "records/Archive.h"
#include "ui/HelpTexts.h"

#include <string_view>

namespace {

// The cell of a customer record field; the city column shows the city, one
// blank and the province.
consteval ui::RecordCell cell(std::string_view field) { return ui::recordCell(customers::kCustomerCard, field); }
consteval ui::RecordCell cell(std::string_view field, std::string_view joined)
{
    return ui::recordCell(customers::kCustomerCard, field, joined);
}

GridShape customerGrid()
{
    GridShape s;
    s.name = QStringLiteral("frmExpFornitori");
    s.caption = QStringLiteral(" Esporta archivio Clienti abituali in Microsoft Excel");
    s.heading = QStringLiteral("Archivio Clienti abituali");
    s.headingX = 122;
    s.status = QStringLiteral("Esportazione archivio in Microsoft Excel.");
    s.columns = {
        {QStringLiteral("colNum"), QStringLiteral("N."), 60, false},
        {QStringLiteral("colDitta"), QStringLiteral("Cognome e nome Cliente"), 250, false, cell("Ditta")},
        {QStringLiteral("colTitolare"), QStringLiteral("Denominazione Ditta"), 250, false, cell("Titolare")},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 200, false, cell("Recapito")},
        {QStringLiteral("colIndirizzoRes"), QStringLiteral("Indirizzo"), 250, false, cell("IndirizzoRes")},
        {QStringLiteral("colComuneRes"), QStringLiteral("Città"), 250, true, cell("ComuneRes", "ProvRes")},
        {QStringLiteral("colCapRes"), QStringLiteral("CAP"), 100, true, cell("CapRes")},
        {QStringLiteral("colPagamento"), QStringLiteral("Modalità di pagamento"), 250, false, cell("Pagamento")},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 200, false, cell("TelCasa")},
        {QStringLiteral("colTelUff"), QStringLiteral("Tel. ufficio"), 200, false, cell("TelUff")},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 200, false, cell("TelCel")},
        {QStringLiteral("colFax"), QStringLiteral("Fax"), 200, false, cell("Fax")},
        {QStringLiteral("colEmail"), QStringLiteral("E-mail"), 250, false, cell("Email")},
        {QStringLiteral("colCodFisc"), QStringLiteral("Codice fiscale"), 150, false, cell("CodFisc")},
        {QStringLiteral("colPartitaIva"), QStringLiteral("Partita IVA"), 150, true, cell("PartitaIva")},
        {QStringLiteral("colCarta"), QStringLiteral("Carta di credito n."), 250, false, cell("Carta")},
        {QStringLiteral("colScadeCarta"), QStringLiteral("Scadenza"), 160, true, cell("ScadeCarta")},
        {QStringLiteral("colIban"), QStringLiteral("IBAN"), 250, true, cell("Iban")},
        {QStringLiteral("colArticoli"), QStringLiteral("Segnalazioni del Cliente"), 300, true, cell("Articoli")},
        {QStringLiteral("colOfferte"), QStringLiteral("Intolleranze alimentari"), 300, true, cell("Offerte")},
        {QStringLiteral("colOrdine"), QStringLiteral("Preferenze"), 250, false, cell("Ordine")},
        {QStringLiteral("colQuestioni"), QStringLiteral("Questioni in sospeso"), 300, true, cell("Questioni")},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 350, true, cell("Note")},
    };
    s.rows = 10;
    s.exportLayout.fileName = QStringLiteral("Clienti.xls");
    s.exportLayout.worksheet = QStringLiteral("Riepilogo Clienti");
    s.exportLayout.columns = {
        {QStringLiteral("Cognome e nome Cliente"), 250},
        {QStringLiteral("Denominazione Ditta"), 250},
        {QStringLiteral("Recapito preferenziale"), 250},
        {QStringLiteral("Indirizzo"), 300},
        {QStringLiteral("Città"), 250},
        {QStringLiteral("CAP"), 150},
        {QStringLiteral("Modalità di pagamento"), 250},
        {QStringLiteral("Tel. casa"), 250},
        {QStringLiteral("Tel. ufficio"), 250},
        {QStringLiteral("Tel. cellulare"), 250},
        {QStringLiteral("Fax"), 250},
        {QStringLiteral("E-mail"), 250},
        {QStringLiteral("Codice fiscale"), 250},
        {QStringLiteral("Partita IVA"), 250},
        {QStringLiteral("Carta di credito n."), 300},
        {QStringLiteral("Scadenza"), 150},
        {QStringLiteral("IBAN"), 300},
        {QStringLiteral("Segnalazioni del Cliente"), 300},
        {QStringLiteral("Intolleranze alimentari"), 300},
        {QStringLiteral("Preferenze"), 300},
        {QStringLiteral("Questioni in sospeso"), 300},
        {QStringLiteral("Note"), 300},
    };
    s.helpTitle = QStringLiteral("Esportazione archivio Clienti abituali in Microsoft Excel.");
    s.help = help::expFornitori();
    return s;
}

} // namespace

TfrmExpFornitori::TfrmExpFornitori(QWidget *owner) : GridWindow(customerGrid(), owner) {}

void TfrmExpFornitori::fill()
{
    fillFromArchive(records::Archive(customers::customerArchivePath(), customers::kCustomerCard.size()));
}
