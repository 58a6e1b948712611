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
#include <functional>
#include <string_view>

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
// The first 38 fields are edits of the editor; the last 6 are hidden labels.
constexpr int kQuoteEditCount = 38;

// The values of one quote, named as the record's fields. Texts are kept as the
// window hands them over; storing trims them and cuts them to their capacities.
struct QuoteRecord {
    QString Ristorante, IntRigo02, IntRigo03, IntRigo04, NumFatt, Data, TipoEvento, DataEvento, OraInizio, TotPersone,
        TotTavoli, Cliente, PartitaIva, CodFisc, Recapito, IndirizzoRes, ComuneRes, CapRes, ProvRes, Pagamento,
        Aperitivi, PrezzoApe, Antipasti, PrezzoAnt, Primi, PrezzoPri, Secondi, PrezzoSec, Contorni, PrezzoCon, Dessert,
        PrezzoDes, Bevande, PrezzoBev, TotalePreventivo, Acconto, Saldo, TotaleMenu;
    QString File01, File02, File03, Desc01, Desc02, Desc03;

    bool operator==(const QuoteRecord &) const = default;

    // Field i (0-based, in record order).
    QString &value(int i);
    const QString &value(int i) const;
    // The field named as in the record ("Cliente", "TotaleMenu", "Desc03").
    QString &value(std::string_view name) { return value(int(kQuoteLayout.indexOf(name))); }
    const QString &value(std::string_view name) const { return value(int(kQuoteLayout.indexOf(name))); }
};

// The name of field i's control in the quote editor: "txt" + the field's name
// for the edits ("txtCliente", "txtProvRes"), except the quote total, shown in
// "txtEmittente", and the menu total, shown in "txtTotale"; "lbl" + the name
// for the six hidden attachment labels ("lblFile01", "lblDesc03").
QString quoteControlName(int i);
// The field shown in the editor control `name`, or -1.
int quoteFieldOfControl(const QString &name);

// The whole record: every value trimmed, cut to its capacity, the rest zero.
QByteArray encodeQuote(const QuoteRecord &quote);
// A record read back; every value comes out trimmed. A damaged or short record
// reads safely (see records::readField).
QuoteRecord decodeQuote(const QByteArray &record);

// The year the chooser opens: exactly four ASCII digits, nothing else (so no
// pasted text can name a file outside the program folder).
bool isQuoteYear(const QString &text);
inline const QString kYearWarning = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
// The archive of `year` in the program folder: the year followed by ".mnu".
// `year` must pass isQuoteYear.
QString quoteArchivePath(const QString &year);
// The editor's caption for `year`.
QString quoteEditorCaption(const QString &year);

// The quotes of one year. Every call opens the file named by the path
// (creating it empty when it does not exist), does its job and closes it;
// a failure throws records::FileError.
class QuoteArchive {
public:
    // `path` as the editor's hidden label holds it; it is trimmed.
    explicit QuoteArchive(const QString &path);

    const QString &path() const { return m_archive.path(); }
    qint64 count() const { return m_archive.count(); }
    // Record `number` (1..count).
    QuoteRecord read(qint64 number) const { return decodeQuote(m_archive.read(number)); }
    void overwrite(qint64 number, const QuoteRecord &quote) { m_archive.overwrite(number, encodeQuote(quote)); }
    // Appends the quote and returns its number.
    qint64 append(const QuoteRecord &quote) { return m_archive.append(encodeQuote(quote)); }
    // Reads the quotes from the first, calling `visit(number, quote)` for each;
    // the scan stops early when `visit` returns false.
    void scan(const std::function<bool(qint64 number, const QuoteRecord &quote)> &visit) const;

private:
    records::Archive m_archive;
};

} // namespace quotes
