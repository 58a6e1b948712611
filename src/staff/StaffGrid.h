#pragma once
// The staff grid and its spreadsheet export: one row per card of
// "Dipendenti.pro", column 0 the record number, then the surname and name
// joined and 24 fields of the card.

#include "ui/GridWindow.h"
#include "ui/SpreadsheetExport.h"

#include <QVector>

namespace staff {

// The grid's 26 columns, column 0 (the record number) first, each other
// with the record cell it shows.
QVector<GridColumn> staffGridColumns();
// "Personale_Interno.xls", worksheet "Personale Interno", 25 header cells.
ExportLayout staffExportLayout();

} // namespace staff
