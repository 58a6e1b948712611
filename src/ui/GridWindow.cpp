/*
 * GridTable puts a GridModel under a QTableView with fixed-height rows, single-cell selection and
 * typing that opens an editor. GridWindow lays out the summary dialog, connects the three
 * clickable pictures to their actions and registers the status hints. At each showing, FormShow
 * resets m_readWhole and runs fill() under archiveAction. A failure, whether reported or thrown,
 * goes through readFailed(), which marks the read incomplete and closes the dialog once it has
 * been shown. fillFromArchive gathers the records into a RecordRows outside the model and hands
 * them over only after the scan finished, so a failed read never replaces what the grid holds.
 */
#include "ui/GridWindow.h"

#include "records/Archive.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/Guida.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QHeaderView>
#include <QLabel>

#include <limits>

GridTable::GridTable(const QVector<GridColumn> &columns, int rows, QWidget *parent)
    : QTableView(parent), m_cells(new ui::GridModel(columns, rows, this))
{
    setObjectName(QStringLiteral("grdRecords"));
    setModel(m_cells);
    for (int c = 0; c < columns.size(); ++c)
        setColumnWidth(c, columns.at(c).width);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at 21 pixels; the hidden vertical header still sets their height.
    verticalHeader()->setDefaultSectionSize(21);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key starts an edit, but only cells whose flags include ItemIsEditable actually open an
    // editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void GridTable::commitOpenEdit()
{
    // Clicking an export picture takes no focus, so a cell still being typed
    // into would otherwise be left out of the file.
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == QAbstractItemView::EditingState) {
        // Committing before closing sends the typed text to setData; closing first would drop it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

GridWindow::GridWindow(const GridShape &shape, QWidget *owner)
    : ui::Dialog(shape.name, shape.caption, 862, 560, owner), m_shape(shape)
{
    // The same colour at both ends gives a flat fill.
    const QColor grey(0xEE, 0xED, 0xED);
    setGradient(grey, grey);
    ui::Panel *pan = makePanel(837, 533);

    shpSfondo = new ui::Rect(QStringLiteral("shpSfondo"), pan, 8, 8, 821, 65);
    icoLogo = new ui::Picture(QStringLiteral("icoLogo"), pan, 14, 13, 74, 57, shape.banner(74, 57));
    shpLogo =
        new ui::Shape(QStringLiteral("shpLogo"), pan, 96, 13, 433, 55, QColor(0x2A, 0x58, 0x87), Qt::white, Qt::white);
    lblCampo003 = ui::makeLabel(QStringLiteral("lblCampo003"), shape.heading, pan, shape.headingX, 28,
                                QStringLiteral("Verdana"), 22, true);
    lblCampo003->setStyleSheet(QStringLiteral("color: #ADFF2F;"));
    // Sized to its text so that the heading at headingX is not clipped.
    lblCampo003->adjustSize();

    cmdEsporta = new ui::Picture(QStringLiteral("cmdEsporta"), pan, 566, 15, 49, 50, pictures::spreadsheet(49, 50));
    cmdGuida = new ui::Picture(QStringLiteral("cmdGuida"), pan, 670, 13, 50, 55, pictures::question(50, 55));
    cmdEsci = new ui::Picture(QStringLiteral("cmdEsci"), pan, 766, 15, 40, 50, pictures::exitDoor(40, 50));
    for (ui::Picture *p : {cmdEsporta, cmdGuida, cmdEsci})
        p->setClickable(true);

    grdRecords = new GridTable(shape.columns, shape.rows, pan);
    grdRecords->setGeometry(8, 80, 821, 409);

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

int GridWindow::rowCount() const { return grdRecords->cells()->rowCount(); }

void GridWindow::setCell(int row, int column, const QString &text) { grdRecords->cells()->setCell(row, column, text); }

QString GridWindow::cell(int row, int column) const { return grdRecords->cells()->cell(row, column); }

QVector<QStringList> GridWindow::exportRows() const
{
    QVector<QStringList> rows;
    rows.reserve(rowCount());
    // cell() includes overrides, so text typed into editable columns reaches the export.
    const int columns = int(m_shape.columns.size());
    for (int r = 0; r < rowCount(); ++r) {
        QStringList cells;
        // Column 0, the row number, is never exported, hence columns - 1 cells per row.
        cells.reserve(columns - 1);
        for (int c = 1; c < columns; ++c)
            cells << cell(r, c);
        rows << std::move(cells);
    }
    return rows;
}

void GridWindow::cmdEsportaClick()
{
    // Nothing is written from a grid that was not read whole: the window is
    // closing, its failure said.
    if (!m_readWhole)
        return;
    // Done before exportRows so that a cell still open in its editor is part of the file.
    grdRecords->commitOpenEdit();
    SpreadsheetExport(this, m_shape.exportLayout, exportRows());
}

void GridWindow::cmdGuidaClick() { showHelp(this, m_shape.helpTitle, m_shape.help); }

void GridWindow::cmdEsciClick() { close(); }

void GridWindow::FormShow()
{
    // Reset at every showing, so a showing that reads everything can export again after an earlier
    // one failed.
    m_readWhole = true;
    try {
        // What escapes the fill (memory run out while the grid is built) is
        // a read that failed as well.
        if (!ui::archiveAction(this, ui::FailurePolicy::ArchivePlain, [this] { fill(); }))
            readFailed();
    } catch (...) {
        readFailed();
        // The read is marked failed first and the exception is then passed on unchanged.
        throw;
    }
}

void GridWindow::readFailed()
{
    m_readWhole = false;
    // This runs from the show event, so reject() is handed to leaveAfterShowing rather than called
    // here.
    ui::leaveAfterShowing(this, [this] { reject(); });
}

void GridWindow::fillFromArchive(const records::Archive &archive)
{
    qint64 count = 0;
    // Built apart from the model, so the grid keeps its current rows until the whole read has
    // succeeded.
    ui::RecordRows read(m_shape.columns);
    const bool whole = ui::archiveAction(this, ui::FailurePolicy::ArchivePlain, [&] {
        // Capped at the largest int because the model counts rows as int.
        count = qMin<qint64>(archive.count(), std::numeric_limits<int>::max());
        // An empty archive reads nothing and still counts as whole; the grid keeps the shape's
        // empty rows.
        if (count == 0)
            return;
        read.reserve(count);
        archive.scan([&](qint64, const QByteArray &record) {
            // Records appended after the count was taken are left out. Records removed meanwhile
            // leave the last rows empty, because cell() returns nothing past the rows read.
            if (read.rows() >= count)
                return false; // grown meanwhile by another workstation: the grid keeps its count
            read.append(record);
            return true;
        });
    });
    if (!whole) {
        readFailed();
        return;
    }
    // The grid takes the archive's count in place of the shape's rows: a shape of 100 rows and an
    // archive of 250 records give 250 rows. With count 0 nothing changes.
    if (count > 0)
        grdRecords->cells()->showRecords(int(count), std::move(read));
}
