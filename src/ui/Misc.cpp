#include "ui/Misc.h"

#include "ui/World.h"

#include <QDate>
#include <QFileInfo>
#include <QUrl>

// ---------------------------------------------------------------------------
// The opener: the target goes to the desktop as one URL, so no shell ever runs
// and a path holding '"', '$', '`' or '\' reaches the desktop exactly as it is.

namespace {

// "scheme:" at the start of the target, the scheme being a letter followed by
// letters, digits, "+", "-" or "."; a single letter is a drive ("C:"), not a scheme.
bool hasScheme(const QString &target)
{
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    const auto isAsciiLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    if (!isAsciiLetter(target.at(0)))
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = target.at(i);
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('+')
            && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

} // namespace

void TMisc::Open(const QString &target)
{
    QString t = target;
    // Callers enclose paths and mail links in double quotes: one pair goes.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    if (t.isEmpty())
        return; // nothing to open; nothing is reported

    QUrl url;
    if (hasScheme(t)) {
        // Blanks and letters outside ASCII in a web or mail link are percent-encoded by QUrl.
        url = QUrl(t, QUrl::TolerantMode);
    } else {
        // A relative path (empty program folder) is taken from the current folder.
        url = QUrl::fromLocalFile(QFileInfo(t).isRelative() ? QFileInfo(t).absoluteFilePath() : t);
    }
    ui::world().openUrl(url);
}

// ---------------------------------------------------------------------------
// IsDate: reads a date written in the short date format "dd/mm/yyyy". The separator is always "/" (the program never sets another).
// Day and month, an optional year, then optionally one more separator: a
// separator after the month that no year follows is that last one, so "1/2/"
// and "1/2 /" pass while "1/2//" fails.
// The current year, for a missing year and the two-digit window, is the seam's.

namespace {

struct DateScanner {
    const QString &s;
    qsizetype pos = 0;

    void blanks()
    {
        while (pos < s.size() && s.at(pos) == QLatin1Char(' '))
            ++pos;
    }
    // Optional blanks, then the character: consumed when present.
    bool character(QChar c)
    {
        blanks();
        if (pos < s.size() && s.at(pos) == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Optional blanks, then a run of digits read while the value is below 1000.
    bool number(int &value, int &digits)
    {
        blanks();
        const qsizetype begin = pos;
        int n = 0;
        while (pos < s.size() && s.at(pos) >= QLatin1Char('0') && s.at(pos) <= QLatin1Char('9') && n < 1000) {
            n = n * 10 + (s.at(pos).unicode() - u'0');
            ++pos;
        }
        if (pos == begin)
            return false;
        value = n;
        digits = int(pos - begin);
        return true;
    }
};

} // namespace

bool IsDate(const QString &s) { return ReadDate(s).has_value(); }

std::optional<QDate> ReadDate(const QString &s)
{
    const QChar sep = QLatin1Char('/');
    DateScanner scan{s};
    int day = 0, month = 0, year = 0, digits = 0;
    if (!scan.number(day, digits) || !scan.character(sep) || !scan.number(month, digits))
        return std::nullopt;
    const int currentYear = ui::today().year();
    const qsizetype afterMonth = scan.pos;
    if (scan.character(sep) && scan.number(year, digits)) {
        if (digits <= 2) {
            // The hundred years from 50 years before the current year.
            const int base = currentYear - 50;
            year += base / 100 * 100;
            if (year < base)
                year += 100;
        }
    } else {
        scan.pos = afterMonth;
        year = currentYear;
    }
    scan.character(sep);
    scan.blanks();
    if (scan.pos != s.size() || year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}
