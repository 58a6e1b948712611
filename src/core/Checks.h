#pragma once
// The four record checks (VAT number, tax code, credit card, IBAN) as plain
// functions, and the verdict each check window shows for the text in its edit.
// The windows only show the verdict; everything that decides it lives here.

#include <QString>

namespace checks {

// --- VAT number (partita IVA) ---

// True for eleven digits whose eleventh is the check digit of the first ten.
bool CheckPIVA(const QString &text);
// The town of the VAT office with this three-digit code; empty when no office has it.
QString vatOffice(const QString &code);

// --- Tax code (codice fiscale) ---

// True when the sixteenth character is the check letter of the first fifteen.
// A text of another length, or holding a character outside "0".."Z" among the
// first fifteen, is never valid.
bool CheckCF(const QString &text);

// --- Credit card ---

// The Luhn check over the digits among the first twenty characters: 0 when it
// fails (or no digit is there), else the first digit's value minus 2.
int Vc(const QString &text);
// The card type for a result of Vc and the trimmed number; empty when none is named.
QString cardType(int result, const QString &trimmed);

// --- IBAN ---

// Every letter A..Z replaced by its number, "A" by "10" up to "Z" by "35".
QString ChangeAlpha(const QString &text);
// The remainder modulo 97 of the rearranged, converted text; 0 when it cannot be converted.
int CalculateDigits(const QString &text);
// True when the text without its blanks has the remainder 1.
bool CheckIBAN(const QString &text);

// --- What a check window says ---

enum class Outcome {
    Form,  // the input's form is wrong (length, empty): the window stays open
    Valid, // information, then the window closes
    Wrong, // warning, then the window closes
};

struct Verdict {
    Outcome outcome;
    QString message;
    QString detail; // the office or card type named, if any
};

// Each takes the edit's text exactly as it stands.
Verdict pivaVerdict(const QString &editText);
Verdict cfVerdict(const QString &editText);
Verdict cartaVerdict(const QString &editText);
Verdict ibanVerdict(const QString &editText);

// "a".."z" upper-cased; every other character stays as it is.
QString upperAscii(const QString &text);

} // namespace checks
