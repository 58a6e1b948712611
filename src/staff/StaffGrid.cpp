/*
 * Describes the staff grid and its spreadsheet export as data. Each grid column after the first
 * names its record cell by the card control that edits it. cell() resolves that control to a
 * record field through kStaffCardFields, then to the field's entry in kStaffLayout, in constant
 * evaluation because it is consteval. The export lists only header captions and widths, in the
 * grid's column order without the record number.
 */
#include "staff/StaffGrid.h"

#include "core/StaffCard.h"
#include "staff/StaffCardFields.h"

#include <string_view>

namespace staff {

namespace {

// The cell of what the card's control shows (and of a second one, after a blank).
consteval ui::RecordCell cell(std::string_view control)
{
    // kStaffCardFields.field turns the control name into a record field index, and
    // kStaffLayout.field gives that field's entry, which is the cell's only field.
    return {kStaffLayout.field(kStaffCardFields.field(control))};
}
consteval ui::RecordCell cell(std::string_view control, std::string_view joined)
{
    // Used only for the name column: Cognome's field first, Nome's second.
    return {cell(control).field, cell(joined).field};
}

} // namespace

// colNum has no cell: it shows the record number, not a field of the card.
QVector<GridColumn> staffGridColumns()
{
    // Apart from colNum, the 25 columns here appear in the same order as the export's 25 headers,
    // so a column moved here would no longer match its header there.
    return {
        {QStringLiteral("colNum"), QStringLiteral("N."), 60, false},
        {QStringLiteral("colDipendente"), QStringLiteral("Cognome e nome"), 250, false, cell("txtCognome", "txtNome")},
        {QStringLiteral("colCodFisc"), QStringLiteral("Codice fiscale"), 150, false, cell("txtCodFisc")},
        {QStringLiteral("colDataNasc"), QStringLiteral("Data di nascita"), 120, false, cell("txtDataNasc")},
        {QStringLiteral("colComuneNasc"), QStringLiteral("Comune / Stato estero di nascita"), 250, false,
         cell("txtComuneNasc")},
        {QStringLiteral("colIva"), QStringLiteral("Partita IVA"), 150, true, cell("txtIva")},
        {QStringLiteral("colIndirizzo"), QStringLiteral("Indirizzo di residenza"), 250, false, cell("txtIndirizzo")},
        {QStringLiteral("colComuneRes"), QStringLiteral("Comune di residenza"), 250, true, cell("txtComuneRes")},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 200, false, cell("txtRecapito")},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 200, true, cell("txtTelCasa")},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 200, false, cell("txtTelCel")},
        {QStringLiteral("colEmail"), QStringLiteral("E-mail"), 250, false, cell("txtEmail")},
        {QStringLiteral("colCategoria"), QStringLiteral("Categoria"), 250, false, cell("txtCategoria")},
        {QStringLiteral("colQualifiche"), QStringLiteral("Qualifica principale"), 250, false, cell("txtQualifiche")},
        {QStringLiteral("colFamiliari"), QStringLiteral("Giorni e orari disponibilità"), 300, false,
         cell("txtFamiliari")},
        {QStringLiteral("colIban"), QStringLiteral("IBAN"), 250, true, cell("txtIban")},
        {QStringLiteral("colIntestatario"), QStringLiteral("Intestatario C/C"), 250, false, cell("txtIntestatario")},
        {QStringLiteral("colPagamento"), QStringLiteral("Modalità di pagamento"), 250, false, cell("txtPagamento")},
        {QStringLiteral("colProdotti"), QStringLiteral("Equipaggiamento assegnato"), 300, false, cell("txtProdotti")},
        {QStringLiteral("colTipoDoc"), QStringLiteral("Tipo documento"), 250, true, cell("txtTipoDoc")},
        {QStringLiteral("colNumDoc"), QStringLiteral("Numero documento"), 200, true, cell("txtNumDoc")},
        {QStringLiteral("colEnteRil"), QStringLiteral("Ente rilascio"), 250, true, cell("txtEnteRil")},
        {QStringLiteral("colDataRil"), QStringLiteral("Data rilascio"), 200, true, cell("txtDataRil")},
        {QStringLiteral("colDataSca"), QStringLiteral("Data scadenza"), 200, false, cell("txtDataSca")},
        {QStringLiteral("colCodice"), QStringLiteral("Mansione"), 250, true, cell("txtCodice")},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 300, true, cell("txtNote")},
    };
}

// The file and worksheet names are fixed. The header widths are set apart from the grid's and
// differ in places, for example Codice fiscale is 150 in the grid and 200 here.
ExportLayout staffExportLayout()
{
    ExportLayout layout;
    layout.fileName = QStringLiteral("Personale_Interno.xls");
    layout.worksheet = QStringLiteral("Personale Interno");
    // There is one header for each grid column except the record number.
    layout.columns = {
        {QStringLiteral("Cognome e nome"), 250},
        {QStringLiteral("Codice fiscale"), 200},
        {QStringLiteral("Data di nascita"), 200},
        {QStringLiteral("Comune / Stato estero di nascita"), 250},
        {QStringLiteral("Partita IVA"), 200},
        {QStringLiteral("Indirizzo di residenza"), 250},
        {QStringLiteral("Comune di residenza"), 250},
        {QStringLiteral("Recapito preferenziale"), 250},
        {QStringLiteral("Tel. casa"), 200},
        {QStringLiteral("Tel. cellulare"), 200},
        {QStringLiteral("E-mail"), 250},
        {QStringLiteral("Categoria"), 250},
        {QStringLiteral("Qualifica principale"), 250},
        {QStringLiteral("Giorni e orari disponibilità"), 300},
        {QStringLiteral("IBAN"), 300},
        {QStringLiteral("Intestatario C/C"), 250},
        {QStringLiteral("Modalità di pagamento"), 250},
        {QStringLiteral("Equipaggiamento assegnato"), 300},
        {QStringLiteral("Tipo documento"), 250},
        {QStringLiteral("Numero documento"), 250},
        {QStringLiteral("Ente rilascio"), 250},
        {QStringLiteral("Data rilascio"), 200},
        {QStringLiteral("Data scadenza"), 200},
        {QStringLiteral("Mansione"), 250},
        {QStringLiteral("Note"), 300},
    };
    return layout;
}

} // namespace staff
