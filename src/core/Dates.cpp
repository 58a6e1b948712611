#include "core/Dates.h"

#include "core/Place.h"

// Day and month, an optional year, then optionally one more separator: a
// separator after the month that no year follows is that last one, so "1/2/"
// and "1/2 /" pass while "1/2//" fails.
// The current year, for a missing year and the two-digit window, is the place's.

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
    const int currentYear = core::today().year();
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
