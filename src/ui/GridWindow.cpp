#include "ui/GridWindow.h"

#include "ui/Fields.h"
#include "ui/Guida.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// A cell of the grid. A summary has a cell for every field of thousands of
// records, so the text lives in the item itself rather than in the base
// item's list of roles, which would cost one more allocation per cell to build
// and to free. It is read and written through data()/setData() as any item's
// text, and a change is announced as the base item announces it. Only the
// model's itemData(), used to drag or stream items, does not see it: the grid
// does neither.
class GridItem : public QTableWidgetItem {
public:
    QTableWidgetItem *clone() const override { return new GridItem(*this); }

    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_text;
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant &value) override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            QTableWidgetItem::setData(role, value);
            return;
        }
        if (m_textSet && m_text == value)
            return;
        m_text = value;
        m_textSet = true;
        QTableWidget *table = tableWidget();
        if (!table || table->model()->signalsBlocked())
            return;
        const QModelIndex index = table->model()->index(table->row(this), table->column(this));
        if (index.isValid())
            emit table->model()->dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }

private:
    QVariant m_text; // what the display and edit roles hold
    bool m_textSet = false;
};

} // namespace

GridTable::GridTable(const QVector<GridColumn> &columns, QWidget *parent)
    : QTableWidget(0, int(columns.size()), parent), m_columns(columns)
{
    setObjectName(QStringLiteral("grdRecords"));
    for (int c = 0; c < columnCount(); ++c) {
        auto *header = new QTableWidgetItem(columns.at(c).header);
        header->setData(Qt::UserRole, columns.at(c).name);
        setHorizontalHeaderItem(c, header);
        setColumnWidth(c, columns.at(c).width);
    }
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(21);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void GridTable::setRows(int rows)
{
    const int old = rowCount();
    setRowCount(qMax(0, rows));
    if (rowCount() <= old)
        return;
    QVector<Qt::ItemFlags> flags(columnCount(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (int c = 0; c < columnCount(); ++c) {
        if (m_columns.at(c).editable)
            flags[c] |= Qt::ItemIsEditable;
    }
    {
        // The new rows are empty: one repaint below instead of a change
        // signal for every one of their cells.
        const QSignalBlocker quiet(model());
        for (int r = old; r < rowCount(); ++r) {
            for (int c = 0; c < columnCount(); ++c) {
                auto *item = new GridItem;
                item->setFlags(flags.at(c));
                setItem(r, c, item);
            }
        }
    }
    viewport()->update();
}

void GridTable::commitOpenEdit()
{
    // Clicking an export picture takes no focus, so a cell still being typed
    // into would otherwise be left out of the file.
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

GridWindow::GridWindow(const GridShape &shape, QWidget *owner)
    : ui::Dialog(shape.name, shape.caption, 862, 560, owner), m_shape(shape)
{
    const QColor grey(0xEE, 0xED, 0xED);
    setGradient(grey, grey);
    ui::Panel *pan = makePanel(837, 533);

    shpSfondo = new ui::Rect(QStringLiteral("shpSfondo"), pan, 8, 8, 821, 65);
    icoLogo = new ui::Picture(QStringLiteral("icoLogo"), pan, 14, 13, 74, 57, pictures::laidTable(74, 57));
    shpLogo =
        new ui::Shape(QStringLiteral("shpLogo"), pan, 96, 13, 433, 55, QColor(0x2A, 0x58, 0x87), Qt::white, Qt::white);
    lblCampo003 = ui::makeLabel(QStringLiteral("lblCampo003"), shape.heading, pan, shape.headingX, 28,
                                QStringLiteral("Verdana"), 22, true);
    lblCampo003->setStyleSheet(QStringLiteral("color: #ADFF2F;"));
    lblCampo003->adjustSize();

    cmdEsporta = new ui::Picture(QStringLiteral("cmdEsporta"), pan, 566, 15, 49, 50, pictures::spreadsheet(49, 50));
    cmdGuida = new ui::Picture(QStringLiteral("cmdGuida"), pan, 670, 13, 50, 55, pictures::question(50, 55));
    cmdEsci = new ui::Picture(QStringLiteral("cmdEsci"), pan, 766, 15, 40, 50, pictures::exitDoor(40, 50));
    for (ui::Picture *p : {cmdEsporta, cmdGuida, cmdEsci})
        p->setClickable(true);

    grdRecords = new GridTable(shape.columns, pan);
    grdRecords->setGeometry(8, 80, 821, 409);
    grdRecords->setRows(shape.rows);

    shpInfo = new ui::Rect(QStringLiteral("shpInfo"), pan, 8, 493, 821, 32, QColor(0x6A, 0x5A, 0xCD));
    panInfo = ui::makeLabel(QStringLiteral("panInfo"), shape.status, pan, 14, 499, QStringLiteral("Tahoma"), 12);
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setFixedSize(809, 20);

    connect(cmdEsporta, &ui::Picture::clicked, this, &GridWindow::cmdEsportaClick);
    connect(cmdGuida, &ui::Picture::clicked, this, &GridWindow::cmdGuidaClick);
    connect(cmdEsci, &ui::Picture::clicked, this, &GridWindow::cmdEsciClick);

    ui::attachStatusLine(this, panInfo);
    ui::setHint(cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    ui::setHint(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    ui::setHint(cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro."));
    for (QWidget *w : {static_cast<QWidget *>(grdRecords), static_cast<QWidget *>(shpInfo),
                       static_cast<QWidget *>(shpSfondo), shpLogo})
        ui::setHint(w, QString());
}

int GridWindow::rowCount() const { return grdRecords->rowCount(); }

void GridWindow::setRowCount(int rows) { grdRecords->setRows(rows); }

void GridWindow::setCell(int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grdRecords->item(row, column))
        item->setText(text);
}

QString GridWindow::cell(int row, int column) const
{
    const QTableWidgetItem *item = grdRecords->item(row, column);
    return item ? item->text() : QString();
}

int GridWindow::column(const QString &name) const
{
    for (int c = 0; c < grdRecords->columnCount(); ++c) {
        if (grdRecords->horizontalHeaderItem(c)->data(Qt::UserRole).toString() == name)
            return c;
    }
    return -1;
}

QVector<QStringList> GridWindow::exportRows() const
{
    QVector<QStringList> rows;
    rows.reserve(rowCount());
    const int columns = grdRecords->columnCount();
    for (int r = 0; r < rowCount(); ++r) {
        QStringList cells;
        cells.reserve(columns - 1);
        for (int c = 1; c < columns; ++c)
            cells << cell(r, c);
        rows << std::move(cells);
    }
    return rows;
}

void GridWindow::cmdEsportaClick()
{
    grdRecords->commitOpenEdit();
    SpreadsheetExport(this, m_shape.exportLayout, exportRows(), m_partial);
}

void GridWindow::cmdGuidaClick() { showHelp(this, m_shape.helpTitle, m_shape.help); }

void GridWindow::cmdEsciClick() { close(); }

void GridWindow::FormShow() { fill(); }
