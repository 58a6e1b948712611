/*
 * Gives each of the 44 record fields a QuoteRecord member through a table of member pointers, so
 * that field index i, the layout's declaration i and member i always match. Encoding, decoding and
 * the editor's control names all go through that index. encodeQuote collects the values in index
 * order for kQuoteLayout.write, and decodeQuote fills a fresh record from kQuoteLayout.read.
 * QuoteArchive wraps records::Archive at the fixed record size and decodes each raw record before
 * handing it on. The year check, the archive path and the editor caption are built from the year
 * text.
 */
#include "quotes/QuoteRecord.h"

#include "records/Text.h"
#include "ui/World.h"

#include <QStringList>

namespace quotes {

namespace {

// The members in record order, so that the record's field i is member i.
constexpr std::array<QString QuoteRecord::*, kQuoteLayout.count()> kMembers{{
    &QuoteRecord::Ristorante, &QuoteRecord::IntRigo02,  &QuoteRecord::IntRigo03,        &QuoteRecord::IntRigo04,
    &QuoteRecord::NumFatt,    &QuoteRecord::Data,       &QuoteRecord::TipoEvento,       &QuoteRecord::DataEvento,
    &QuoteRecord::OraInizio,  &QuoteRecord::TotPersone, &QuoteRecord::TotTavoli,        &QuoteRecord::Cliente,
    &QuoteRecord::PartitaIva, &QuoteRecord::CodFisc,    &QuoteRecord::Recapito,         &QuoteRecord::IndirizzoRes,
    &QuoteRecord::ComuneRes,  &QuoteRecord::CapRes,     &QuoteRecord::ProvRes,          &QuoteRecord::Pagamento,
    &QuoteRecord::Aperitivi,  &QuoteRecord::PrezzoApe,  &QuoteRecord::Antipasti,        &QuoteRecord::PrezzoAnt,
    &QuoteRecord::Primi,      &QuoteRecord::PrezzoPri,  &QuoteRecord::Secondi,          &QuoteRecord::PrezzoSec,
    &QuoteRecord::Contorni,   &QuoteRecord::PrezzoCon,  &QuoteRecord::Dessert,          &QuoteRecord::PrezzoDes,
    &QuoteRecord::Bevande,    &QuoteRecord::PrezzoBev,  &QuoteRecord::TotalePreventivo, &QuoteRecord::Acconto,
    &QuoteRecord::Saldo,      &QuoteRecord::TotaleMenu, &QuoteRecord::File01,           &QuoteRecord::File02,
    &QuoteRecord::File03,     &QuoteRecord::Desc01,     &QuoteRecord::Desc02,           &QuoteRecord::Desc03,
}};

} // namespace

// The index goes through std::array::at, so any i outside 0..43 throws std::out_of_range instead
// of reading a wrong member; the by-name overloads reach this through kQuoteLayout.indexOf.
QString &QuoteRecord::value(int i) { return this->*kMembers.at(std::size_t(i)); }
const QString &QuoteRecord::value(int i) const { return this->*kMembers.at(std::size_t(i)); }

QString quoteControlName(int i)
{
    const std::string_view name = kQuoteLayout.declaration(std::size_t(i)).name;
    // The two totals are renamed before the generic rule: field 34 ("TotalePreventivo") gives
    // "txtEmittente" and field 37 ("TotaleMenu") gives "txtTotale".
    if (name == "TotalePreventivo")
        return QStringLiteral("txtEmittente");
    if (name == "TotaleMenu")
        return QStringLiteral("txtTotale");
    // Fields 0..37 are edits and 38..43 are labels: field 11 gives "txtCliente" and field 38 gives
    // "lblFile01"; the explicit size is needed because a string_view need not end in a null.
    return (i < kQuoteEditCount ? QStringLiteral("txt") : QStringLiteral("lbl"))
           + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

int quoteFieldOfControl(const QString &name)
{
    // The search rebuilds every name and returns the first match, so "txtEmittente" yields 34,
    // while "txtTotalePreventivo" matches nothing and yields -1.
    for (int i = 0; i < int(kMembers.size()); ++i) {
        if (quoteControlName(i) == name)
            return i;
    }
    return -1;
}

QByteArray encodeQuote(const QuoteRecord &quote)
{
    QStringList values;
    values.reserve(int(kMembers.size()));
    // Values are collected in field order because write takes entry i as field i.
    for (int i = 0; i < int(kMembers.size()); ++i)
        values << quote.value(i);
    return kQuoteLayout.write(values);
}

QuoteRecord decodeQuote(const QByteArray &record)
{
    // Values are taken by index, so read's list is expected to hold one entry per field in record
    // order.
    const QStringList values = kQuoteLayout.read(record);
    QuoteRecord quote;
    for (int i = 0; i < int(kMembers.size()); ++i)
        quote.value(i) = values.at(i);
    return quote;
}

// The length is checked first, so "2014" passes and "14" or "20145" fail before the digit test
// runs.
bool isQuoteYear(const QString &text) { return text.size() == 4 && IsStrANumber(text); }

// No separator is added here: the result is the program folder's text followed directly by, for
// example, "2014.mnu".
QString quoteArchivePath(const QString &year) { return ui::programFolder() + year + QStringLiteral(".mnu"); }

QString quoteEditorCaption(const QString &year)
{
    return QStringLiteral(" Velmora 2.0 - Archivio preventivi anno ") + year;
}

// The path is trimmed, because a label may hold it padded, and every record is read and written at
// kQuoteRecordSize (4841) bytes.
QuoteArchive::QuoteArchive(const QString &path) : m_archive(records::trimText(path), kQuoteRecordSize) {}

void QuoteArchive::scan(const std::function<bool(qint64, const QuoteRecord &)> &visit) const
{
    // Each raw record is decoded before `visit` sees it, and visit's result is passed straight
    // back, so returning false ends the archive's scan.
    m_archive.scan([&visit](qint64 number, const QByteArray &record) { return visit(number, decodeQuote(record)); });
}

} // namespace quotes
