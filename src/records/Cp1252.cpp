#include "records/Cp1252.h"

#include <array>

namespace records {

namespace {

// Bytes 0x80 to 0x9F. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value,
// so that every byte decodes and encodes back to itself.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The character of every byte, for decoding whole fields in one pass.
constexpr std::array<char16_t, 256> kDecode = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b);
    return table;
}();

} // namespace

int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    if (c >= 0x80 && c <= 0x9F) {
        // Only the five C1 controls that stand for undefined bytes are held.
        return (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) ? int(c) : -1;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QByteArray toCp1252(const QString &text, char replacement, bool *lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        const int b = cp1252Byte(c);
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        all = false;
        // A surrogate pair is one character: one replacement or one reference.
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            ++i;
        }
        if (replacement != 0) {
            out.append(replacement);
        } else {
            out.append("&#");
            out.append(QByteArray::number(quint32(code)));
            out.append(';');
        }
    }
    if (lossless)
        *lossless = all;
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    if (bytes.isEmpty())
        return out; // empty, not null, with nothing allocated
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = kDecode[s[i]];
    return out;
}

bool fitsCp1252(const QString &text)
{
    for (const QChar ch : text) {
        if (cp1252Byte(ch.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace records
