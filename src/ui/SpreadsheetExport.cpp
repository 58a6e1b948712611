#include "ui/SpreadsheetExport.h"

#include "records/Error.h"
#include "records/WholeFile.h"
#include "ui/ArchiveAction.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"

namespace {

const QString kAsk =
    QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
                   "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

} // namespace

void SpreadsheetExport(QWidget *parent, const ExportLayout &layout, const QVector<QStringList> &rows)
{
    if (!ui::ask(kAsk, parent))
        return;
    const QString path = ui::programFolder() + layout.fileName;
    const QByteArray document = spreadsheetDocument(layout, rows);
    // Written whole or not at all: a failed export leaves the previous file as it was.
    if (!ui::archiveAction(parent, ui::FailurePolicy::ExportPlain, [&] { records::writeWholeFile(path, document); }))
        return;
    if (ui::ask(kDone, parent))
        ui::openSavedFile(path, QStringLiteral("di Excel"), parent);
}
