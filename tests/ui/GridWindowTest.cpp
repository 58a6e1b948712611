// The summary grid's cells: the text a window sets is what the item, the
// model and the export give back, and a change is announced once, as any
// table item announces it, so that the view repaints.

#include "ui/GridWindow.h"

#include "support/VelmoraTest.h"

#include <memory>

namespace {

GridShape twoColumns()
{
    GridShape s;
    s.name = QStringLiteral("frmProva");
    s.caption = QStringLiteral(" Prova");
    s.heading = QStringLiteral("Prova");
    s.status = QStringLiteral("Prova.");
    s.columns = {{QStringLiteral("colNum"), QStringLiteral("N."), 50, false},
                 {QStringLiteral("colNome"), QStringLiteral("Nome"), 150, true}};
    s.rows = 2;
    s.exportLayout = {QStringLiteral("Prova.xls"), QStringLiteral("Prova"), {{QStringLiteral("Nome"), 150}}};
    return s;
}

class SmallGrid : public GridWindow {
public:
    SmallGrid() : GridWindow(twoColumns(), nullptr) {}

protected:
    void fill() override
    {
        setCell(0, 0, QStringLiteral("1"));
        setCell(0, 1, QStringLiteral("Rossi"));
    }
};

using GridWindowTest = VelmoraTest;

TEST_F(GridWindowTest, CellsReadWriteAndAnnounceChangesAsTableItems)
{
    SmallGrid w;
    w.show();
    QTableWidgetItem *item = w.grdRecords->item(0, 1);
    ASSERT_NE(item, nullptr);
    QAbstractItemModel *model = w.grdRecords->model();
    EXPECT_EQ(item->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::EditRole), QVariant(QStringLiteral("Rossi")));
    EXPECT_FALSE(model->data(model->index(1, 1)).isValid()) << "a cell never set holds nothing";

    QVector<QTableWidgetItem *> changed;
    QObject::connect(w.grdRecords, &QTableWidget::itemChanged, [&](QTableWidgetItem *i) { changed << i; });
    w.setCell(0, 1, QStringLiteral("Rossi"));
    EXPECT_TRUE(changed.isEmpty()) << "the same text is no change";
    w.setCell(0, 1, QStringLiteral("Bianchi"));
    EXPECT_EQ(changed, QVector<QTableWidgetItem *>{item});
    // An edit is committed through the model, as the cell editor does.
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Verdi")));
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("Verdi"));
    EXPECT_EQ(changed.size(), 2);

    // Other roles stay beside the text; a copy keeps both, and the flags.
    item->setToolTip(QStringLiteral("suggerimento"));
    EXPECT_EQ(item->toolTip(), QStringLiteral("suggerimento"));
    EXPECT_EQ(item->text(), QStringLiteral("Bianchi"));
    const std::unique_ptr<QTableWidgetItem> copy(item->clone());
    EXPECT_EQ(copy->text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("suggerimento"));
    EXPECT_EQ(copy->flags(), item->flags());

    // Rows added later hold empty items with their column's flags.
    w.setRowCount(4);
    for (int r = 2; r < 4; ++r) {
        ASSERT_NE(w.grdRecords->item(r, 1), nullptr);
        EXPECT_FALSE(w.grdRecords->item(r, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(w.grdRecords->item(r, 1)->flags() & Qt::ItemIsEditable);
    }
    EXPECT_EQ(w.exportRows(),
              (QVector<QStringList>{{QStringLiteral("Bianchi")}, {QStringLiteral("Verdi")}, {QString()}, {QString()}}));
}

} // namespace
