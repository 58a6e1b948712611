/*
 * Checks Italian VAT numbers, tax codes, credit card numbers and IBANs by their check digits, and
 * turns each result into a Verdict with an Italian message. Each verdict function first settles
 * the edit text by upper-casing or trimming it. It then returns Outcome::Form for a wrong length
 * or an empty text, and otherwise calls the matching check. The VAT and card verdicts go on to
 * name a detail: the office town looked up in kVatOffices, or the type that cardType picks from
 * Vc's result and the number's leading characters. The functions share no state beyond constant
 * tables.
 */
#include "core/Checks.h"

#include "records/Text.h"

#include <QList>

#include <array>
#include <utility>

namespace checks {

namespace {

// Only ASCII 0-9 and A-Z count, so full-width digits or accented capitals are never read as digits
// or letters by the checks below.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isCapital(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

} // namespace

// Lets lower-case input pass the VAT, tax-code and IBAN paths; letters outside a..z, accented ones
// included, are left unchanged.
QString upperAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

// ---------------------------------------------------------------------------
// VAT number

namespace {

// The provincial VAT offices by code. 120 and 121 are later codes of the
// second offices of Bologna and Naples.
const std::array<std::pair<const char *, const char *>, 104> kVatOffices{{
    {"001", "Torino"},
    {"002", "Vercelli"},
    {"003", "Novara"},
    {"004", "Cuneo"},
    {"005", "Asti"},
    {"006", "Alessandria"},
    {"007", "Aosta"},
    {"008", "Imperia"},
    {"009", "Savona"},
    {"010", "Genova 1"},
    {"011", "La Spezia"},
    {"012", "Varese"},
    {"013", "Como"},
    {"014", "Sondrio"},
    {"015", "Milano 1"},
    {"016", "Bergamo"},
    {"017", "Brescia 1"},
    {"018", "Pavia"},
    {"019", "Cremona"},
    {"020", "Mantova"},
    {"021", "Bolzano"},
    {"022", "Trento"},
    {"023", "Verona"},
    {"024", "Vicenza"},
    {"025", "Belluno"},
    {"026", "Treviso"},
    {"027", "Venezia"},
    {"028", "Padova"},
    {"029", "Rovigo"},
    {"030", "Udine"},
    {"031", "Gorizia"},
    {"032", "Trieste"},
    {"033", "Piacenza"},
    {"034", "Parma"},
    {"035", "Reggio Emilia"},
    {"036", "Modena"},
    {"037", "Bologna 1"},
    {"038", "Ferrara"},
    {"039", "Ravenna"},
    {"040", "Forlì"},
    {"041", "Pesaro"},
    {"042", "Ancona"},
    {"043", "Macerata"},
    {"044", "Ascoli Piceno"},
    {"045", "Massa Carrara"},
    {"046", "Lucca"},
    {"047", "Pistoia"},
    {"048", "Firenze 1"},
    {"049", "Livorno"},
    {"050", "Pisa"},
    {"051", "Arezzo"},
    {"052", "Siena"},
    {"053", "Grosseto"},
    {"054", "Perugia"},
    {"055", "Terni"},
    {"056", "Viterbo"},
    {"057", "Rieti"},
    {"058", "Roma 1"},
    {"059", "Latina"},
    {"060", "Frosinone"},
    {"061", "Caserta"},
    {"062", "Benevento"},
    {"063", "Napoli 1"},
    {"064", "Avellino"},
    {"065", "Salerno"},
    {"066", "Aquila"},
    {"067", "Teramo"},
    {"068", "Pescara"},
    {"069", "Chieti"},
    {"070", "Campobasso"},
    {"071", "Foggia"},
    {"072", "Bari"},
    {"073", "Taranto"},
    {"074", "Brindisi"},
    {"075", "Lecce"},
    {"076", "Potenza"},
    {"077", "Matera"},
    {"078", "Cosenza"},
    {"079", "Catanzaro"},
    {"080", "Reggio Calabria"},
    {"081", "Trapani"},
    {"082", "Palermo"},
    {"083", "Messina"},
    {"084", "Agrigento"},
    {"085", "Caltanissetta"},
    {"086", "Enna"},
    {"087", "Catania"},
    {"088", "Ragusa"},
    {"089", "Siracusa"},
    {"090", "Sassari"},
    {"091", "Nuoro"},
    {"092", "Cagliari"},
    {"093", "Pordenone"},
    {"094", "Isernia"},
    {"095", "Oristano"},
    {"096", "Monza (Milano 2)"},
    {"097", "Prato (Firenze 2)"},
    {"098", "Brescia 2"},
    {"099", "Chiavari (Genova 2)"},
    {"100", "Roma 2"},
    {"101", "Bologna 2"},
    {"102", "Napoli 2"},
    {"120", "Bologna 2"},
    {"121", "Napoli 2"},
}};

} // namespace

bool CheckPIVA(const QString &text)
{
    // Any text of other than 11 characters fails before its content is looked at.
    if (text.size() != 11)
        return false;
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    int sum = 0;
    // Worked example: for 1234567890 the even indices add 1+3+5+7+9 = 25. The odd ones double to
    // 4, 8, 12, 16, 0 and add 4+8+3+7+0 = 22. The sum 47 gives check 3, so 12345678903 passes.
    for (int i = 0; i < 10; ++i) {
        const int digit = text.at(i).unicode() - '0';
        if (i % 2 == 0) {
            sum += digit;
        } else {
            const int twice = digit * 2;
            // A doubled digit is at most 18, so tens plus units is its digit sum: 7 doubles to 14
            // and adds 5.
            sum += twice / 10 + twice % 10;
        }
    }
    // A sum ending in 0 gives check 0 rather than 10, so the check stays a single digit.
    int check = sum % 10;
    if (check != 0)
        check = 10 - check;
    return text.at(10).unicode() - '0' == check;
}

QString vatOffice(const QString &code)
{
    // Linear search over the constant table with exact string comparison, so "1" or "001 " match
    // no office.
    for (const auto &[office, town] : kVatOffices) {
        if (code == QLatin1String(office))
            return QString::fromUtf8(town);
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Tax code

namespace {

// Values of the characters in odd positions; the digits count like the
// letters at the same place in the alphabet ("0" like "A").
constexpr std::array<int, 26> kOddLetters{1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                          20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// The value of c in an odd (1-based) or even position; -1 outside "0".."Z".
// The seven signs between "9" and "A" count 0.
int cfValue(QChar c, bool oddPosition)
{
    // In even positions a digit counts its own value and a letter its alphabet index, so "3" and
    // "D" both count 3.
    if (isDigit(c)) {
        const int d = c.unicode() - '0';
        return oddPosition ? kOddLetters[d] : d;
    }
    if (isCapital(c)) {
        const int l = c.unicode() - 'A';
        return oddPosition ? kOddLetters[l] : l;
    }
    if (c > QLatin1Char('9') && c < QLatin1Char('A'))
        return 0;
    return -1;
}

} // namespace

bool CheckCF(const QString &text)
{
    if (text.size() != 16)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        // Index i is 0-based, so an even i is an odd 1-based position: the first character uses
        // the odd-position table.
        const int v = cfValue(text.at(i), i % 2 == 0);
        if (v < 0)
            return false; // nothing is looked up outside the tables
        sum += v;
    }
    // A sum of 53 leaves 1 and wants "B". A lower-case letter never matches here; cfVerdict
    // upper-cases first.
    return text.at(15) == QChar('A' + sum % 26);
}

// ---------------------------------------------------------------------------
// Credit card

int Vc(const QString &text)
{
    // Blanks or dashes between digits are skipped, but only the first twenty characters are read.
    QList<int> digits;
    for (QChar c : text.left(20)) {
        if (isDigit(c))
            digits.append(c.unicode() - '0');
    }
    if (digits.isEmpty())
        return 0;
    int sum = 0;
    bool twice = true; // the digit just before the check digit is doubled
    // The last digit is the check digit, so the walk starts one before it and goes left, doubling
    // every second digit.
    for (qsizetype i = digits.size() - 2; i >= 0; --i) {
        int v = digits.at(i);
        if (twice) {
            v *= 2;
            if (v >= 10)
                v -= 9;
        }
        sum += v;
        twice = !twice;
    }
    // Check is what brings the sum up to a multiple of ten, with 10 folded to 0. Example: digits 5
    // 9: 5 doubles to 10 and counts 1, check 9 matches, and the result is 5 - 2 = 3.
    int check = 10 - sum % 10;
    if (check == 10)
        check = 0;
    // A leading 3, 4, 5 or 6 gives 1 to 4, the cases cardType names; a leading 0, 1 or 2 that
    // passes gives -2, -1 or 0, none of which it names.
    return digits.last() == check ? digits.first() - 2 : 0;
}

QString cardType(int result, const QString &trimmed)
{
    // Result 1 means a leading 3. Those numbers are split by their first two characters into three
    // type names; a 3 followed by any other character gets no name.
    switch (result) {
    case 1: {
        // The prefix comes from the trimmed text as typed, not from the digits Vc collected.
        const QString prefix = LeftStr(trimmed, 2);
        for (const char *p : {"30", "36", "38"}) {
            if (prefix == QLatin1String(p))
                return QStringLiteral("Diner's Club / Carte Blanche");
        }
        for (const char *p : {"34", "37"}) {
            if (prefix == QLatin1String(p))
                return QStringLiteral("American Express");
        }
        for (const char *p : {"31", "33", "35"}) {
            if (prefix == QLatin1String(p))
                return QStringLiteral("JCB");
        }
        return QString();
    }
    // Results 2, 3 and 4 mean a leading 4, 5 and 6 and need no prefix.
    case 2:
        return QStringLiteral("Visa");
    case 3:
        return QStringLiteral("MasterCard");
    case 4:
        return QStringLiteral("Discover");
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------
// IBAN

QString ChangeAlpha(const QString &text)
{
    QString out;
    // Each character becomes at most two, so twice the length is reserved.
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (isCapital(c))
            out += QString::number(c.unicode() - 'A' + 10);
        else
            out += c;
    }
    return out;
}

int CalculateDigits(const QString &text)
{
    // The word IBAN is removed only at its first occurrence, so a text pasted with that label in
    // front still checks.
    QString s = upperAscii(text);
    const qsizetype word = s.indexOf(QLatin1String("IBAN"));
    if (word >= 0)
        s.remove(word, 4);
    // Example: "AB12CDEF" becomes "CDEFAB12" before conversion.
    s = s.mid(4) + s.left(4); // country code and check digits go to the end
    s = ChangeAlpha(s);
    // An empty text returns 0, never 1, so it fails CheckIBAN.
    if (s.isEmpty())
        return 0;
    // Digit by digit, which gives the same remainder as the usual blocks of nine.
    int remainder = 0;
    for (QChar c : s) {
        // A non-digit left after conversion, such as a sign or an accented letter, makes the
        // result 0 and so invalid.
        if (!isDigit(c))
            return 0;
        // The remainder stays below 97, so the value before reduction is at most 969 and cannot
        // overflow. For example, "123" gives 1, then 12, then 123 % 97 = 26.
        remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
    }
    return remainder;
}

bool CheckIBAN(const QString &text)
{
    QString compact = text;
    // Only the space character is removed; a tab or other blank reaches CalculateDigits and makes
    // it return 0.
    compact.remove(QLatin1Char(' '));
    return CalculateDigits(compact) == 1;
}

// ---------------------------------------------------------------------------
// Verdicts

Verdict pivaVerdict(const QString &editText)
{
    const QString text = upperAscii(editText);
    // No trimming here: a leading or trailing blank makes the length wrong and gives
    // Outcome::Form.
    if (text.size() != 11)
        return {Outcome::Form,
                QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."),
                {}};
    if (!CheckPIVA(text))
        return {Outcome::Wrong,
                QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                               "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che "
                               "lo ha rilasciato."),
                {}};
    // The office code is taken from the validated text with MidStr. vatOffice returns empty for a
    // code the table lacks, which also leaves detail empty.
    const QString office = vatOffice(MidStr(text, 8, 3));
    QString message = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.");
    // An office code that no office has names no town, rather than an empty one.
    if (!office.isEmpty())
        message +=
            QStringLiteral("\r\n\r\nE' stato rilasciato dall'Ufficio IVA del Comune di ") + office + QLatin1Char('.');
    return {Outcome::Valid, message, office};
}

Verdict cfVerdict(const QString &editText)
{
    // The text is not trimmed, so blanks count toward the 16 characters.
    const QString text = upperAscii(editText);
    if (text.size() != 16)
        return {Outcome::Form,
                QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."),
                {}};
    if (CheckCF(text))
        return {Outcome::Valid, QStringLiteral("Il codice fiscale digitato è VALIDO."), {}};
    return {Outcome::Wrong, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO."), {}};
}

Verdict cartaVerdict(const QString &editText)
{
    // The trimmed text serves the empty test, the prefix and the message. Vc gets the edit text as
    // it stands, so its twenty-character window starts at the first character, blanks included.
    const QString trimmed = records::trimText(editText);
    if (trimmed.isEmpty())
        return {Outcome::Form,
                QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere il "
                               "pulsante di controllo."),
                {}};
    // A number that passes the check but names no known card type is wrong too.
    const QString type = cardType(Vc(editText), trimmed);
    // An empty type covers a failed check, a leading digit outside 3..6, and a leading 3 with an
    // unlisted second character.
    if (type.isEmpty())
        return {Outcome::Wrong,
                QStringLiteral("Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
                               "Non è quindi possibile fornire informazioni relative al tipo di carta di "
                               "credito."),
                {}};
    return {Outcome::Valid,
            QStringLiteral("Il numero di carta di credito ") + trimmed
                + QStringLiteral(" risulta valido.\r\n\r\nLa carta di credito è del tipo ") + type + QLatin1Char('.'),
            type};
}

Verdict ibanVerdict(const QString &editText)
{
    const QString trimmed = records::trimText(editText);
    // Blanks inside the trimmed text count toward the length, so a number grouped with spaces
    // exceeds 27 and is a form error, though CheckIBAN would drop the spaces.
    if (trimmed.size() != 27)
        return {
            Outcome::Form, QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."), {}};
    if (CheckIBAN(trimmed))
        return {Outcome::Valid, QStringLiteral("L'IBAN digitato è VALIDO."), {}};
    return {Outcome::Wrong, QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!"), {}};
}

} // namespace checks
