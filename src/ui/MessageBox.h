#pragma once
// The message boxes of the program, by kind. Every box is modal.

#include "ui/Wait.h"
#include "ui/World.h"

#include <QPointer>
#include <QWidget>

namespace ui {

// A box whose answer is not examined. One asked while a wait runs (the
// opener's late word on a file, from a timer inside a print job's wait) is
// shown once the wait is over: inside it, the box could hold the wait open.
inline void tell(BoxKind kind, const QString &text, QWidget *parent)
{
    afterWaits([kind, text, owner = QPointer<QWidget>(parent)] { world().message(kind, text, owner); });
}

// OK and Cancel; the answer is not examined by the program.
inline void information(const QString &text, QWidget *parent = nullptr) { tell(BoxKind::Information, text, parent); }
inline void warning(const QString &text, QWidget *parent = nullptr) { tell(BoxKind::Warning, text, parent); }
inline void error(const QString &text, QWidget *parent = nullptr) { tell(BoxKind::Error, text, parent); }
// A single OK.
inline void plain(const QString &text, QWidget *parent = nullptr) { tell(BoxKind::Plain, text, parent); }
// Yes and No: only an explicit No stops the action.
inline bool ask(const QString &text, QWidget *parent = nullptr)
{
    return world().message(BoxKind::Question, text, parent) != Answer::No;
}

// The fixed failure texts of the program.
inline const QString kArchiveError =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
inline const QString kExportError = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                                   "Accertarsi che il file di Excel non sia già aperto.");
// An archive whose lock another workstation held too long: nothing was done.
inline const QString kArchiveBusy = QStringLiteral("Attenzione: l'archivio è in uso da un'altra postazione.\n\r\n\r"
                                                   "Riprovare tra qualche istante.");
// An error no handler expected reached the top: the action was not completed.
inline const QString kUnexpected = QStringLiteral("Attenzione: si è verificato un errore imprevisto e l'operazione "
                                                  "non è stata completata.");
inline const QString kOutOfMemory =
    QStringLiteral("Attenzione: la memoria del computer non è sufficiente per completare l'operazione.");

} // namespace ui
