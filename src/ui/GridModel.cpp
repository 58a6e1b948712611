/*
 * RecordRows packs the trimmed Windows-1252 bytes of each shown field of every record into one
 * growing buffer. m_ends holds each cell's end offset, so a cell starts where the previous one
 * ends, and text() decodes a slice only when it is asked for. GridModel serves the table view: a
 * cell comes first from m_texts (text set by the program or typed by the user), otherwise from
 * RecordRows for rows that have a record, with column 0 computed as the row number. showRecords
 * replaces everything under a model reset, and setCell stores overrides and signals dataChanged.
 */
#include "ui/GridModel.h"

#include "records/Cp1252.h"

#include <cstring>

namespace ui {

RecordRows::RecordRows(const QVector<GridColumn> &columns)
{
    // Starts at 1 because column 0 is the row number and has no record cell, so m_cells[c - 1]
    // serves column c.
    for (qsizetype c = 1; c < columns.size(); ++c) {
        const RecordCell &cell = columns.at(c).cell;
        m_cells << cell;
        m_rowRoom += qMax(cell.field.capacity, 0);
        // A joined field adds one blank plus its capacity: a field of 30 and a joined field of 2
        // give 33 bytes.
        if (cell.joined.offset >= 0)
            m_rowRoom += 1 + qMax(cell.joined.capacity, 0);
    }
}

void RecordRows::append(const QByteArray &record)
{
    // Room for the longest row, so that every cell is copied straight in.
    const qsizetype used = m_ends.isEmpty() ? 0 : m_ends.last();
    // Doubling keeps the growth amortised. With a buffer of 1000, 950 bytes used and a row room of
    // 100, the buffer becomes 2000.
    if (used + m_rowRoom > m_bytes.size())
        m_bytes.resize(qMax(2 * m_bytes.size(), used + m_rowRoom));
    // Taken after the resize, which may move the data.
    char *const start = m_bytes.data();
    char *out = start + used;
    for (const RecordCell &cell : std::as_const(m_cells)) {
        out = appendField(out, record, cell.field);
        if (cell.joined.offset >= 0) {
            *out++ = ' ';
            out = appendField(out, record, cell.joined);
        }
        // An end is stored even for an empty cell, so every row has exactly m_cells.size() entries
        // and text() can index by row and column.
        m_ends << out - start;
    }
    ++m_rows;
}

char *RecordRows::appendField(char *out, const QByteArray &record, const records::Field &field)
{
    // The bytes as the field is read anywhere, decoded only when the cell is shown.
    const QByteArrayView text = records::storedTrimmedBytes(record, field);
    // An empty view may have a null data pointer, so memcpy is skipped for it.
    if (!text.isEmpty())
        std::memcpy(out, text.data(), size_t(text.size()));
    return out + text.size();
}

QString RecordRows::text(qsizetype row, int column) const
{
    // With 3 cells, row 2 column 1 gives i = 6 and begins at m_ends[5]; only i = 0 begins at
    // offset 0.
    const qsizetype i = row * m_cells.size() + column - 1;
    const qsizetype begin = i == 0 ? 0 : m_ends.at(i - 1);
    return records::fromCp1252(QByteArrayView(m_bytes.constData() + begin, m_ends.at(i) - begin));
}

GridModel::GridModel(const QVector<GridColumn> &columns, int rows, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_rows(qMax(0, rows))
{}

int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags check rejects commits to non-editable columns, whatever the view sends.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).header;
    if (role == Qt::UserRole)
        return m_columns.at(section).name;
    return {};
}

QString GridModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns.size())
        return {};
    // The hash is often empty, as in a register grid nobody typed into, so the lookup is skipped
    // then.
    if (!m_texts.isEmpty()) {
        if (const auto it = m_texts.constFind(key(row, column)); it != m_texts.cend())
            return *it;
    }
    // Rows past the last record read, such as the shape's spare rows, show nothing.
    if (row >= m_records.rows())
        return {};
    return column == 0 ? QString::number(row + 1) : m_records.text(row, column);
}

void GridModel::setCell(int row, int column, const QString &text)
{
    // Comparing with the current cell means no override is stored and no signal is emitted when
    // the text is unchanged, for example a cell edited back to the record's own text.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns.size() || cell(row, column) == text)
        return;
    m_texts.insert(key(row, column), text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::showRecords(int rows, RecordRows records)
{
    // A reset is required because the row count changes. Clearing m_texts keeps earlier typed
    // cells from landing on the new records.
    beginResetModel();
    m_rows = qMax(0, rows);
    m_records = std::move(records);
    m_texts.clear();
    endResetModel();
}

} // namespace ui
