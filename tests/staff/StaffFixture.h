#pragma once
// Cards and archives for the staff tests.

#include "core/StaffCard.h"
#include "support/VelmoraTest.h"

#include <QFile>
#include <initializer_list>

namespace stafftest {

// A card as a fresh one is saved: surname, name, both dates today, no notice, no amounts.
inline staff::StaffCard freshCard(const QString &cognome = QStringLiteral("Rossi"),
                                  const QString &nome = QStringLiteral("Mario"),
                                  const QString &today = QStringLiteral("12/12/2026"))
{
    staff::StaffCard card;
    card["Cognome"] = cognome;
    card["Nome"] = nome;
    card["Decorrenza"] = today;
    card["Scadenza"] = today;
    card["Preavviso"] = QStringLiteral("0");
    card["Totale"] = QStringLiteral("0,00");
    card["Rata"] = QStringLiteral("0,00");
    return card;
}

// Writes "Dipendenti.pro" holding exactly `records`, in order.
inline void writeArchive(const QString &folder, std::initializer_list<QByteArray> records)
{
    QFile file(folder + staff::kStaffArchiveName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray &record : records)
        file.write(record);
}

} // namespace stafftest
