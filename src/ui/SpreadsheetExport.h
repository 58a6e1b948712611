#pragma once
// The spreadsheet export every summary window of the program uses: the
// document of core/SpreadsheetDocument.h, written into a fixed file name in
// the program folder (extension .xls).

#include "core/SpreadsheetDocument.h"

class QWidget;

// The export as the user runs it: asks first (No stops), writes the file
// whole or not at all, then offers to open it through TMisc::Open. A failure
// shows ui::kExportError and opens nothing. `rows` are whole: a grid that
// could not be read exports nothing.
void SpreadsheetExport(QWidget *parent, const ExportLayout &layout, const QVector<QStringList> &rows);
