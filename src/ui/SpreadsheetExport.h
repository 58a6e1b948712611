#pragma once
// The spreadsheet export every summary window of the program uses: one HTML
// document with spreadsheet markup, in Windows-1252, on a single line, written
// into a fixed file name in the program folder (extension .xls).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// One header cell of the export: its text and the width written into it.
struct ExportColumn {
    QString header;
    int width = 0;
};

// What tells one export from another.
struct ExportLayout {
    QString fileName;              // e.g. "Velmora.xls", joined to the program folder
    QString worksheet;             // the worksheet's name
    QVector<ExportColumn> columns; // one per exported grid column, in order
};

// The whole file: head, bold header row, one row per entry of `rows` (each
// row holds the exported cells in column order; cells are trimmed). "&", "<"
// and ">" are escaped; a character Windows-1252 cannot hold is written as "&#N;".
// Every data cell is marked as text, so a spreadsheet shows it as typed.
QByteArray spreadsheetDocument(const ExportLayout &layout, const QVector<QStringList> &rows);

// The export as the user runs it: asks first (No stops), writes the file
// whole or not at all, then offers to open it through TMisc::Open. A failure
// shows ui::kExportError and opens nothing.
// When `partial` is true the grid holds only the records read before a
// failure, and the closing question says so instead of announcing success.
void SpreadsheetExport(QWidget *parent, const ExportLayout &layout, const QVector<QStringList> &rows,
                       bool partial = false);
