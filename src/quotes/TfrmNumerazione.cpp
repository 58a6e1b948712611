/*
 * Edits the starting number of the automatic quote numbering and whether the year follows the
 * number. The constructor builds every widget at once: six explanatory lines, the number field in
 * its group box, the checkbox and the two buttons. FormShow loads the stored settings into the
 * fields. Leaving the field normalizes its number through the event filter. Applica writes the
 * settings and accepts, while Annulla rejects without writing.
 */
#include "quotes/TfrmNumerazione.h"

#include "core/QuoteSettings.h"
#include "records/Text.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmNumerazione::TfrmNumerazione(QWidget *owner)
    : ui::Dialog(QStringLiteral("frmNumerazione"), QStringLiteral("Impostazione inizio numerazione"), 420, 360, owner)
{
    ui::setFormatSettings();
    centreOnOwner();
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    ui::Panel *pan = makePanel(400, 340);

    const char *const lines[6] = {
        "Utilizzare la presente funzione se si vuole", "far partire la numerazione automatica dei",
        "documenti da un numero superiore a 1.",       "Attenzione: per sfruttare la numerazione",
        "automatica bisogna premere il pulsante",      "Nuovo prima di compilare il documento."};
    for (int i = 0; i < 6; ++i) {
        // Lines are 20 pixels apart, with a 12-pixel gap before the fourth to set off the warning:
        // i=2 gives 52 and i=3 gives 84.
        const int y = 12 + i * 20 + (i >= 3 ? 12 : 0);
        // The number is zero-padded to two digits, giving lblRigo01 to lblRigo06.
        ui::makeLabel(QStringLiteral("lblRigo%1").arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(lines[i]), pan,
                      16, y);
    }

    grpNumerazione = new QGroupBox(QStringLiteral(" Inizia numerazione da: "), pan);
    grpNumerazione->setObjectName(QStringLiteral("grpNumerazione"));
    grpNumerazione->setFont(ui::font(QStringLiteral("Verdana"), 12, true));
    grpNumerazione->setGeometry(16, 152, 368, 70);
    txtInizio = new QLineEdit(grpNumerazione);
    txtInizio->setObjectName(QStringLiteral("txtInizio"));
    txtInizio->setFont(ui::font(QStringLiteral("Verdana"), 14, true));
    txtInizio->setAlignment(Qt::AlignCenter);
    txtInizio->setGeometry(124, 28, 120, 28);
    txtInizio->setText(QStringLiteral("1"));
    ui::setKeyFilter(txtInizio, ui::KeyFilter::Digits);
    // Digits only, at most five, so a start number from 0 to 99999 with no sign.
    ui::setTypingLimit(txtInizio, 5);
    auto *eff = new ui::FocusRect(QStringLiteral("effInizio"), txtInizio);
    // The focus rectangle extends 4 pixels beyond the field on every side.
    eff->setGeometry(txtInizio->geometry().adjusted(-4, -4, 4, 4));
    ui::attachHighlight(txtInizio, eff);
    txtInizio->installEventFilter(this);

    chkTipo = new QCheckBox(QStringLiteral("Indica l'anno solare dopo il numero progressivo del documento"), pan);
    chkTipo->setObjectName(QStringLiteral("chkTipo"));
    chkTipo->setFont(ui::font(QStringLiteral("Verdana"), 11));
    chkTipo->setGeometry(16, 234, 380, 40);
    chkTipo->setStyleSheet(QStringLiteral("QCheckBox { spacing: 8px; }"));

    btnAnnulla = ui::makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), pan, 16, 290, 150, 34);
    btnApplica =
        ui::makeButton(QStringLiteral("btnApplica"), QStringLiteral("Applica e chiudi"), pan, 234, 290, 150, 34);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmNumerazione::btnAnnullaClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmNumerazione::btnApplicaClick);
    QPushButton *apply = btnApplica;
    // Moving the focus with setFocus gives a focus-out with a reason other than window or popup,
    // so the number is normalized before Applica is pressed.
    ui::onReturn(txtInizio, [apply] { apply->setFocus(); });

    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    ui::enableButtonKeys(this);
}

void TfrmNumerazione::FormShow()
{
    quotes::NumberingSettings settings;
    // When the read fails, the fields keep whatever they held before.
    if (ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] { settings = quotes::readNumbering(); })) {
        txtInizio->setText(settings.Inizio);
        chkTipo->setChecked(quotes::yearFollows(settings));
    }
    // A blank or all-space start falls back to "1".
    if (records::trimText(txtInizio->text()).isEmpty())
        txtInizio->setText(QStringLiteral("1"));
    txtInizio->setFocus();
}

bool TfrmNumerazione::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the field, not the window: a context menu or another window
    // taking the focus leaves the text as typed.
    if (watched == txtInizio && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtInizioExit();
    }
    // Always forwarded to the base class; the field still handles its own focus-out.
    return ui::Dialog::eventFilter(watched, event);
}

void TfrmNumerazione::txtInizioExit()
{
    const QString normal = quotes::normalizeStartNumber(txtInizio->text());
    if (normal != txtInizio->text())
        txtInizio->setText(normal);
}

void TfrmNumerazione::btnApplicaClick()
{
    // Written first; the dialog closes only once the settings are on disk.
    if (!ui::archiveAction(this, ui::FailurePolicy::ArchiveError,
                           [&] { quotes::writeNumbering(txtInizio->text(), chkTipo->isChecked()); }))
        return;
    accept();
}

// Closes without writing; the stored settings stay as they were.
void TfrmNumerazione::btnAnnullaClick() { reject(); }
