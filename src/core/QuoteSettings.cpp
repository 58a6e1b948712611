/*
 * Reads and writes the quotes' two settings sections and turns the numbering settings into the
 * number offered to a new quote. Each function opens its own TIniFile on quoteSettingsPath, works
 * on one section and releases it: reads end with closeAfterReading, writes with close.
 * formQuoteNumber adds the count of archived quotes to the start number and, when the year flag
 * reads "Sì", appends "/" and the year of the date passed in. normalizeStartNumber only tidies the
 * dialog's text, while formQuoteNumber refuses a bad stored start by throwing.
 */
#include "core/QuoteSettings.h"

#include "core/Money.h"
#include "core/Place.h"
#include "records/Error.h"
#include "records/IniFile.h"
#include "records/Text.h"

#include <limits>

namespace quotes {

namespace {

const QString kNumbering = QStringLiteral("Numerazione Preventivi");
const QString kInizio = QStringLiteral("Inizio");
const QString kAnnoSolare = QStringLiteral("Indicazione Anno Solare");
const QString kHeading = QStringLiteral("Intestazione Ristorante");
const QString kYes = QStringLiteral("Sì");

// The start number: an optional sign and decimal digits within the 32-bit range.
std::optional<qint64> startNumber(const QString &text)
{
    // The sign is stripped only for the digit test; the conversion below reads the original text,
    // sign included.
    QString digits = text;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        digits.remove(0, 1);
    if (digits.isEmpty() || !IsStrANumber(digits))
        return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // The range is checked in 64 bits, so "2147483648" converts but is refused here rather than
    // wrapping into a negative 32-bit start.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

} // namespace

QString quoteSettingsPath() { return core::programFolder() + QStringLiteral("Velmora.ini"); }

NumberingSettings readNumbering()
{
    records::TIniFile ini(quoteSettingsPath());
    NumberingSettings settings{ini.ReadString(kNumbering, kInizio), ini.ReadString(kNumbering, kAnnoSolare)};
    ini.closeAfterReading();
    return settings;
}

void writeNumbering(const QString &inizio, bool follows)
{
    records::TIniFile ini(quoteSettingsPath());
    // The start is stored trimmed but not validated, so a bad value written here surfaces later as
    // a FileError from formQuoteNumber.
    ini.WriteString(kNumbering, kInizio, records::trimText(inizio));
    ini.WriteString(kNumbering, kAnnoSolare, follows ? kYes : QStringLiteral("No"));
    ini.close();
}

bool yearFollows(const NumberingSettings &settings) { return records::trimText(settings.AnnoSolare) == kYes; }

QString normalizeStartNumber(const QString &text)
{
    // Empty text and text readAmount rejects both fall back to "1"; "00012" reads as 12 and is
    // printed as "12".
    if (records::trimText(text).isEmpty())
        return QStringLiteral("1");
    const std::optional<double> number = readAmount(text);
    if (!number)
        return QStringLiteral("1");
    // Precision 0 with 'f' prints the rounded value with neither comma nor decimals.
    return QString::number(Rounder(*number, 0), 'f', 0);
}

QString formQuoteNumber(const NumberingSettings &settings, qint64 quotesInArchive, const QDate &today)
{
    // An empty start means 1, as in the dialog, but a non-empty start that fails startNumber
    // throws instead of falling back.
    QString start = records::trimText(settings.Inizio);
    if (start.isEmpty())
        start = QStringLiteral("1");
    const std::optional<qint64> first = startNumber(start);
    if (!first)
        throw records::FileError(QStringLiteral("Start number \"%1\" is not a whole number.").arg(start));
    // Start "10" with 3 quotes in the archive gives "13"; with the flag set, "13/" followed by the
    // four-digit year of today.
    QString number = QString::number(*first + quotesInArchive);
    if (yearFollows(settings))
        number += QLatin1Char('/') + today.toString(QStringLiteral("yyyy"));
    return number;
}

RestaurantHeading readHeading()
{
    records::TIniFile ini(quoteSettingsPath());
    RestaurantHeading heading{
        ini.ReadString(kHeading, QStringLiteral("Denominazione")), ini.ReadString(kHeading, QStringLiteral("Rigo 2")),
        ini.ReadString(kHeading, QStringLiteral("Rigo 3")), ini.ReadString(kHeading, QStringLiteral("Rigo 4"))};
    ini.closeAfterReading();
    return heading;
}

void writeHeading(const RestaurantHeading &heading)
{
    records::TIniFile ini(quoteSettingsPath());
    ini.WriteString(kHeading, QStringLiteral("Denominazione"), records::trimText(heading.Denominazione));
    ini.WriteString(kHeading, QStringLiteral("Rigo 2"), records::trimText(heading.Rigo2));
    ini.WriteString(kHeading, QStringLiteral("Rigo 3"), records::trimText(heading.Rigo3));
    ini.WriteString(kHeading, QStringLiteral("Rigo 4"), records::trimText(heading.Rigo4));
    ini.close();
}

} // namespace quotes
