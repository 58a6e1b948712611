// The four record checks on arbitrary text: as typed (UTF-8) and as any
// sequence of UTF-16 code units. Nothing crashes or reads outside its tables,
// and each window's verdict agrees with the check it names.

#include "FuzzSupport.h"

#include "core/Checks.h"
#include "records/Text.h"

namespace {

void check(const QString &text)
{
    using checks::Outcome;

    const QString upper = checks::upperAscii(text);
    FUZZ_REQUIRE(upper.size() == text.size());
    for (const QChar c : upper)
        FUZZ_REQUIRE(!(c >= QLatin1Char('a') && c <= QLatin1Char('z')));

    const checks::Verdict piva = checks::pivaVerdict(text);
    FUZZ_REQUIRE((piva.outcome == Outcome::Valid) == (upper.size() == 11 && checks::CheckPIVA(upper)));
    if (piva.outcome == Outcome::Valid)
        FUZZ_REQUIRE(piva.detail == checks::vatOffice(MidStr(upper, 8, 3)));

    const checks::Verdict cf = checks::cfVerdict(text);
    FUZZ_REQUIRE((cf.outcome == Outcome::Valid) == checks::CheckCF(upper));

    const int luhn = checks::Vc(text);
    FUZZ_REQUIRE(luhn >= -2 && luhn <= 7);
    const checks::Verdict carta = checks::cartaVerdict(text);
    if (carta.outcome == Outcome::Valid)
        FUZZ_REQUIRE(!carta.detail.isEmpty() && carta.detail == checks::cardType(luhn, records::trimText(text)));

    for (const QChar c : checks::ChangeAlpha(text))
        FUZZ_REQUIRE(!(c >= QLatin1Char('A') && c <= QLatin1Char('Z')));
    const int remainder = checks::CalculateDigits(text);
    FUZZ_REQUIRE(remainder >= 0 && remainder < 97);
    const checks::Verdict iban = checks::ibanVerdict(text);
    if (iban.outcome == Outcome::Valid)
        FUZZ_REQUIRE(checks::CheckIBAN(records::trimText(text)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    check(fuzz::unitsOf(data, size));
    return 0;
}
