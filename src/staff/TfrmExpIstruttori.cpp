#include "staff/TfrmExpIstruttori.h"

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
    return s;
}

} // namespace

TfrmExpIstruttori::TfrmExpIstruttori(QWidget *owner) : GridWindow(staffGrid(), owner)
{
    // The staff banner points at the export.
    icoLogo->setPixmap(pictures::pointingHand(icoLogo->width(), icoLogo->height()));
}

void TfrmExpIstruttori::fill()
{
    const staff::StaffGrid grid = staff::staffGridRows();
    if (!grid.rows.isEmpty()) { // an empty archive keeps the design's empty rows
        setRowCount(0);
        setRowCount(int(grid.rows.size()));
        // One repaint after the fill instead of one per cell.
        const QSignalBlocker quiet(grdRecords->model());
        for (int r = 0; r < grid.rows.size(); ++r) {
            for (int c = 0; c < grid.rows[r].size(); ++c)
                setCell(r, c, grid.rows[r][c]);
        }
    }
    grdRecords->viewport()->update();
    // A failure is told once; the rows read before it stay, and an export of
    // them says that the register was not read whole.
    if (grid.partial)
        ui::plain(ui::kArchiveError, this);
    setPartial(grid.partial);
}
