// The staff grid's rows, read from the archive, and what its export writes.

#include "staff/StaffGrid.h"
#include "staff/TfrmExpIstruttori.h"
#include "ui/MessageBox.h"

#include "StaffFixture.h"
#include "support/FaultGuard.h"
#include "support/Records.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace staff;

namespace {

using StaffGridTest = VelmoraTest;

// Collects the 26 cells of row r, one per grid column.
QStringList row(const GridWindow &w, int r)
{
    QStringList cells;
    for (int c = 0; c < 26; ++c)
        cells << w.cell(r, c);
    return cells;
}

TEST_F(StaffGridTest, OneRowPerCardNumberedFromOne)
{
    StaffCard full = stafftest::freshCard(QStringLiteral("Rossi"), QStringLiteral("Mario"));
    const QStringList fields{QStringLiteral("CodFisc"),   QStringLiteral("DataNasc"),  QStringLiteral("ComuneNasc"),
                             QStringLiteral("Iva"),       QStringLiteral("Indirizzo"), QStringLiteral("ComuneRes"),
                             QStringLiteral("Recapito"),  QStringLiteral("TelCasa"),   QStringLiteral("TelCel"),
                             QStringLiteral("Email"),     QStringLiteral("Categoria"), QStringLiteral("Qualifiche"),
                             QStringLiteral("Familiari"), QStringLiteral("Iban"),      QStringLiteral("Intestatario"),
                             QStringLiteral("Pagamento"), QStringLiteral("Prodotti"),  QStringLiteral("TipoDoc"),
                             QStringLiteral("NumDoc"),    QStringLiteral("EnteRil"),   QStringLiteral("DataRil"),
                             QStringLiteral("DataSca"),   QStringLiteral("Codice"),    QStringLiteral("Note")};
    // Each field is stored with a space on each side; the grid is expected to show it without
    // them.
    for (const QString &f : fields)
        full.at(std::size_t(fieldIndex(kStaffLayout, f))) = QLatin1Char(' ') + f.left(10) + QLatin1Char(' ');
    // Zona is filled but appears in no expected cell.
    full["Zona"] = QStringLiteral("not shown");
    stafftest::writeArchive(fake.folder,
                            {full.write(), stafftest::freshCard(QStringLiteral("Bianchi"), QString()).write(),
                             stafftest::freshCard(QString(), QStringLiteral("Anna")).write()});

    TfrmExpIstruttori w;
    w.show();
    EXPECT_TRUE(fake.messages.empty());
    ASSERT_EQ(w.rowCount(), 3);
    // The first cell numbers the row from one; the second is surname, a space and name.
    QStringList expected{QStringLiteral("1"), QStringLiteral("Rossi Mario")};
    for (const QString &f : fields)
        expected << f.left(10);
    EXPECT_EQ(row(w, 0), expected);
    // The name cell is not trimmed: an empty name leaves a trailing space and an empty surname a
    // leading one.
    EXPECT_EQ(row(w, 1).mid(0, 2), (QStringList{QStringLiteral("2"), QStringLiteral("Bianchi ")}));
    EXPECT_EQ(row(w, 2).mid(0, 2), (QStringList{QStringLiteral("3"), QStringLiteral(" Anna")}));

    EXPECT_EQ(staffGridColumns().size(), 26);
    // The export has one column fewer than the grid.
    EXPECT_EQ(staffExportLayout().columns.size(), 25);
}

TEST_F(StaffGridTest, MissingArchiveGivesNoRowsAndIsCreatedEmpty)
{
    TfrmExpIstruttori w;
    w.show();
    // With no cards, the grid keeps the 10 empty rows of its design.
    ASSERT_EQ(w.rowCount(), 10); // the design's empty rows
    EXPECT_EQ(row(w, 0), QStringList(26, QString()));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Dipendenti.pro"))));
    // The missing archive is created, and left with zero bytes.
    EXPECT_EQ(readFile(QStringLiteral("Dipendenti.pro")).size(), 0);
}

TEST_F(StaffGridTest, AReadFailurePartWayClosesTheGridWithoutExporting)
{
    const QByteArray card = stafftest::freshCard().write();
    stafftest::writeArchive(fake.folder, {card, card, card});
    int reads = 0;
    FaultGuard failing([&reads](records::FileOp op, const QString &) {
        // The second read fails, after the first card has been read.
        return records::Fault(op == records::FileOp::Read && ++reads == 2);
    });
    TfrmExpIstruttori w;
    w.show();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    // The grid's visibility is checked only after pending events have been processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    // Exporting from the failed grid shows nothing more and writes no spreadsheet.
    w.cmdEsportaClick();
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Personale_Interno.xls"))));
}

} // namespace
