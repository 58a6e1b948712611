#pragma once
// The grid of the open year's quotes and its spreadsheet export
// "Archivio_Preventivi.xls": one row per record, numbered from 1.

#include "core/QuoteRecord.h"
#include "ui/GridWindow.h"
#include "ui/SpreadsheetExport.h"

#include <QStringList>
#include <QVector>

namespace quotes {

// Rows the grid shows while the archive holds no quote.
constexpr int kQuoteGridDesignRows = 10;

// The 26 columns: "N." (the record number, never exported), then 25 fields.
QVector<GridColumn> quoteGridColumns();
// File, worksheet and the 25 exported headers with their widths.
ExportLayout quoteExportLayout();

// The row of record `number`: the number, then the 25 fields, trimmed.
QStringList quoteGridRow(qint64 number, const QuoteRecord &quote);

struct QuoteGridFill {
    qint64 recordCount = 0;    // quotes the archive held (the grid's rows); 0 when it could not be opened
    QVector<QStringList> rows; // the rows read, from the first record on
    bool partial = false;      // a failure stopped the reading: show the archive text once, keep the rows
};
// Reads the whole archive (creating it empty when it does not exist); never throws.
QuoteGridFill readQuoteGrid(const QString &archivePath);

} // namespace quotes
