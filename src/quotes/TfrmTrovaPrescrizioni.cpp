/*
 * A list dialog of the quotes in one archive: records read from archivePath() become lines through
 * quoteListLine, a chosen one is loaded into the editor, and the list prints with
 * report::printList.
 */
#include "quotes/TfrmTrovaPrescrizioni.h"

#include "quotes/QuoteSearch.h"
#include "report/ListReport.h"

namespace {

ui::ListShape searchShape()
{
    ui::ListShape shape = quotes::quoteSearchShape();
    shape.print = &report::printList;
    return shape;
}

} // namespace

TfrmTrovaPrescrizioni::TfrmTrovaPrescrizioni(ui::CardReceiver &editor, QWidget *owner, const QString &archivePath)
    : ui::ListDialog(searchShape(), owner, ui::loadInto(editor)), m_archivePath(archivePath)
{}

// Taken from the editor each time the archive is read.
QString TfrmTrovaPrescrizioni::archivePath() const { return m_archivePath; }

QString TfrmTrovaPrescrizioni::line(const QByteArray &record) const
{
    return quotes::quoteListLine(quotes::QuoteRecord::read(record));
}
