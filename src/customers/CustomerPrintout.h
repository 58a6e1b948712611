#pragma once
// The customer card's printout "Scheda informativa": an A4 page with the
// folder picture, the title, 24 rows of a label and a value, and a footer
// with the moment of printing. The same filled page is previewed, printed
// and saved as "Clienti.pdf".

#include "core/CustomerCard.h"
#include "report/Document.h"

#include <QImage>
#include <QString>

namespace customers {

// The page as designed, with the texts of the design ("Titolo Scheda",
// "Campo 1".."Campo 24", "Termine scheda").
report::Document cardDesign();

// The design filled from the card as the workspace shows it, the call-back
// tick as "Sì" or "No". Every value is printed trimmed; the footer tells the
// moment of the call.
report::Document cardReport(const CustomerCard &card);

// The yellow folder at the top left of the page.
QImage folderPicture();

} // namespace customers
