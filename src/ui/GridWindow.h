#pragma once
// The summary grid window the program's exports share: a dialog 862 x 560
// with a heading band (picture, title, export/help/exit pictures), the string
// grid `grdRecords` and the status line `panInfo`. The export writes the grid's
// columns 1 to n (never column 0, the row number) for every row.
//
// How to make a summary of it:
//
//   class TfrmExpPranzi : public GridWindow {
//       Q_OBJECT
//   public:
//       explicit TfrmExpPranzi(QWidget *owner) : GridWindow(makeSpec(), owner) {}
//   protected:
//       void fill() override   // runs at every showing (FormShow)
//       {
//           for (int r = 0; r < rowCount(); ++r)
//               setCell(r, 0, QString::number(r + 1));   // ... and the other columns
//       }
//   private:
//       static GridShape makeSpec()
//       {
//           GridShape s;
//           s.name = "frmExpPranzi";
//           s.caption = " Riepilogo Prenotazioni Pranzo";
//           s.heading = "Riepilogo Prenotazioni Pranzo";
//           s.headingX = 122;
//           s.status = "Riepilogo prenotazioni giornaliere per pranzo.";
//           s.columns = {{"colNum", "N.", 50, false}, {"colTavolo", "Tavolo prenotato n.", 150, false}, ...};
//           s.rows = 100;
//           s.exportLayout = {"Prenotazioni_Pranzo.xls", "Prenotazioni Pranzo", {{"Tavolo prenotato n.", 200}, ...}};
//           s.helpTitle = "Riepilogo prenotazioni giornaliere per pranzo.";
//           s.help = help::expPranzi();
//           return s;
//       }
//   };
//
// The caller creates it with itself as owner, calls ui::showModal(&window) and
// destroys it. fill() handles its own failures (a summary that must stay
// silent catches them; the base class catches nothing).

#include "ui/Form.h"
#include "ui/SpreadsheetExport.h"

#include <QStringList>
#include <QTableWidget>
#include <QVector>

class QLabel;
namespace ui {
class Picture;
class Rect;
} // namespace ui

struct GridColumn {
    QString name;   // "colNum", "colNome"... (kept in the header item, see column())
    QString header; // the grid's header text
    int width = 100;
    bool editable = false; // typing reaches the next export, never the records
};

struct GridShape {
    QString name;    // objectName of the window, e.g. "frmExpTavoli"
    QString caption; // window title, e.g. " Riepilogo Velmora"
    QString heading; // text of lblCampo003
    int headingX = 142;
    QString status;              // first text of panInfo
    QVector<GridColumn> columns; // column 0 first (the row number, not exported)
    int rows = 0;                // rows the grid starts with
    ExportLayout exportLayout;
    QString helpTitle;
    QStringList help; // paragraphs
};

// The string grid: every cell holds an item; only editable columns accept typing.
class GridTable : public QTableWidget {
    Q_OBJECT
public:
    GridTable(const QVector<GridColumn> &columns, QWidget *parent);
    void setRows(int rows);
    // An edit still open in a cell is taken into the grid.
    void commitOpenEdit();

private:
    QVector<GridColumn> m_columns;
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
    void setRowCount(int rows);
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
    // Index of the column named `name` ("colCapienza"), or -1.
    int column(const QString &name) const;
    // The grid as it is exported: columns 1 to n of every row.
    QVector<QStringList> exportRows() const;
    const GridShape &shape() const { return m_shape; }

    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    // Fills the grid; called at every showing.
    virtual void fill() = 0;
    void FormShow() override;
    // The grid holds only the rows read before a failure: its export says so.
    void setPartial(bool partial) { m_partial = partial; }

private:
    GridShape m_shape;
    bool m_partial = false;
};
