#include "quotes/TfrmExpPrescrizioni.h"

#include "quotes/QuoteGrid.h"
#include "quotes/TfrmPrescrizioni.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"

#include <QSignalBlocker>

namespace {

GridShape quoteGrid()
{
    GridShape s;
    s.name = QStringLiteral("frmExpPrescrizioni");
    s.caption = QStringLiteral(" Esporta archivio preventivi in Microsoft Excel");
    s.heading = QStringLiteral("Archivio preventivi");
    s.headingX = 150;
    s.status = QStringLiteral("Esportazione archivio in Microsoft Excel.");
    s.columns = quotes::quoteGridColumns();
    s.rows = quotes::kQuoteGridDesignRows;
    s.exportLayout = quotes::quoteExportLayout();
    s.helpTitle = QStringLiteral("Esportazione archivio preventivi in Microsoft Excel.");
    s.help = help::expPrescrizioni();
    return s;
}

} // namespace

TfrmExpPrescrizioni::TfrmExpPrescrizioni(TfrmPrescrizioni *editor) : GridWindow(quoteGrid(), editor), m_editor(editor)
{}

void TfrmExpPrescrizioni::fill()
{
    const quotes::QuoteGridFill read = quotes::readQuoteGrid(m_editor ? m_editor->archivePath() : QString());
    if (read.recordCount > 0) {
        setRowCount(0);
        setRowCount(int(read.recordCount));
        // One repaint after the fill instead of one per cell.
        const QSignalBlocker quiet(grdRecords->model());
        for (int r = 0; r < read.rows.size(); ++r) {
            const QStringList &row = read.rows.at(r);
            for (int c = 0; c < row.size(); ++c)
                setCell(r, c, row.at(c));
        }
    }
    grdRecords->viewport()->update();
    // A failure is told once; the rows read before it stay, and an export of
    // them says that the archive was not read whole.
    if (read.partial)
        ui::plain(ui::kArchiveError, this);
    setPartial(read.partial);
}
