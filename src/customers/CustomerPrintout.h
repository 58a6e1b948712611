#pragma once
// The customer card's printout "Scheda informativa": an A4 page with the
// folder picture, the title, 24 rows of a label and a value, and a footer
// with the moment of printing. The same filled page is previewed, printed
// and saved as "Clienti.pdf".

#include "report/Document.h"

#include <QImage>
#include <QMap>
#include <QString>

namespace customers {

// The page as designed, with the texts of the design ("Titolo Scheda",
// "Campo 1".."Campo 24", "Termine scheda").
report::Document cardDesign();

// The design filled from the card: `card` holds the workspace's texts by
// control name ("txtDitta".."txtNote") and "chkRicontatta" as "Sì" or "No".
// Every value is printed trimmed; the footer tells the moment of the call.
report::Document cardReport(const QMap<QString, QString> &card);

// The yellow folder at the top left of the page.
QImage folderPicture();

} // namespace customers
