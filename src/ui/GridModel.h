#pragma once
// The cells of a summary grid, as the table model its view shows.
//
// A register grid shows thousands of records of thousands of bytes: it keeps
// the shown fields' bytes in one buffer and decodes a cell only when the view
// paints it or the export reads it, so a fill costs little more than one
// reading of the archive and closing the grid frees two buffers. Text set by
// the program (the small summaries) and text the user types into an editable
// column are kept by cell above the records; the records never change.

#include "records/RecordFile.h"
#include "records/RecordLayout.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace ui {

// Where a register grid's cell comes from: one field of the record, trimmed,
// or two fields, each trimmed, joined by one blank ("Roma RM"). An offset of
// -1 is no field: a column without a field shows nothing.
struct RecordCell {
    records::Field field{-1, 0};
    records::Field joined{-1, 0};
};

} // namespace ui

struct GridColumn {
    QString name;   // "colNum", "colNome"... (the header's Qt::UserRole)
    QString header; // the grid's header text
    int width = 100;
    bool editable = false; // typing reaches the next export, never the records
    ui::RecordCell cell{}; // what a register grid shows in it (column 0 shows the record number)
};

namespace ui {

// The record cells of many rows in one buffer: each cell's text as the record
// stores it (Windows-1252), trimmed, cell after cell and row after row. A fill
// appends a record at a time and allocates nothing per cell; a cell is
// decoded only when it is read.
class RecordRows {
public:
    RecordRows() = default;
    // The cells of columns 1 to n (column 0 shows the record number).
    explicit RecordRows(const QVector<GridColumn> &columns);

    void reserve(qsizetype rows) { m_ends.reserve(rows * m_cells.size()); }
    // The record cells of the next row.
    void append(const QByteArray &record);
    qsizetype rows() const { return m_rows; }
    // The text of column `column` (1 to n) of row `row`.
    QString text(qsizetype row, int column) const;

private:
    char *appendField(char *out, const QByteArray &record, const records::Field &field);

    QVector<RecordCell> m_cells;
    qsizetype m_rowRoom = 0;   // the most bytes a row can take
    QByteArray m_bytes;        // grown ahead; the bytes in use end at m_ends.last()
    QVector<qsizetype> m_ends; // where each cell's text ends in m_bytes
    qsizetype m_rows = 0;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `rows` empty rows.
    GridModel(const QVector<GridColumn> &columns, int rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The cell editor's commit: only an editable column takes it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The header text; Qt::UserRole gives the column's name.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell (empty outside the grid).
    QString cell(int row, int column) const;
    // Sets a cell (outside the grid: nothing); the same text is no change.
    void setCell(int row, int column, const QString &text);
    // `rows` rows, the first ones showing `records` (at most `rows`) in order,
    // row r record r + 1: column 0 the record number, the others their
    // column's cell. Whatever the grid held before goes.
    void showRecords(int rows, RecordRows records);

private:
    qint64 key(int row, int column) const { return qint64(row) * m_columns.size() + column; }

    QVector<GridColumn> m_columns;
    int m_rows = 0;
    RecordRows m_records;           // as read from the archive, never changed
    QHash<qint64, QString> m_texts; // cells set or typed, by key()
};

} // namespace ui
