#include "staff/StaffSearch.h"

#include "records/Text.h"

namespace staff {

using records::trimText;

QList<ui::ListFilter> staffSearchFilters()
{
    return {
        {"txtCognome", "Cognome:", StaffField("Cognome").index},
        {"txtNome", "Nome:", StaffField("Nome").index},
        {"txtCodice", "Mansione:", StaffField("Codice").index},
        {"txtCategoria", "Categoria:", StaffField("Categoria").index},
        {"txtCodFisc", "Codice fiscale:", StaffField("CodFisc").index},
        {"txtIva", "Partita IVA:", StaffField("Iva").index},
        {"txtFamiliari", "Giorni e orari disponibilità:", StaffField("Familiari").index},
        {"txtProdotti", "Equipaggiamento assegnato:", StaffField("Prodotti").index},
        {"txtAcquisto", "Tipo contratto:", StaffField("Acquisto").index},
        {"txtNote", "Note:", StaffField("Note").index},
    };
}

QString StaffListLine(const StaffCard &card)
{
    return staffNameColumn(card, 28) + QStringLiteral("  C.F. ") + PadColumn(card["CodFisc"], 16)
           + QStringLiteral("  Mans. ") + PadColumn(card["Codice"], 24) + QStringLiteral("  Tel. ")
           + PadColumn(card["Recapito"], 14) + QStringLiteral("  Note: ") + trimText(card["Note"]);
}

} // namespace staff
