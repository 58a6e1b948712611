#pragma once
// The two sections of the settings file "Velmora.ini" that belong to the
// quotes: "Numerazione Preventivi" (the start of the automatic numbering and
// whether the current year follows the number) and "Intestazione Ristorante"
// (the restaurant heading shown in the editor for new work). Every function
// opens the file, works and releases it (which rewrites it); a failure throws
// records::FileError. A read whose rewrite fails has lost nothing: it returns
// the values read and throws only when the file could not be read.

#include <QDate>
#include <QString>

namespace quotes {

// "Velmora.ini" in the program folder.
QString quoteSettingsPath();

// The numbering settings as the file holds them (missing keys read empty).
struct NumberingSettings {
    QString Inizio;     // the start number, decimal digits
    QString AnnoSolare; // "Sì": the current year follows the number
};
NumberingSettings readNumbering();
// Writes "Inizio" := `inizio` trimmed, "Indicazione Anno Solare" := "Sì" or "No".
void writeNumbering(const QString &inizio, bool yearFollows);
// True when the flag's value, trimmed, is exactly "Sì" (so "si" written by hand is "No").
bool yearFollows(const NumberingSettings &settings);

// The start field of the numbering dialog when it is left: empty gives "1";
// otherwise the number it reads as, rounded half up to a whole number, in
// decimal digits ("00012" gives "12"); a text that is no number gives "1".
QString normalizeStartNumber(const QString &text);

// The number offered to a new quote: the start ("1" when empty) plus the
// quotes already in the archive, followed by "/" and the year of `today`
// when the flag says so. A start that is not an optional sign followed by
// decimal digits, within the range of a 32-bit whole number, throws
// records::FileError: the editor reports it as an archive failure.
QString formQuoteNumber(const NumberingSettings &settings, qint64 quotesInArchive, const QDate &today);

// The restaurant heading: the restaurant's name and three further lines.
struct RestaurantHeading {
    QString Denominazione, Rigo2, Rigo3, Rigo4;
    bool operator==(const RestaurantHeading &) const = default;
};
// Read when the editor is shown; a missing key gives an empty line.
RestaurantHeading readHeading();
// Written, each line trimmed, when the editor closes (changed or not). On a
// failure the old file stays whole; the caller reports it once and still
// returns to the main menu.
void writeHeading(const RestaurantHeading &heading);

} // namespace quotes
