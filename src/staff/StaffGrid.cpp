#include "staff/StaffGrid.h"

#include "core/StaffCard.h"

#include <string_view>

namespace staff {

namespace {

// The cell of a staff record field.
consteval ui::RecordCell cell(std::string_view field) { return ui::recordCell(kStaffLayout, field); }

} // namespace

QVector<GridColumn> staffGridColumns()
{
    return {
        {QStringLiteral("colNum"), QStringLiteral("N."), 60, false},
        {QStringLiteral("colDipendente"), QStringLiteral("Cognome e nome"), 250, false,
         ui::recordCell(kStaffLayout, "Cognome", "Nome")},
        {QStringLiteral("colCodFisc"), QStringLiteral("Codice fiscale"), 150, false, cell("CodFisc")},
        {QStringLiteral("colDataNasc"), QStringLiteral("Data di nascita"), 120, false, cell("DataNasc")},
        {QStringLiteral("colComuneNasc"), QStringLiteral("Comune / Stato estero di nascita"), 250, false,
         cell("ComuneNasc")},
        {QStringLiteral("colIva"), QStringLiteral("Partita IVA"), 150, true, cell("Iva")},
        {QStringLiteral("colIndirizzo"), QStringLiteral("Indirizzo di residenza"), 250, false, cell("Indirizzo")},
        {QStringLiteral("colComuneRes"), QStringLiteral("Comune di residenza"), 250, true, cell("ComuneRes")},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 200, false, cell("Recapito")},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 200, true, cell("TelCasa")},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 200, false, cell("TelCel")},
        {QStringLiteral("colEmail"), QStringLiteral("E-mail"), 250, false, cell("Email")},
        {QStringLiteral("colCategoria"), QStringLiteral("Categoria"), 250, false, cell("Categoria")},
        {QStringLiteral("colQualifiche"), QStringLiteral("Qualifica principale"), 250, false, cell("Qualifiche")},
        {QStringLiteral("colFamiliari"), QStringLiteral("Giorni e orari disponibilità"), 300, false, cell("Familiari")},
        {QStringLiteral("colIban"), QStringLiteral("IBAN"), 250, true, cell("Iban")},
        {QStringLiteral("colIntestatario"), QStringLiteral("Intestatario C/C"), 250, false, cell("Intestatario")},
        {QStringLiteral("colPagamento"), QStringLiteral("Modalità di pagamento"), 250, false, cell("Pagamento")},
        {QStringLiteral("colProdotti"), QStringLiteral("Equipaggiamento assegnato"), 300, false, cell("Prodotti")},
        {QStringLiteral("colTipoDoc"), QStringLiteral("Tipo documento"), 250, true, cell("TipoDoc")},
        {QStringLiteral("colNumDoc"), QStringLiteral("Numero documento"), 200, true, cell("NumDoc")},
        {QStringLiteral("colEnteRil"), QStringLiteral("Ente rilascio"), 250, true, cell("EnteRil")},
        {QStringLiteral("colDataRil"), QStringLiteral("Data rilascio"), 200, true, cell("DataRil")},
        {QStringLiteral("colDataSca"), QStringLiteral("Data scadenza"), 200, false, cell("DataSca")},
        {QStringLiteral("colCodice"), QStringLiteral("Mansione"), 250, true, cell("Codice")},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 300, true, cell("Note")},
    };
}

ExportLayout staffExportLayout()
{
    ExportLayout layout;
    layout.fileName = QStringLiteral("Personale_Interno.xls");
    layout.worksheet = QStringLiteral("Personale Interno");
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
