/*
 * Describes the customer export grid and fills it from the customer archive. customerGrid sets the
 * window's names and texts, and its 23 on-screen columns: "N." and then 22 columns, each tied to a
 * card field through cell. It also sets the export layout: file, worksheet and 22 headers with
 * widths, in the same order as the grid's columns after "N.". The shape goes to GridWindow's
 * constructor, and fill passes the archive opened with the card layout's size.
 */
#include "customers/TfrmExpFornitori.h"

#include "core/CustomerCard.h"
#include "customers/CustomerCardFields.h"
#include "records/Archive.h"
#include "ui/HelpTexts.h"

#include <string_view>

namespace {

// The cell of what the card's control shows; the city column shows the city,
// one blank and the province.
consteval ui::RecordCell cell(std::string_view control)
{
    // A consteval function, so the lookup is done while compiling: the control's name gives its
    // entry in kCustomerCardFields, which gives the record field of kCustomerCard.
    return {customers::kCustomerCard.field(customers::kCustomerCardFields.field(control))};
}
consteval ui::RecordCell cell(std::string_view control, std::string_view joined)
{
    // Keeps only the record field of each control: the shown one first, then the joined one.
    return {cell(control).field, cell(joined).field};
}

GridShape customerGrid()
{
    GridShape s;
    s.name = QStringLiteral("frmExpFornitori");
    s.caption = QStringLiteral(" Esporta archivio Clienti abituali in Microsoft Excel");
    s.heading = QStringLiteral("Archivio Clienti abituali");
    s.headingX = 122;
    s.status = QStringLiteral("Esportazione archivio in Microsoft Excel.");
    // Each column has its object name, header, width, a flag and, except colNum, the card field it
    // shows.
    s.columns = {
        {QStringLiteral("colNum"), QStringLiteral("N."), 60, false},
        {QStringLiteral("colDitta"), QStringLiteral("Cognome e nome Cliente"), 250, false, cell("txtDitta")},
        {QStringLiteral("colTitolare"), QStringLiteral("Denominazione Ditta"), 250, false, cell("txtTitolare")},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 200, false, cell("txtRecapito")},
        {QStringLiteral("colIndirizzoRes"), QStringLiteral("Indirizzo"), 250, false, cell("txtIndirizzoRes")},
        {QStringLiteral("colComuneRes"), QStringLiteral("Città"), 250, true, cell("txtComuneRes", "txtProvRes")},
        {QStringLiteral("colCapRes"), QStringLiteral("CAP"), 100, true, cell("txtCapRes")},
        {QStringLiteral("colPagamento"), QStringLiteral("Modalità di pagamento"), 250, false, cell("txtPagamento")},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 200, false, cell("txtTelCasa")},
        {QStringLiteral("colTelUff"), QStringLiteral("Tel. ufficio"), 200, false, cell("txtTelUff")},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 200, false, cell("txtTelCel")},
        {QStringLiteral("colFax"), QStringLiteral("Fax"), 200, false, cell("txtFax")},
        {QStringLiteral("colEmail"), QStringLiteral("E-mail"), 250, false, cell("txtEmail")},
        {QStringLiteral("colCodFisc"), QStringLiteral("Codice fiscale"), 150, false, cell("txtCodFisc")},
        {QStringLiteral("colPartitaIva"), QStringLiteral("Partita IVA"), 150, true, cell("txtPartitaIva")},
        {QStringLiteral("colCarta"), QStringLiteral("Carta di credito n."), 250, false, cell("txtCarta")},
        {QStringLiteral("colScadeCarta"), QStringLiteral("Scadenza"), 160, true, cell("txtScadeCarta")},
        {QStringLiteral("colIban"), QStringLiteral("IBAN"), 250, true, cell("txtIban")},
        {QStringLiteral("colArticoli"), QStringLiteral("Segnalazioni del Cliente"), 300, true, cell("txtArticoli")},
        {QStringLiteral("colOfferte"), QStringLiteral("Intolleranze alimentari"), 300, true, cell("txtOfferte")},
        {QStringLiteral("colOrdine"), QStringLiteral("Preferenze"), 250, false, cell("txtOrdine")},
        {QStringLiteral("colQuestioni"), QStringLiteral("Questioni in sospeso"), 300, true, cell("txtQuestioni")},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 350, true, cell("txtNote")},
    };
    s.rows = 10;
    s.exportLayout.fileName = QStringLiteral("Clienti.xls");
    // The worksheet name goes through the same escaping as cell text when the document is written.
    s.exportLayout.worksheet = QStringLiteral("Riepilogo Clienti");
    // These become the sheet's bold first row. Their widths differ from the grid's: Indirizzo is
    // 250 on screen but 300 in the sheet, and CAP is 100 but 150.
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

// A fresh shape is built for each window and handed to GridWindow before the derived part exists.
TfrmExpFornitori::TfrmExpFornitori(QWidget *owner) : GridWindow(customerGrid(), owner) {}

void TfrmExpFornitori::fill()
{
    // Opens the customer archive with the card layout's size as its record length, and
    // fillFromArchive reads the rows from it. The grid therefore shows saved cards, not the card
    // being edited.
    fillFromArchive(records::Archive(customers::customerArchivePath(), customers::kCustomerCard.size()));
}
