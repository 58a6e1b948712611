#include "staff/StaffGrid.h"

#include "records/Error.h"
#include "records/Text.h"

#include <array>
#include <string_view>

namespace staff {

namespace {

// Columns 2 to 25, after the joined name of column 1.
constexpr std::array<StaffField, 24> kGridFields{{
    "CodFisc",  "DataNasc", "ComuneNasc", "Iva",        "Indirizzo", "ComuneRes", "Recapito",     "TelCasa",
    "TelCel",   "Email",    "Categoria",  "Qualifiche", "Familiari", "Iban",      "Intestatario", "Pagamento",
    "Prodotti", "TipoDoc",  "NumDoc",     "EnteRil",    "DataRil",   "DataSca",   "Codice",       "Note",
}};

} // namespace

QVector<GridColumn> staffGridColumns()
{
    return {
        {QStringLiteral("colNum"), QStringLiteral("N."), 60, false},
        {QStringLiteral("colDipendente"), QStringLiteral("Cognome e nome"), 250, false},
        {QStringLiteral("colCodFisc"), QStringLiteral("Codice fiscale"), 150, false},
        {QStringLiteral("colDataNasc"), QStringLiteral("Data di nascita"), 120, false},
        {QStringLiteral("colComuneNasc"), QStringLiteral("Comune / Stato estero di nascita"), 250, false},
        {QStringLiteral("colIva"), QStringLiteral("Partita IVA"), 150, true},
        {QStringLiteral("colIndirizzo"), QStringLiteral("Indirizzo di residenza"), 250, false},
        {QStringLiteral("colComuneRes"), QStringLiteral("Comune di residenza"), 250, true},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 200, false},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 200, true},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 200, false},
        {QStringLiteral("colEmail"), QStringLiteral("E-mail"), 250, false},
        {QStringLiteral("colCategoria"), QStringLiteral("Categoria"), 250, false},
        {QStringLiteral("colQualifiche"), QStringLiteral("Qualifica principale"), 250, false},
        {QStringLiteral("colFamiliari"), QStringLiteral("Giorni e orari disponibilità"), 300, false},
        {QStringLiteral("colIban"), QStringLiteral("IBAN"), 250, true},
        {QStringLiteral("colIntestatario"), QStringLiteral("Intestatario C/C"), 250, false},
        {QStringLiteral("colPagamento"), QStringLiteral("Modalità di pagamento"), 250, false},
        {QStringLiteral("colProdotti"), QStringLiteral("Equipaggiamento assegnato"), 300, false},
        {QStringLiteral("colTipoDoc"), QStringLiteral("Tipo documento"), 250, true},
        {QStringLiteral("colNumDoc"), QStringLiteral("Numero documento"), 200, true},
        {QStringLiteral("colEnteRil"), QStringLiteral("Ente rilascio"), 250, true},
        {QStringLiteral("colDataRil"), QStringLiteral("Data rilascio"), 200, true},
        {QStringLiteral("colDataSca"), QStringLiteral("Data scadenza"), 200, false},
        {QStringLiteral("colCodice"), QStringLiteral("Mansione"), 250, true},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 300, true},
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

QStringList staffGridRow(qint64 number, const StaffCard &card)
{
    QStringList row;
    row.reserve(int(kGridFields.size()) + 2);
    row << QString::number(number) << staffFullName(card);
    for (const StaffField field : kGridFields)
        row << records::trimText(card[field]);
    return row;
}

StaffGrid staffGridRows()
{
    StaffGrid grid;
    try {
        staffArchive().scan([&](qint64 number, const QByteArray &record) {
            grid.rows.append(staffGridRow(number, StaffCard::read(record)));
            return true;
        });
    } catch (const records::FileError &) {
        grid.partial = true;
    }
    return grid;
}

} // namespace staff
