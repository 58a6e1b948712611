/*
 * Builds the dialog from a register's shared look and one shape, then drives the go-ahead. The
 * decorations are added first, then the title, the explanation lines, the picture and the two
 * buttons. A click on the go-ahead button asks the prepare hook for the document and hands it to
 * output() to preview or print. A failure keeps the dialog open after an error message; any other
 * result is reported through tellPrintResult and closes it with accept. m_busy stops a second
 * click while the first is still running.
 */
#include "report/PrintDialog.h"

#include "report/Output.h"
#include "ui/ClosedByButton.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace report {

namespace {

// A null picture gives a rectangle filled with d.fill instead.
void addDecoration(const PrintDialogDecoration &d, ui::Panel *pan)
{
    const QRect &r = d.at;
    if (d.picture.isNull())
        new ui::Rect(d.name, pan, r.x(), r.y(), r.width(), r.height(), d.fill);
    else
        new ui::Picture(d.name, pan, r.x(), r.y(), r.width(), r.height(), d.picture);
}

// The explanation is used up in order across the runs, and each run's names restart from 1. For
// example, a run with prefix "lbl", digits 2, count 3 and step 20 makes lbl01, lbl02 and lbl03 at
// y, y+20 and y+40. Lines beyond the total count of the runs are dropped.
void addExplanation(const QList<PrintDialogLines> &runs, const QStringList &explanation, ui::Panel *pan)
{
    int line = 0;
    for (const PrintDialogLines &run : runs) {
        for (int i = 0; i < run.count && line < explanation.size(); ++i, ++line) {
            const QString name = run.prefix + QStringLiteral("%1").arg(i + 1, run.digits, 10, QLatin1Char('0'));
            ui::makeLabel(name, explanation[line], pan, run.first.x(), run.first.y() + run.step * i, run.family,
                          run.points);
        }
    }
}

QPushButton *addButton(const QString &name, const QString &caption, const QRect &r, ui::Panel *pan)
{
    return ui::makeButton(name, caption, pan, r.x(), r.y(), r.width(), r.height());
}

} // namespace

PrintDialog::PrintDialog(const PrintDialogLook &look, const PrintDialogShape &shape, Prepare prepare, QWidget *owner)
    : ui::Dialog(shape.objectName, shape.caption, look.width, look.height, owner), m_preview(shape.preview),
      m_prepare(std::move(prepare))
{
    ui::setFormatSettings();
    setGradient(look.gradientTop, Qt::white);
    centreOnOwner();
    ui::Panel *pan = makePanel(look.panelWidth, look.panelHeight);
    // These are made first because later sibling widgets stack on top, which keeps the decorations
    // below the rest.
    for (const PrintDialogDecoration &d : look.decorations)
        addDecoration(d, pan);

    lblTitolo = ui::makeLabel(QStringLiteral("lblTitolo"), shape.title, pan, look.titleAt.x(), look.titleAt.y(),
                              QStringLiteral("Verdana"), shape.titleSize, true);
    if (!look.titleStyle.isEmpty())
        lblTitolo->setStyleSheet(look.titleStyle);
    addExplanation(look.lines, shape.explanation, pan);
    const QRect &p = look.pictureAt;
    new ui::Picture(look.pictureName, pan, p.x(), p.y(), p.width(), p.height(), shape.picture);

    btnAnnulla = addButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), look.annullaAt, pan);
    btnStampa = addButton(QStringLiteral("btnStampa"), shape.goAhead, look.goAheadAt, pan);
    connect(btnAnnulla, &QPushButton::clicked, this, &PrintDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &PrintDialog::btnStampaClick);
    if (look.escapeCancels)
        ui::enableButtonKeys(this);
    else
        ui::closeOnlyByButton(this);
}

void PrintDialog::btnStampaClick()
{
    // A click that comes while the print system is waited for (the window
    // keeps painting meanwhile) does not start another printout.
    if (m_busy)
        return;
    // The rollback clears m_busy on every return, the early ones too.
    const QScopedValueRollback busy(m_busy, true);
    const std::optional<Document> document = m_prepare();
    // The hook has already told the user why, so the dialog closes without a message of its own.
    if (!document) {
        reject();
        return;
    }
    Output &out = output();
    const Result result = m_preview ? out.preview(*document, this) : out.print(*document, this);
    // The dialog stays open, so the user may try again.
    if (result == Result::Failed) {
        ui::error(m_preview ? kPreviewError : kPrintError, this);
        return;
    }
    // Shown, printed, given up, or handed over with no answer (told: printing
    // again unchecked must not follow): the dialog has done its part.
    tellPrintResult(result, this);
    accept();
}

void PrintDialog::btnAnnullaClick() { reject(); }

} // namespace report
