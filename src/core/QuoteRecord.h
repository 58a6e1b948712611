#pragma once
// The quote record: one record of 4,841 bytes in the archive of a year
// ("2014.mnu"), 44 text fields in a row: the restaurant heading, the quote's
// data, the customer, the seven courses with their prices, the totals, and
// the paths and descriptions of three attached files. Amounts are text with a
// decimal comma. Records are appended or overwritten in place, never removed,
// so a record's number is its place in the file for ever.

#include "records/Archive.h"
#include "records/RecordLayout.h"

#include <QString>

namespace quotes {

inline constexpr records::RecordLayout<44> kQuoteLayout{{{
    {"Ristorante", 250},  {"IntRigo02", 250}, {"IntRigo03", 250}, {"IntRigo04", 250}, {"NumFatt", 30},
    {"Data", 10},         {"TipoEvento", 50}, {"DataEvento", 10}, {"OraInizio", 5},   {"TotPersone", 3},
    {"TotTavoli", 3},     {"Cliente", 50},    {"PartitaIva", 11}, {"CodFisc", 16},    {"Recapito", 50},
    {"IndirizzoRes", 50}, {"ComuneRes", 50},  {"CapRes", 5},      {"ProvRes", 2},     {"Pagamento", 50},
    {"Aperitivi", 250},   {"PrezzoApe", 10},  {"Antipasti", 250}, {"PrezzoAnt", 10},  {"Primi", 250},
    {"PrezzoPri", 10},    {"Secondi", 250},   {"PrezzoSec", 10},  {"Contorni", 250},  {"PrezzoCon", 10},
    {"Dessert", 250},     {"PrezzoDes", 10},  {"Bevande", 250},   {"PrezzoBev", 10},  {"TotalePreventivo", 50},
    {"Acconto", 10},      {"Saldo", 10},      {"TotaleMenu", 12}, {"File01", 250},    {"File02", 250},
    {"File03", 250},      {"Desc01", 250},    {"Desc02", 250},    {"Desc03", 250},
}}};
static_assert(kQuoteLayout.size() == 4841);
static_assert(kQuoteLayout.field("NumFatt").offset == 1004);
static_assert(kQuoteLayout.field("TotaleMenu").offset == 3322);
static_assert(kQuoteLayout.field("Desc03").offset == 4590);

constexpr int kQuoteRecordSize = kQuoteLayout.size();

// One quote's values, named as the record's fields: quote["Cliente"]. Texts
// are kept as the window hands them over; storing trims them and cuts them to
// their capacities.
using QuoteRecord = records::Values<kQuoteLayout>;
using QuoteField = records::FieldOf<kQuoteLayout>;

// The year the chooser opens: exactly four ASCII digits, nothing else (so no
// pasted text can name a file outside the program folder).
bool isQuoteYear(const QString &text);
inline const QString kYearWarning = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
// The archive of `year` in the program folder: the year followed by ".mnu".
// `year` must pass isQuoteYear.
QString quoteArchivePath(const QString &year);

// The quotes of one year: `path` as the editor keeps it, trimmed.
records::Archive quoteArchive(const QString &path);

} // namespace quotes
