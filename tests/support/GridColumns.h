#pragma once
// A grid window's column found by its name ("colCapienza"), as its header
// names it: the tests read a cell by the column's name, not its place.

#include "ui/GridWindow.h"

#include <QAbstractItemModel>
#include <QTableView>

inline int columnOf(const GridWindow &grid, const QString &name)
{
    const QAbstractItemModel *model = grid.grdRecords->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == name)
            return c;
    }
    return -1;
}
