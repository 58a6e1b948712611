#pragma once
// The answers a person gives in Qt's print dialog, set on its controls by
// their names, then its Print button pressed: for a modal action of the fake
// world while the real print path runs.
//
//     fake.onModal([&](QDialog *d) { answerPrintDialog(d, {.printer = "Prova", .from = 2, .to = 2}); });

#include "report/PrintChoice.h"

#include <QString>

class QDialog;

struct PrintAnswer {
    QString printer{};    // a queue by its name; empty: the dialog's own entry "print to a PDF file"
    QString file{};       // the file of that entry
    int from = 0, to = 0; // "pages from ... to ..."; 0: every page
    QString pageList{};   // typed in the "Pagine" field; empty: the field is not chosen
    int copies = 1;
    bool collate = true;
    bool reverse = false;
    report::PageSet pageSet = report::PageSet::All; // offered for a printer only
    bool twoSided = false;                          // long edge; offered where the printer has it
    bool grey = false;                              // offered for a file only
};

// Fails the test when the dialog lacks a control the answer needs, and when
// pressing Print opens a message box of Qt's own (which it then closes).
void answerPrintDialog(QDialog *dialog, const PrintAnswer &answer);
