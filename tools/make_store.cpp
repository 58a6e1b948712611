// Writes the password store of a new installation, holding the default
// password. A store that is there already is kept as it is: it holds the
// password the user chose, and neither a build nor an install may undo it.

#include "app/Crypt.h"
#include "records/Error.h"
#include "records/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_store PATH\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QFileInfo there(path);
    if (there.exists() || there.isSymLink())
        return 0;
    try {
        records::TIniFile store(path);
        store.WriteString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                          TCrypt::Encripta(QStringLiteral("PONDERAVOLISCO")));
        store.close();
    } catch (const records::FileError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
