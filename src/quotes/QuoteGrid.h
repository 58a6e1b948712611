#pragma once
// The grid of the open year's quotes and its spreadsheet export
// "Archivio_Preventivi.xls": one row per record, numbered from 1.

#include "core/QuoteRecord.h"
#include "ui/GridWindow.h"
#include "ui/SpreadsheetExport.h"

#include <QVector>

namespace quotes {

// Rows the grid shows while the archive holds no quote.
constexpr int kQuoteGridDesignRows = 10;

// The 26 columns: "N." (the record number, never exported), then 25 fields,
// each with the record cell it shows.
QVector<GridColumn> quoteGridColumns();
// File, worksheet and the 25 exported headers with their widths.
ExportLayout quoteExportLayout();

} // namespace quotes
