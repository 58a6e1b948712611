// The settings file read from arbitrary bytes (any encoding, mark or none,
// NULs, lone CRs, lines outside a section), then rewritten by close() and
// read again: what the program writes must read back as exactly what it wrote.

#include "FuzzSupport.h"

#include "records/IniFile.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzz::ScratchFile file(QStringLiteral("Velmora.ini"));
    file.write(fuzz::bytesOf(data, size));

    records::TIniFile ini(file.path());
    // The lookups the program makes, in another letter case too.
    for (const QString &section : {QStringLiteral("Descrizione Tavolo 1"), QStringLiteral("descrizione tavolo 100"),
                                   QStringLiteral("Accesso"), QStringLiteral("")}) {
        for (const QString &key : {QStringLiteral("Nome"), QStringLiteral("VALORE"), QStringLiteral("")})
            (void)ini.ReadString(section, key, QStringLiteral("-"));
    }

    const QString read = ini.text();
    ini.close();
    FUZZ_REQUIRE(ini.text() == read); // nobody else wrote meanwhile

    const records::TIniFile again(file.path());
    FUZZ_REQUIRE(again.text() == read);
    FUZZ_REQUIRE(again.encoding() != records::TIniFile::Encoding::Cp1252);
    return 0;
}
