/*
 * Sets up the staff export grid. An anonymous-namespace builder assembles the window's shape and
 * passes it to the GridWindow base when the window is constructed. The shape holds the captions,
 * the staff columns, ten visible rows, the export layout, the help text and the banner picture.
 * fill() then loads the rows from the staff archive as a whole.
 */
#include "staff/TfrmExpIstruttori.h"

#include "core/StaffCard.h"
#include "staff/StaffGrid.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QSignalBlocker>

namespace {

GridShape staffGrid()
{
    GridShape s;
    s.name = QStringLiteral("frmExpIstruttori");
    s.caption = QStringLiteral(" Esporta archivio personale interno in Microsoft Excel");
    s.heading = QStringLiteral("Archivio personale interno");
    s.headingX = 122;
    s.status = QStringLiteral("Esportazione archivio in Microsoft Excel.");
    s.columns = staff::staffGridColumns();
    s.rows = 10;
    s.exportLayout = staff::staffExportLayout();
    s.helpTitle = QStringLiteral("Esportazione archivio personale interno in Microsoft Excel.");
    s.help = help::expIstruttori();
    s.banner = pictures::pointingHand; // the staff banner points at the export
    return s;
}

} // namespace

TfrmExpIstruttori::TfrmExpIstruttori(QWidget *owner) : GridWindow(staffGrid(), owner) {}

void TfrmExpIstruttori::fill() { fillFromArchive(staff::staffArchive()); }
