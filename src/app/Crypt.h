#pragma once
// The scrambler of the password store: two upper-case hex digits per character.

#include <QString>

struct TCrypt {
    // Two upper-case hexadecimal digits per character; only the low 8 bits of
    // each character's code take part.
    static QString Encripta(const QString &text);
    // One character (U+0000 to U+00FF) per pair of hexadecimal digits, upper or
    // lower case; a last odd digit is ignored. Throws std::invalid_argument when
    // a pair is not two hexadecimal digits.
    static QString Desencripta(const QString &digits);
};
