#pragma once
// The list printout of the list dialogs and the footer texts that every
// printout shows: the moment it was made.

#include "report/Document.h"

#include <QStringList>

class QWidget;

namespace report {

// Distance between the lines of the list, in millimetres (12.822 units of
// 1/96 inch): the list's pages break at whole lines of this height.
inline constexpr double kListLineMm = 12.822 * 25.4 / 96;

// The empty design "Riepilogo dati": A4 landscape, margins 10 mm; the band
// "ReportTitle" (memo txtTitolo, "Riepilogo"), the band "MasterData" that may
// split over pages (memo txtRiepilogo, Courier New 8 pt, one list line per
// memo line) and the band "Footer" after it (memo txtPagina).
Document listDesign();

// The filled list printout: `title` in txtTitolo, the lines in txtRiepilogo
// with its height and its band's fitted to them, and the footer
// "Stampa eseguita in data dd/mm/yyyy" at the moment of the call.
Document listReport(const QString &title, const QStringList &lines);

// The list dialogs' print button: the list printout of `lines` under `title`
// through the print dialog (report::print); a failure has been shown when it returns.
void printList(QWidget *owner, const QString &title, const QStringList &lines);

// "Stampa eseguita in data dd/mm/yyyy", today by the world's clock.
QString printedOn();
// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss", now by the world's clock.
QString printedAt();

} // namespace report
