#pragma once
// The answers a person gives in the program's print dialog, set on its
// controls by their names once the dialog has its printers, then its Stampa
// button pressed: for a modal action of the fake world while the real print
// path runs.
//
//     fake.onModal([&](QDialog *d) { answerPrintDialog(d, {.printer = "Prova", .from = 2, .to = 2}); });

#include "report/PrintChoice.h"

#include <QString>

class QDialog;

struct PrintAnswer {
    QString printer{};    // a queue by its name; empty: the dialog's entry "Stampa su file (PDF)"
    QString file{};       // the file of that entry; empty: the file the dialog proposes
    int from = 0, to = 0; // "pages from ... to ..."; 0: every page
    QString pageList{};   // typed in the "Pagine" field; empty: the field is not chosen
    int copies = 1;
    bool collate = true;
    bool reverse = false;
    report::PageSet pageSet = report::PageSet::All;
    bool twoSided = false; // long edge; offered where the printer has it
    bool grey = false;     // offered for a file, and for a printer in colour
};

// Waits (a few seconds at most) until the dialog is no longer looking for
// the printers; fails the test when it still is.
void waitForPrinters(QDialog *dialog);

// Fails the test when the dialog lacks a control the answer needs or does
// not offer what it asks.
void answerPrintDialog(QDialog *dialog, const PrintAnswer &answer);
