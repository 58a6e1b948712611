/*
 * Defines the staff search's filters, each bound to the field its card control shows, and the
 * one-line summary of a card in the search list.
 */
#include "staff/StaffSearch.h"

#include "records/Text.h"
#include "staff/StaffCardFields.h"

namespace staff {

using records::trimText;

namespace {

// A filter on what the card's control shows.
ui::ListFilter filter(StaffControl control, const char *caption) { return {control.control, caption, control.field}; }

} // namespace

QList<ui::ListFilter> staffSearchFilters()
{
    return {
        filter("txtCognome", "Cognome:"),
        filter("txtNome", "Nome:"),
        filter("txtCodice", "Mansione:"),
        filter("txtCategoria", "Categoria:"),
        filter("txtCodFisc", "Codice fiscale:"),
        filter("txtIva", "Partita IVA:"),
        filter("txtFamiliari", "Giorni e orari disponibilità:"),
        filter("txtProdotti", "Equipaggiamento assegnato:"),
        filter("txtAcquisto", "Tipo contratto:"),
        filter("txtNote", "Note:"),
    };
}

// The name always takes exactly 28 characters. The notes alone keep their own length and come
// last, so they cannot shift the columns before them.
QString StaffListLine(const StaffCard &card)
{
    return staffNameColumn(card, 28) + QStringLiteral("  C.F. ") + PadColumn(card["CodFisc"], 16)
           + QStringLiteral("  Mans. ") + PadColumn(card["Codice"], 24) + QStringLiteral("  Tel. ")
           + PadColumn(card["Recapito"], 14) + QStringLiteral("  Note: ") + trimText(card["Note"]);
}

} // namespace staff
