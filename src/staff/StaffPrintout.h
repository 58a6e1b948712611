#pragma once
// The staff card's printout "Scheda Dipendente": an A4 page with a title
// band, 41 framed rows of a fixed label and a value memo, and a footer with
// the moment of printing. The values come from the card as the window shows
// it, saved or not.

#include "core/StaffCard.h"
#include "report/Document.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace staff {

struct PrintRow {
    std::string_view label;           // fixed in the design (UTF-8)
    std::string_view memo;            // the value memo's name
    StaffField field;                 // the card's field
    std::optional<StaffField> joined; // a second field joined after one blank
};

inline constexpr std::array<PrintRow, 41> kPrintRows{{
    {"Cognome e nome:", "txtIstruttore", "Cognome", StaffField("Nome")},
    {"Codice fiscale:", "txtCodFisc", "CodFisc", {}},
    {"Sesso:", "txtSesso", "Sesso", {}},
    {"Data di nascita:", "txtDataNasc", "DataNasc", {}},
    {"Comune di nascita:", "txtComuneNasc", "ComuneNasc", StaffField("ProvNasc")},
    {"Partita IVA:", "txtIva", "Iva", {}},
    {"Via e numero civico:", "txtIndirizzo", "Indirizzo", {}},
    {"CAP:", "txtCap", "Cap", {}},
    {"Comune di residenza:", "txtComuneRes", "ComuneRes", StaffField("ProvRes")},
    {"Stato civile:", "txtStato", "Stato", {}},
    {"Giorni e orari disponibilità:", "txtFamiliari", "Familiari", {}},
    {"Recapito preferenziale:", "txtRecapito", "Recapito", {}},
    {"Tel. casa:", "txtTelCasa", "TelCasa", {}},
    {"Tel cellulare:", "txtTelCel", "TelCel", {}},
    {"Tel. ufficio:", "txtTelUff", "TelUff", {}},
    {"Fax:", "txtFax", "Fax", {}},
    {"E-mail:", "txtEmail", "Email", {}},
    {"Qualifica principale:", "txtQualifiche", "Qualifiche", {}},
    {"Altri titoli:", "txtProfessione", "Professione", {}},
    {"IBAN:", "txtIban", "Iban", {}},
    {"Intestatario C/C:", "txtIntestatario", "Intestatario", {}},
    {"Banca:", "txtBanca", "Banca", {}},
    {"Carta di credito n.", "txtCarta", "Carta", {}},
    {"Scadenza carta di credito:", "txtScadeCarta", "ScadeCarta", {}},
    {"Equipaggiamento assegnato:", "txtProdotti", "Prodotti", {}},
    {"Modalità di pagamento:", "txtPagamento", "Pagamento", {}},
    {"Note:", "txtNote", "Note", {}},
    {"Tipo documento:", "txtTipoDoc", "TipoDoc", {}},
    {"Numero documento:", "txtNumDoc", "NumDoc", {}},
    {"Ente di rilascio:", "txtEnteRil", "EnteRil", {}},
    {"Data di rilascio:", "txtDataRil", "DataRil", {}},
    {"Data di scadenza:", "txtDataSca", "DataSca", {}},
    {"Mansione:", "txtCodice", "Codice", {}},
    {"Categoria:", "txtCategoria", "Categoria", {}},
    {"Livello:", "txtZona", "Zona", {}},
    {"Tipo di contratto:", "txtAcquisto", "Acquisto", {}},
    {"Data assunzione:", "txtDecorrenza", "Decorrenza", {}},
    {"Prossima scadenza:", "txtScadenza", "Scadenza", {}},
    {"Compenso totale: €", "txtTotale", "Totale", {}},
    {"Frazionamento:", "txtFrazionamento", "Frazionamento", {}},
    {"Importo rata: €", "txtRata", "Rata", {}},
}};

// The text of each row's value memo, by the memo's name: the field trimmed, or
// the two fields trimmed and joined by one blank (not trimmed again).
QMap<QString, QString> staffPrintValues(const StaffCard &card);

// The page as designed: the title "SCHEDA INFORMATIVA DIPENDENTE", the row
// frames, the label memos "titRiga01".."titRiga41" with their labels, the
// empty value memos named in kPrintRows, the footer "Data e ora stampa".
report::Document staffDesign();

// The design filled from the card; the footer tells the moment of the call.
report::Document staffReport(const StaffCard &card);

} // namespace staff
