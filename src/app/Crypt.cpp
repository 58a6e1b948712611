#include "app/Crypt.h"

#include <cstdint>
#include <stdexcept>

// The key is a 16-bit number; it is kept in unsigned 32-bit arithmetic and
// masked to 16 bits after every step, so nothing overflows. Texts and stored
// values are taken whole: the password change refuses more than 255
// characters, and a longer text still round-trips.

namespace {

constexpr std::uint32_t kStartKey = 0x3A7F;
constexpr std::uint32_t kMultiplier = 0x9E37;
constexpr std::uint32_t kAddend = 0x4F1B;

std::uint32_t nextKey(std::uint32_t key, std::uint32_t cipher)
{
    return (((cipher + key) & 0xFFFFu) * kMultiplier + kAddend) & 0xFFFFu;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString TCrypt::Encripta(const QString &text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 2);
    std::uint32_t key = kStartKey;
    for (const QChar ch : text) {
        const std::uint32_t plain = ch.unicode() & 0xFFu;
        const std::uint32_t cipher = (plain ^ (key >> 8)) & 0xFFu;
        out += QLatin1Char(digits[cipher >> 4]);
        out += QLatin1Char(digits[cipher & 0xF]);
        key = nextKey(key, cipher);
    }
    return out;
}

QString TCrypt::Desencripta(const QString &digits)
{
    const qsizetype pairs = digits.size() / 2;
    QString out;
    out.reserve(pairs);
    std::uint32_t key = kStartKey;
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexValue(digits.at(2 * i));
        const int lo = hexValue(digits.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            throw std::invalid_argument("TCrypt::Desencripta: '" + digits.mid(2 * i, 2).toStdString()
                                        + "' is not a hexadecimal pair");
        const std::uint32_t cipher = std::uint32_t(hi * 16 + lo);
        out += QChar(char16_t((cipher ^ (key >> 8)) & 0xFFu));
        key = nextKey(key, cipher);
    }
    return out;
}
