#pragma once
// The staff card's printout "Scheda Dipendente": an A4 page with a title
// band, 41 framed rows of a fixed label and a value memo, and a footer with
// the moment of printing. The values come from the card as the window shows
// it, saved or not.

#include "core/StaffCard.h"
#include "report/Document.h"
#include "staff/StaffCardFields.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace staff {

struct PrintRow {
    std::string_view label;            // fixed in the design (UTF-8)
    std::string_view memo;             // the value memo's name
    std::size_t field;                 // the card's field
    std::optional<std::size_t> joined; // a second field joined after one blank
};

// The row whose memo is named after the card's control it prints (and joins a
// second control's text after a blank).
consteval PrintRow printRow(std::string_view label, StaffControl memo) { return {label, memo.control, memo.field, {}}; }
consteval PrintRow printRow(std::string_view label, StaffControl memo, StaffControl joined)
{
    return {label, memo.control, memo.field, joined.field};
}

inline constexpr std::array<PrintRow, 41> kPrintRows{{
    {"Cognome e nome:", "txtIstruttore", StaffControl("txtCognome").field, StaffControl("txtNome").field},
    printRow("Codice fiscale:", "txtCodFisc"),
    printRow("Sesso:", "txtSesso"),
    printRow("Data di nascita:", "txtDataNasc"),
    printRow("Comune di nascita:", "txtComuneNasc", "txtProvNasc"),
    printRow("Partita IVA:", "txtIva"),
    printRow("Via e numero civico:", "txtIndirizzo"),
    printRow("CAP:", "txtCap"),
    printRow("Comune di residenza:", "txtComuneRes", "txtProvRes"),
    printRow("Stato civile:", "txtStato"),
    printRow("Giorni e orari disponibilità:", "txtFamiliari"),
    printRow("Recapito preferenziale:", "txtRecapito"),
    printRow("Tel. casa:", "txtTelCasa"),
    printRow("Tel cellulare:", "txtTelCel"),
    printRow("Tel. ufficio:", "txtTelUff"),
    printRow("Fax:", "txtFax"),
    printRow("E-mail:", "txtEmail"),
    printRow("Qualifica principale:", "txtQualifiche"),
    printRow("Altri titoli:", "txtProfessione"),
    printRow("IBAN:", "txtIban"),
    printRow("Intestatario C/C:", "txtIntestatario"),
    printRow("Banca:", "txtBanca"),
    printRow("Carta di credito n.", "txtCarta"),
    printRow("Scadenza carta di credito:", "txtScadeCarta"),
    printRow("Equipaggiamento assegnato:", "txtProdotti"),
    printRow("Modalità di pagamento:", "txtPagamento"),
    printRow("Note:", "txtNote"),
    printRow("Tipo documento:", "txtTipoDoc"),
    printRow("Numero documento:", "txtNumDoc"),
    printRow("Ente di rilascio:", "txtEnteRil"),
    printRow("Data di rilascio:", "txtDataRil"),
    printRow("Data di scadenza:", "txtDataSca"),
    printRow("Mansione:", "txtCodice"),
    printRow("Categoria:", "txtCategoria"),
    printRow("Livello:", "txtZona"),
    printRow("Tipo di contratto:", "txtAcquisto"),
    printRow("Data assunzione:", "txtDecorrenza"),
    printRow("Prossima scadenza:", "txtScadenza"),
    printRow("Compenso totale: €", "txtTotale"),
    printRow("Frazionamento:", "txtFrazionamento"),
    printRow("Importo rata: €", "txtRata"),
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
