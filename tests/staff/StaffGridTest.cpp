// The staff grid's rows, read from the archive, and what its export writes.

#include "staff/StaffGrid.h"

#include "records/RecordFile.h"

#include "StaffFixture.h"
#include "support/Records.h"

#include <gtest/gtest.h>

using namespace staff;

namespace {

class StaffGridTest : public VelmoraTest {
protected:
    void TearDown() override
    {
        records::setFaultInjector({});
        VelmoraTest::TearDown();
    }
};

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
    for (const QString &f : fields)
        full.at(std::size_t(fieldIndex(kStaffLayout, f))) = QLatin1Char(' ') + f.left(10) + QLatin1Char(' ');
    full["Zona"] = QStringLiteral("not shown");
    stafftest::writeArchive(fake.folder,
                            {full.write(), stafftest::freshCard(QStringLiteral("Bianchi"), QString()).write(),
                             stafftest::freshCard(QString(), QStringLiteral("Anna")).write()});

    const StaffGrid grid = staffGridRows();
    EXPECT_FALSE(grid.partial);
    ASSERT_EQ(grid.rows.size(), 3);
    QStringList expected{QStringLiteral("1"), QStringLiteral("Rossi Mario")};
    for (const QString &f : fields)
        expected << f.left(10);
    EXPECT_EQ(grid.rows[0], expected);
    EXPECT_EQ(grid.rows[1].mid(0, 2), (QStringList{QStringLiteral("2"), QStringLiteral("Bianchi ")}));
    EXPECT_EQ(grid.rows[2].mid(0, 2), (QStringList{QStringLiteral("3"), QStringLiteral(" Anna")}));

    EXPECT_EQ(staffGridColumns().size(), 26);
    EXPECT_EQ(staffExportLayout().columns.size(), 25);
}

TEST_F(StaffGridTest, MissingArchiveGivesNoRowsAndIsCreatedEmpty)
{
    const StaffGrid grid = staffGridRows();
    EXPECT_TRUE(grid.rows.isEmpty());
    EXPECT_FALSE(grid.partial);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Dipendenti.pro"))));
}

TEST_F(StaffGridTest, ReadFailureKeepsTheRowsReadAndMarksThemPartial)
{
    const QByteArray card = stafftest::freshCard().write();
    stafftest::writeArchive(fake.folder, {card, card, card});
    int reads = 0;
    records::setFaultInjector(
        [&reads](records::FileOp op, const QString &) { return op == records::FileOp::Read && ++reads == 2; });
    const StaffGrid grid = staffGridRows();
    EXPECT_TRUE(grid.partial);
    ASSERT_EQ(grid.rows.size(), 1);
    EXPECT_EQ(grid.rows[0].first(), QStringLiteral("1"));
}

} // namespace
