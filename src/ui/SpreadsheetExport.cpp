#include "ui/SpreadsheetExport.h"

#include "records/Error.h"
#include "records/WholeFile.h"
#include "ui/Application.h"
#include "ui/ArchiveAction.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"

#include <new>

namespace {

const QString kAsk =
    QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
                   "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

} // namespace

void SpreadsheetExport(QWidget *parent, const ExportLayout &layout, const QVector<QStringList> &rows)
{
    // A thread that Qt could not start from here on (the question's painting,
    // the document's) is memory short: nothing is written then.
    const int refusals = ui::threadsRefused();
    if (!ui::ask(kAsk, parent))
        return;
    const QString path = ui::programFolder() + layout.fileName;
    bool written = false;
    // Written whole or not at all: a failed export leaves the previous file as it was.
    if (!ui::archiveAction(parent, ui::FailurePolicy::ExportPlain,
                           [&] {
                               const QByteArray document = spreadsheetDocument(layout, rows);
                               switch (ui::threadRefusalSince(refusals)) {
                               case ui::Refusal::ToSay:
                                   throw std::bad_alloc();
                               case ui::Refusal::Said:
                                   return;
                               case ui::Refusal::None:
                                   break;
                               }
                               records::writeWholeFile(path, document);
                               written = true;
                           })
        || !written)
        return;
    if (ui::ask(kDone, parent))
        ui::openSavedFile(path, QStringLiteral("di Excel"), parent);
}
