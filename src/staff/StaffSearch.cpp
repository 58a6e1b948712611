#include "staff/StaffSearch.h"

#include "records/Text.h"

namespace staff {

using records::trimText;

QList<ui::ListFilter> staffSearchFilters()
{
    return {
        {"txtCognome", "Cognome:", "Cognome"},
        {"txtNome", "Nome:", "Nome"},
        {"txtCodice", "Mansione:", "Codice"},
        {"txtCategoria", "Categoria:", "Categoria"},
        {"txtCodFisc", "Codice fiscale:", "CodFisc"},
        {"txtIva", "Partita IVA:", "Iva"},
        {"txtFamiliari", "Giorni e orari disponibilità:", "Familiari"},
        {"txtProdotti", "Equipaggiamento assegnato:", "Prodotti"},
        {"txtAcquisto", "Tipo contratto:", "Acquisto"},
        {"txtNote", "Note:", "Note"},
    };
}

QString StaffListLine(const StaffCard &card)
{
    return staffNameColumn(card, 28) + QStringLiteral("  C.F. ") + ui::PadColumn(card.CodFisc, 16)
           + QStringLiteral("  Mans. ") + ui::PadColumn(card.Codice, 24) + QStringLiteral("  Tel. ")
           + ui::PadColumn(card.Recapito, 14) + QStringLiteral("  Note: ") + trimText(card.Note);
}

QMap<QString, QString> waiterValues(const StaffCard &card)
{
    return {
        {QStringLiteral("Cameriere"), staffFullName(card)},
        {QStringLiteral("Casa"), trimText(card.TelCasa)},
        {QStringLiteral("Cellulare"), trimText(card.TelCel)},
        {QStringLiteral("Giorni"), trimText(card.Familiari)},
        {QStringLiteral("Recapito"), trimText(card.Recapito)},
        {QStringLiteral("Equipaggiamento"), trimText(card.Prodotti)},
    };
}

} // namespace staff
