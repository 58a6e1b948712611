#include "quotes/TfrmTrovaPrescrizioni.h"

#include "quotes/QuoteSearch.h"
#include "quotes/TfrmPrescrizioni.h"
#include "report/ListReport.h"

namespace {

ui::ListShape searchShape()
{
    ui::ListShape shape = quotes::quoteSearchShape();
    shape.print = &report::printList;
    return shape;
}

} // namespace

TfrmTrovaPrescrizioni::TfrmTrovaPrescrizioni(TfrmPrescrizioni *editor)
    : ui::ListDialog(searchShape(), editor), m_editor(editor)
{}

// Taken from the editor each time the archive is read.
QString TfrmTrovaPrescrizioni::archivePath() const { return m_editor ? m_editor->archivePath() : QString(); }

QString TfrmTrovaPrescrizioni::line(const QByteArray &record) const
{
    return quotes::quoteListLine(quotes::QuoteRecord::read(record));
}
