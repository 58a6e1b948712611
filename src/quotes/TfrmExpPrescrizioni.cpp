/*
 * Sets up the export grid for one year's quotes. quoteGrid assembles the window's name, captions,
 * columns, design rows, export layout and help. fill loads the rows from the archive at the path
 * fixed when the window was built.
 */
#include "quotes/TfrmExpPrescrizioni.h"

#include "core/QuoteRecord.h"
#include "quotes/QuoteGrid.h"
#include "ui/HelpTexts.h"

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

TfrmExpPrescrizioni::TfrmExpPrescrizioni(QWidget *owner, const QString &archivePath)
    : GridWindow(quoteGrid(), owner), m_archivePath(archivePath)
{}

// Each fill reads the archive again, so the grid shows the file as it is at that moment.
void TfrmExpPrescrizioni::fill() { fillFromArchive(quotes::quoteArchive(m_archivePath)); }
