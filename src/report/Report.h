#pragma once
// The printout layer in one include: documents filled by name (Document.h),
// the list printout and footer texts (ListReport.h), the printing seam with
// preview, print and PDF (Output.h), and the renderer (Render.h).
//
// A card printout, designed once and filled at each action:
//
//   report::Document card(QStringLiteral("Scheda informativa"));  // A4 portrait, margins 10 mm
//   const report::MemoLook value{.font = {.family = QStringLiteral("Arial"), .points = 10},
//                                .align = Qt::AlignLeft | Qt::AlignVCenter};
//   card.addPicture(QStringLiteral("imgLogo"), {3, 3, 17, 13}, folderPicture);
//   card.addMemo(QStringLiteral("txtTitolo"), {23, 3, 165, 9}, QStringLiteral("Titolo Scheda"),
//                {.font = {.points = 16}, .colour = Qt::white, .fill = QColor(0xFF, 0x8C, 0x00),
//                 .align = Qt::AlignCenter});
//   card.addLine(QStringLiteral("linSepara01"), {23, 16, 165, 0});
//   card.addBox(QStringLiteral("shpRiga01"), {1, 7, 188, 4.6});          // framed, no fill
//   card.addMemo(QStringLiteral("txtCampo01"), {60, 24, 128, 6}, {}, value);
//   card.setText(QStringLiteral("txtCampo01"), ditta.trimmed());       // unknown name: std::logic_error
//   card.setText(QStringLiteral("txtCalce"), report::printedAt());      // "... alle ore 10:00:00"
//   if (report::savePdf(card, ui::programFolder() + QStringLiteral("Clienti.pdf"), this))
//       askToOpen();                                  // on failure the user has been told already
//   report::preview(card, this);  report::print(card, this);
//   report::print(report::listReport(QStringLiteral("Riepilogo Clienti abituali"), lines), this);
//
// Memos with MemoLook::tags read <b>, <i>, <u> and <font color="...">; wrap
// and lineMm are described in Document.h. Tests install FakePrinting
// (tests/support) and read the last document and request from it.

#include "report/Document.h"
#include "report/ListReport.h"
#include "report/Output.h"
#include "report/Render.h"
