#include "app/TfrmPassword.h"

#include "app/Crypt.h"
#include "core/FieldRules.h"
#include "records/Error.h"
#include "records/IniFile.h"
#include "records/Text.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

const QString kStore = QStringLiteral("unins000.dll");
const QString kSection = QStringLiteral("Accesso");
const QString kKey = QStringLiteral("Valore");

QLineEdit *passwordField(const QString &name, QWidget *parent, int x, int y, int w)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setFont(ui::font(QStringLiteral("Verdana"), 14, true));
    field->setGeometry(x, y, w, 30);
    // A pasted tab or line break is a blank, as at every field: the login
    // must be able to type what the change stored.
    ui::setPlainField(field);
    return field;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent, int x, int y, int w, int h)
{
    QPushButton *b = ui::makeButton(name, text, parent, x, y, w, h);
    b->setFont(ui::font(QStringLiteral("Verdana"), 12));
    return b;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent, int x, int y, int size = 12,
              const QColor &colour = Qt::black)
{
    QLabel *l = ui::makeLabel(name, text, parent, x, y, QStringLiteral("Verdana"), size);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The title block shared by both windows: logo, title and two lines.
void titleBlock(QWidget *pan, int titleWidth, int titleHeight, const QString &line1, const QString &line2)
{
    new ui::Rect(QStringLiteral("shpTitolo"), pan, 8, 8, 402, 128);
    new ui::Picture(QStringLiteral("imgLogo"), pan, 20, 16, 60, 63, pictures::logo(60, 63));
    new ui::Picture(QStringLiteral("imgTitolo"), pan, 92, 32, titleWidth, titleHeight,
                    pictures::title(QStringLiteral("Velmora 2.0"), titleWidth, titleHeight));
    label(QStringLiteral("lblRigo01"), line1, pan, 20, 88);
    label(QStringLiteral("lblRigo02"), line2, pan, 20, 108);
}

} // namespace

QString storedPasswordForm(const QString &entry)
{
    QString text = records::trimText(entry);
    for (QChar &c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

TfrmPassword::TfrmPassword(QWidget *parent)
    : ui::Form(QStringLiteral("frmPassword"), QStringLiteral(" Velmora 2.0"), 434, 419, parent)
{
    ui::Panel *pan = makePanel(418, 403);
    setGradient(QColor(0xBE, 0x9C, 0x9C), Qt::white);
    titleBlock(pan, 261, 28, QStringLiteral("E' possibile proteggere l'accesso al programma"),
               QStringLiteral("con una password di propria scelta."));
    new ui::Rect(QStringLiteral("shpAvviso"), pan, 8, 144, 402, 56);
    const QColor crimson(0xDC, 0x14, 0x3C);
    label(QStringLiteral("lblRigo03"), QStringLiteral("Per il primo accesso dopo ogni installazione del software,"),
          pan, 14, 152, 12, crimson);
    label(QStringLiteral("lblRigo04"), QStringLiteral("usare la password \"ponderavolisco\" (senza le virgolette)."),
          pan, 14, 174, 12, crimson);
    label(QStringLiteral("lblRigo05"), QStringLiteral("Immettere la password e premere OK."), pan, 14, 216, 12);

    new ui::Rect(QStringLiteral("shpPadlock"), pan, 8, 248, 56, 56);
    new ui::Picture(QStringLiteral("imgPadlock"), pan, 12, 252, 48, 48, pictures::padlock(48, 48));
    txtPassword = passwordField(QStringLiteral("txtPassword"), pan, 76, 261, 240);
    effPassword = new ui::FocusRect(QStringLiteral("effPassword"), txtPassword);
    cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), pan, 328, 258, 82, 36);
    cmdOK->setEnabled(false);
    cmdEsci = button(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), pan, 8, 340, 160, 41);
    btnCambiaPassword =
        button(QStringLiteral("btnCambiaPassword"), QStringLiteral("Cambia Password"), pan, 250, 340, 160, 41);
    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    ui::attachHighlight(txtPassword, effPassword);
    ui::enableButtonKeys(this);
    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    ui::onReturn(txtPassword, [this] {
        if (!records::trimText(txtPassword->text()).isEmpty())
            cmdOKClick();
    });
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
    setFixedBorder();
}

void TfrmPassword::txtPasswordChange() { cmdOK->setEnabled(!records::trimText(txtPassword->text()).isEmpty()); }

void TfrmPassword::FormShow() { txtPassword->setFocus(); }

namespace {
// The stored password is held in the hidden label only for the comparison:
// nothing of it stays in the window, whichever way the handler ends.
struct Forget {
    QLabel *label;
    ~Forget() { label->clear(); }
};
// The password the store holds, descrambled. A value that is no scrambled
// text is a damaged store, as a file that cannot be read is.
QString storedPassword(const records::TIniFile &store)
{
    try {
        return TCrypt::Desencripta(store.ReadString(kSection, kKey));
    } catch (const std::invalid_argument &) {
        throw records::FileError(
            QStringLiteral("The password store \"%1\" holds no scrambled password.").arg(store.path()));
    }
}

// The stored password as an entry is compared with. A store written before
// the fields took no control character may hold a pasted tab or ESC: it is
// taken as the fields take a paste now (a tab a blank, the rest dropped), so
// the password typed then is the one the login takes.
QString comparedForm(const QString &stored) { return records::trimText(core::withoutControls(stored, false)); }

} // namespace

void TfrmPassword::cmdOKClick()
{
    const Forget forget{lblMemory};
    bool matches = false;
    const bool read =
        ui::archiveAction(this,
                          QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                                         "lettura della password. Si consiglia di reinstallare il software."),
                          [&] {
                              // Read afresh at every attempt, so a change counts at once; the login
                              // never rewrites the store.
                              records::TIniFile store(ui::programFolder() + kStore);
                              const QString stored = storedPassword(store);
                              lblMemory->setText(stored);
                              matches = comparedForm(stored) == storedPasswordForm(txtPassword->text());
                          });
    if (!read)
        return;
    if (matches) {
        if (m_mainMenu)
            ui::switchWindow(this, m_mainMenu);
        return;
    }
    ui::warning(QStringLiteral("Attenzione: password errata."), this);
    txtPassword->clear();
    txtPassword->setFocus();
}

void TfrmPassword::cmdEsciClick() { close(); }

void TfrmPassword::FormClose() { ui::world().endProgram(); }

void TfrmPassword::btnCambiaPasswordClick()
{
    if (m_passwordChange)
        ui::switchWindow(this, m_passwordChange);
}

void TfrmPassword::showEmpty()
{
    txtPassword->clear();
    lblMemory->clear();
    show();
    // The window that sent it back here is still closing, and no window
    // manager need hand the focus on: the login takes it, so that the
    // password typed at once reaches its field.
    raise();
    activateWindow();
    txtPassword->setFocus();
}

TfrmCambiaPassword::TfrmCambiaPassword(TfrmPassword *login, QWidget *parent)
    : ui::Form(QStringLiteral("frmCambiaPassword"), QStringLiteral(" Modifica Password"), 434, 371, parent),
      m_login(login)
{
    setGradient(QColor(0xBE, 0x9C, 0x9C), Qt::white);
    setFixedBorder();
}

void TfrmCambiaPassword::build()
{
    ui::Panel *pan = makePanel(418, 355);
    titleBlock(pan, 216, 26, QStringLiteral("Per cambiare la password, compilare i campi"),
               QStringLiteral("sottostanti e premere il pulsante OK."));

    auto row = [&](const char *labelName, const QString &caption, const char *fieldName, const char *effName, int y,
                   QLineEdit *&field, ui::FocusRect *&eff) {
        label(QString::fromLatin1(labelName), caption, pan, 14, y + 6);
        field = passwordField(QString::fromLatin1(fieldName), pan, 160, y, 160);
        eff = new ui::FocusRect(QString::fromLatin1(effName), field);
        ui::attachHighlight(field, eff);
        connect(field, &QLineEdit::textChanged, this, &TfrmCambiaPassword::fieldsChange);
    };
    row("lblRigo05", QStringLiteral("Vecchia PW:"), "txtPasswordOld", "effPasswordOld", 152, txtPasswordOld,
        effPasswordOld);
    row("lblRigo06", QStringLiteral("Nuova PW:"), "txtPasswordNew", "effPasswordNew", 196, txtPasswordNew,
        effPasswordNew);
    row("lblRigo07", QStringLiteral("Conferma nuova PW:"), "txtConferma", "effConferma", 240, txtConferma, effConferma);
    new ui::Rect(QStringLiteral("shpChiave"), pan, 334, 160, 76, 100);
    new ui::Picture(QStringLiteral("imgChiave"), pan, 340, 186, 64, 48, pictures::key(64, 48));

    cmdEsci = button(QStringLiteral("cmdEsci"), QStringLiteral("Chiudi"), pan, 8, 296, 160, 41);
    cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), pan, 250, 296, 160, 41);
    cmdOK->setEnabled(false);
    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);

    // Return moves round the three fields and never confirms.
    ui::setReturnChain({txtPasswordOld, txtPasswordNew, txtConferma}, true);
    ui::enableButtonKeys(this);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

void TfrmCambiaPassword::fieldsChange()
{
    cmdOK->setEnabled(!records::trimText(txtPasswordOld->text()).isEmpty()
                      && !records::trimText(txtPasswordNew->text()).isEmpty()
                      && !records::trimText(txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::FormShow()
{
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory->clear();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::cmdOKClick()
{
    const QString failure = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                           "della password. Si consiglia di reinstallare il software.");
    const Forget forget{lblMemory};
    bool changed = false;
    const bool done = ui::archiveAction(this, failure, [&] {
        records::TIniFile store(ui::programFolder() + kStore);
        const QString stored = storedPassword(store);
        lblMemory->setText(stored);
        if (comparedForm(stored) != storedPasswordForm(txtPasswordOld->text())) {
            ui::plain(QStringLiteral("Attenzione: vecchia password errata."), this);
            txtPasswordOld->clear();
            txtPasswordOld->setFocus();
            return;
        }
        if (records::trimText(txtPasswordNew->text()) != records::trimText(txtConferma->text())) {
            ui::plain(QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                                     "necessario reinserire entrambi i valori."),
                      this);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus();
            return;
        }
        const QString password = storedPasswordForm(txtPasswordNew->text());
        // The scrambler keeps the low 8 bits of 255 characters at most: anything
        // else would be stored in a form no entry could match again.
        const bool storable = password.size() <= 255 && std::all_of(password.begin(), password.end(), [](QChar c) {
                                  return c.unicode() <= 0xFF;
                              });
        if (!storable) {
            ui::plain(QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi o è troppo lunga."),
                      this);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus();
            return;
        }
        const QString scrambled = TCrypt::Encripta(password);
        lblMemory->setText(scrambled);
        store.WriteString(kSection, kKey, records::trimText(scrambled));
        store.close();
        changed = true;
    });
    // Another workstation changing the store meanwhile is told as such: nothing
    // was written, and nothing calls for reinstalling.
    if (!done || !changed)
        return;
    ui::plain(QStringLiteral("Modifica della password completata con successo."), this);
    close();
}

void TfrmCambiaPassword::cmdEsciClick() { close(); }

void TfrmCambiaPassword::FormClose()
{
    if (m_login)
        m_login->showEmpty();
}
