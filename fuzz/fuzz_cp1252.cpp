// Windows-1252 both ways. Every byte decodes and encodes back to itself; any
// text (lone surrogates too) encodes without a crash, and a text that the
// code page holds comes back unchanged.

#include "FuzzSupport.h"

#include "records/Cp1252.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);

    const QString decoded = records::fromCp1252(bytes);
    FUZZ_REQUIRE(decoded.size() == bytes.size());
    FUZZ_REQUIRE(records::fitsCp1252(decoded));
    bool lossless = false;
    FUZZ_REQUIRE(records::toCp1252(decoded, '?', &lossless) == bytes);
    FUZZ_REQUIRE(lossless);

    // The same bytes as UTF-16 code units: any text a field or a file may hold.
    const QString text = fuzz::unitsOf(data, size);
    const bool fits = records::fitsCp1252(text);
    const QByteArray replaced = records::toCp1252(text, '?', &lossless);
    FUZZ_REQUIRE(lossless == fits);
    FUZZ_REQUIRE(replaced.size() <= text.size());
    const QByteArray referenced = records::toCp1252(text, 0, &lossless);
    FUZZ_REQUIRE(lossless == fits);
    if (fits) {
        FUZZ_REQUIRE(replaced == referenced);
        FUZZ_REQUIRE(records::fromCp1252(replaced) == text);
    }
    return 0;
}
