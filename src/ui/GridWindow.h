#pragma once
// The summary grid window the program's exports share: a dialog 862 x 560
// with a heading band (picture, title, export/help/exit pictures), the grid
// `grdRecords` (a view over a ui::GridModel) and the status line `panInfo`.
// The export writes the grid's columns 1 to n (never column 0, the row
// number) for every row.
//
// A summary is a shape and a fill. A small one sets its cells:
//
//     class TfrmExpTavoli : public GridWindow {
//     public:
//         explicit TfrmExpTavoli(QWidget *owner) : GridWindow(summarySpec(), owner) {}
//     protected:
//         void fill() override   // runs at every showing (FormShow)
//         {
//             for (int r = 0; r < rowCount(); ++r)
//                 setCell(r, 0, QString::number(r + 1));   // ... and the other columns
//         }
//     };
//
// with a shape such as
//
//     GridShape s;
//     s.name = "frmExpTavoli";
//     s.caption = " Riepilogo Velmora";
//     s.heading = "Riepilogo Velmora";
//     s.status = "Riepilogo Velmora.";
//     s.columns = {{"colNum", "Tavolo n.", 80, false}, {"colCapienza", "Capienza persone n.", 150, true}, ...};
//     s.rows = 100;
//     s.exportLayout = {"Velmora.xls", "Velmora", {{"Capienza persone n.", 200}, ...}};
//
// A register's grid gives each column after the first the record cell it
// shows, that of the field its card's control shows (the register's
// ui::CardTable), and fills itself with fillFromArchive(archive).
//
// The caller creates it with itself as owner, calls ui::showModal(&window) and
// destroys it. fill() handles its own failures and calls readFailed() when
// what it shows was not read whole; a failure that escapes it (memory that
// runs out while the grid is built) counts as one too. A grid whose read
// failed closes as soon as it has said so, and exports nothing: a file
// written from it would replace the last good export with a part of the
// register, or none of it.

#include "ui/Form.h"
#include "ui/GridModel.h"
#include "ui/Pictures.h"
#include "ui/SpreadsheetExport.h"

#include <QStringList>
#include <QTableView>
#include <QVector>

class QLabel;
namespace records {
class Archive;
} // namespace records
namespace ui {
class Picture;
class Rect;
} // namespace ui

struct GridShape {
    QString name;    // objectName of the window, e.g. "frmExpTavoli"
    QString caption; // window title, e.g. " Riepilogo Velmora"
    QString heading; // text of lblCampo003
    int headingX = 142;
    QPixmap (*banner)(int w, int h) = pictures::laidTable; // the heading band's picture, icoLogo
    QString status;                                        // first text of panInfo
    QVector<GridColumn> columns;                           // column 0 first (the row number, not exported)
    int rows = 0;                                          // rows the grid starts with
    ExportLayout exportLayout;
    QString helpTitle;
    QStringList help; // paragraphs
};

// The grid's view: a cell at a time selected, only editable columns accept typing.
class GridTable : public QTableView {
    Q_OBJECT
public:
    GridTable(const QVector<GridColumn> &columns, int rows, QWidget *parent);
    ui::GridModel *cells() const { return m_cells; }
    // An edit still open in a cell is taken into the grid.
    void commitOpenEdit();

private:
    ui::GridModel *m_cells;
};

class GridWindow : public ui::Dialog {
    Q_OBJECT
public:
    GridWindow(const GridShape &shape, QWidget *owner);

    ui::Rect *shpSfondo;
    ui::Picture *icoLogo;
    QWidget *shpLogo;
    QLabel *lblCampo003;
    ui::Picture *cmdEsporta;
    ui::Picture *cmdGuida;
    ui::Picture *cmdEsci;
    GridTable *grdRecords;
    ui::Rect *shpInfo;
    QLabel *panInfo;

    int rowCount() const;
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
    // The grid as it is exported: columns 1 to n of every row.
    QVector<QStringList> exportRows() const;
    const GridShape &shape() const { return m_shape; }
    // Whether the last showing read everything the grid shows.
    bool readWhole() const { return m_readWhole; }

    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    // Fills the grid; called at every showing.
    virtual void fill() = 0;
    void FormShow() override;
    // A register's fill: one row a record of `archive`, read under its shared
    // lock, numbered from 1, each other column showing its record cell. An
    // empty archive keeps the shape's empty rows. A failure (memory that runs
    // out included) is said once, and the read failed.
    void fillFromArchive(const records::Archive &archive);
    // What the grid shows was not read whole (the failure already said): the
    // window closes and its export writes nothing.
    void readFailed();

private:
    GridShape m_shape;
    bool m_readWhole = true;
};
