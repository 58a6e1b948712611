/*
 * Builds one modal check window from a CheckShape and runs its check: the shape gives the texts,
 * the edit's name and typing rules, and the function that judges the edit's text. Each open
 * function makes a new window, puts the trimmed field text in its edit, shows it modally and
 * destroys it on return. Pressing Controlla passes the edit's text to that function and acts on
 * the Verdict's outcome; nothing is written back to the field.
 */
#include "checks/CheckWindows.h"

#include "records/Text.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace checks {

CheckWindow::CheckWindow(const CheckShape &shape, QWidget *owner)
    : ui::Dialog(shape.name, shape.caption, 560, 300, owner), m_verdict(shape.verdict)
{
    ui::setFormatSettings();
    setGradient(Qt::white, QColor(0xBF, 0xD8, 0xEF));
    ui::Panel *pan = makePanel(540, 280);

    imgIntestazione = new ui::Picture(QStringLiteral("imgIntestazione"), pan, 12, 10, 516, 60,
                                      pictures::heading(shape.heading, pictures::info(52, 52), 516, 60));
    lblTitolo =
        ui::makeLabel(QStringLiteral("lblTitolo"), shape.instruction, pan, 12, 86, QStringLiteral("Verdana"), 10, true);
    lblTitolo->setGeometry(12, 86, 516, 40);
    lblTitolo->setWordWrap(true);

    m_edit = new QLineEdit(pan);
    m_edit->setObjectName(shape.editName);
    m_edit->setGeometry(12, 136, 516, 44);
    // A monospaced face keeps every character of the code the same width.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(20); // sized like every other font of the program
    fixed.setBold(true);
    m_edit->setFont(fixed);
    ui::setTypingLimit(m_edit, shape.maxLength);
    if (shape.digitsOnly)
        ui::setKeyFilter(m_edit, ui::KeyFilter::Digits);
    // When both flags hold, as for the credit card, the Code filter is applied after the Digits
    // one.
    if (shape.tidyOnKeyUp)
        ui::setKeyFilter(m_edit, ui::KeyFilter::Code);

    btnControlla = ui::makeButton(QStringLiteral("btnControlla"), QStringLiteral("Controlla"), pan, 248, 214, 136, 40);
    btnChiudi = ui::makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), pan, 392, 214, 136, 40);
    for (QPushButton *b : {btnControlla, btnChiudi})
        b->setCursor(Qt::PointingHandCursor);
    connect(btnControlla, &QPushButton::clicked, this, &CheckWindow::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &CheckWindow::btnChiudiClick);

    // Return in the edit goes to "Controlla"; a second Return presses it.
    QPushButton *check = btnControlla;
    ui::onReturn(m_edit, [check] { check->setFocus(Qt::TabFocusReason); });
    ui::enableButtonKeys(this);
}

// Runs when the window is shown, after openCheck has already filled the edit, so typing starts in
// the edit.
void CheckWindow::FormShow() { m_edit->setFocus(); }

void CheckWindow::btnControllaClick()
{
    const Verdict verdict = m_verdict(m_edit->text());
    // Form keeps the window open and puts focus back in the edit; Valid and Wrong show their
    // message and then close the window.
    switch (verdict.outcome) {
    case Outcome::Form:
        // The user corrects the value and checks again.
        ui::warning(verdict.message, this);
        m_edit->setFocus();
        return;
    case Outcome::Valid:
        ui::information(verdict.message, this);
        break;
    case Outcome::Wrong:
        ui::warning(verdict.message, this);
        break;
    }
    close();
}

void CheckWindow::btnChiudiClick() { close(); }

namespace {

template <class Window>
void openCheck(QWidget *owner, const QString &fieldText)
{
    // The unique_ptr destroys the window when showModal returns, so each call starts from a fresh
    // window with no state left from earlier checks.
    auto window = std::make_unique<Window>(owner);
    window->edit()->setText(records::trimText(fieldText));
    ui::showModal(window.get());
}

} // namespace

void openPartitaIva(QWidget *owner, const QString &fieldText) { openCheck<TfrmPartitaIva>(owner, fieldText); }
void openCarta(QWidget *owner, const QString &fieldText) { openCheck<TfrmCarta>(owner, fieldText); }
void openIban(QWidget *owner, const QString &fieldText) { openCheck<TfrmIban>(owner, fieldText); }

void openCodFisc(QWidget *owner, const QString &fieldText)
{
    // Trimmed first so blanks around the code do not stop it counting as all digits; for example
    // "12345678901" goes to the VAT check and "AB12" to the tax-code check.
    const QString code = records::trimText(fieldText);
    if (!code.isEmpty() && IsStrANumber(code))
        openCheck<TfrmPartitaIva>(owner, code);
    else
        openCheck<TfrmCodFisc>(owner, code);
}

} // namespace checks

// The values follow CheckShape's field order: VAT numbers allow 11 typed characters, digits only,
// with no tidying. txtPartitaIva is the base's edit, which already exists because the base is
// built first.
TfrmPartitaIva::TfrmPartitaIva(QWidget *owner)
    : CheckWindow({QStringLiteral("frmPartitaIva"), QStringLiteral(" Controllo partita IVA"),
                   QStringLiteral("Controllo partita IVA"),
                   QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."),
                   QStringLiteral("txtPartitaIva"), 11, true, false, &checks::pivaVerdict},
                  owner),
      txtPartitaIva(edit())
{}

// Tax codes allow 16 characters and any keys, and are trimmed and upper-cased on each key release.
TfrmCodFisc::TfrmCodFisc(QWidget *owner)
    : CheckWindow({QStringLiteral("frmCodFisc"), QStringLiteral(" Controllo codice fiscale"),
                   QStringLiteral("Controllo codice fiscale"),
                   QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
                   QStringLiteral("txtCodFisc"), 16, false, true, &checks::cfVerdict},
                  owner),
      txtCodFisc(edit())
{}

// Card numbers allow 30 characters, with both key filters on.
TfrmCarta::TfrmCarta(QWidget *owner)
    : CheckWindow({QStringLiteral("frmCarta"), QStringLiteral(" Controllo carta di credito"),
                   QStringLiteral("Controllo carta di credito"),
                   QStringLiteral("Immettere il numero di carta di credito e premere il pulsante di controllo."),
                   QStringLiteral("txtNumero"), 30, true, true, &checks::cartaVerdict},
                  owner),
      txtNumero(edit())
{}

// An IBAN allows 27 characters and any keys, and is tidied on each key release.
TfrmIban::TfrmIban(QWidget *owner)
    : CheckWindow({QStringLiteral("frmIban"), QStringLiteral(" Controllo IBAN"), QStringLiteral("Controllo IBAN"),
                   QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo."), QStringLiteral("txtIban"),
                   27, false, true, &checks::ibanVerdict},
                  owner),
      txtIban(edit())
{}
