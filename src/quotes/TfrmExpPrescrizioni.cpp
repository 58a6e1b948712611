#include "quotes/TfrmExpPrescrizioni.h"

#include "core/QuoteRecord.h"
#include "quotes/QuoteGrid.h"
#include "quotes/TfrmPrescrizioni.h"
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

TfrmExpPrescrizioni::TfrmExpPrescrizioni(TfrmPrescrizioni *editor) : GridWindow(quoteGrid(), editor), m_editor(editor)
{}

void TfrmExpPrescrizioni::fill()
{
    fillFromArchive(quotes::quoteArchive(m_editor ? m_editor->archivePath() : QString()));
}
