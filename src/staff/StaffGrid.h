#pragma once
// The staff grid and its spreadsheet export: one row per card of
// "Dipendenti.pro", column 0 the record number, then 25 fields of the card.

#include "core/StaffCard.h"
#include "ui/GridWindow.h"
#include "ui/SpreadsheetExport.h"

#include <QStringList>
#include <QVector>

namespace staff {

// The grid's 26 columns, column 0 (the record number) first.
QVector<GridColumn> staffGridColumns();
// "Personale_Interno.xls", worksheet "Personale Interno", 25 header cells.
ExportLayout staffExportLayout();

// One grid row: the record number, then the trimmed fields of the columns;
// column 1 is surname, one blank and name.
QStringList staffGridRow(qint64 number, const StaffCard &card);

struct StaffGrid {
    QVector<QStringList> rows;
    // The archive could not be read to its end: the rows are those read
    // before the failure, and an export of them is not the whole register.
    bool partial = false;
};

// The rows of the whole archive, in record order. A missing archive is
// created empty and gives no rows.
StaffGrid staffGridRows();

} // namespace staff
