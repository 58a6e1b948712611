#pragma once
// The spreadsheet export's document: one HTML document with spreadsheet
// markup, in Windows-1252, on a single line. Writing it to a file and asking
// the user around it is the window layer's part (ui/SpreadsheetExport.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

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
// row holds the exported cells in column order; cells are trimmed of blanks
// and control characters). "&", "<" and ">" are escaped; a character
// Windows-1252 cannot hold is written as "&#N;"; any other control character
// (00-1F, 7F: a tab, a line break, NUL, ESC) as a blank. Every data cell is
// marked as text, so a spreadsheet shows it as typed.
QByteArray spreadsheetDocument(const ExportLayout &layout, const QVector<QStringList> &rows);
