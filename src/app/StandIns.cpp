/*
 * Builds three simple cards (clients, staff, agreed menus) on a shared form that blanks itself
 * when shown and returns to the main menu when closed, plus the year chooser that opens the quote
 * editor. Each card has a first field, fields with a check button, and three attachments held in
 * six hidden labels that the attachments dialog reads and fills. The chooser remembers in a hidden
 * label which way it is leaving. FormShow sets it to "avvio", the Open button sets it to
 * "preventivi" and closes, and FormClose reads it to pick the next window.
 */
#include "app/StandIns.h"

#include "app/Globals.h"
#include "ui/Pictures.h"
#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "records/IniFile.h"
#include "records/Text.h"
#include "ui/Fields.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The label's name replaces the field name's first three characters with "lbl", so "txtCognome"
// gets "lblCognome". The label sits 4 px lower than the 26 px high edit to line up with its text.
QLineEdit *field(const QString &name, const QString &caption, QWidget *parent, int y)
{
    ui::makeLabel(QStringLiteral("lbl") + name.mid(3), caption, parent, 24, y + 4);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(240, y, 500, 26);
    return edit;
}

// A field with its check button beside it; the button opens the check with the field's text.
QLineEdit *checkedField(const QString &name, const QString &caption, const QString &button, QWidget *parent, int y,
                        void (*open)(QWidget *, const QString &))
{
    QLineEdit *edit = field(name, caption, parent, y);
    // The button sits beside the edit at x 750, 2 px higher because it is 30 px high against the
    // edit's 26.
    QPushButton *b = ui::makeButton(button, QStringLiteral("Controlla"), parent, 750, y - 2, 110, 30);
    // Reads the text at click time and gives the check the card's top-level window as its parent.
    QObject::connect(b, &QPushButton::clicked, parent, [edit, open] { open(edit->window(), edit->text()); });
    return edit;
}

// The card's three attachments in six hidden labels, and the picture that opens the attachments dialog.
void attachmentFields(QWidget *window, QWidget *parent, const QString &keyword)
{
    // The attachments dialog finds the card it writes into by this keyword.
    ui::registerReceiver(keyword, window);
    // These names must match the ones slotLabel builds for FormShow, attachments() and
    // receiveAttachments().
    for (const char *name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
        ui::makeHiddenLabel(QString::fromLatin1(name), parent);
    auto *cmdFile = new ui::Picture(QStringLiteral("cmdFile"), parent, 760, 38, 110, 30,
                                   pictures::textStrip(QStringLiteral("Allega file"), 110, 30));
    cmdFile->setClickable(true);
    // The click opens the attachments dialog with the same keyword under which the card was
    // registered.
    QObject::connect(cmdFile, &ui::Picture::clicked, window,
                     [window, keyword] { TfrmAllegaCartella::open(window, keyword); });
}
} // namespace

CardStandIn::CardStandIn(const QString &name, const QString &caption, const QString &firstField,
                         const QString &firstLabel, QWidget *parent)
    : ui::Form(name, caption, 1016, 713, parent)
{
    ui::setFormatSettings();
    setWorkspace();
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    ui::Panel *pan = makePanel(995, 692);
    // The first field sits at y 40. Subclasses place their later fields below it, in steps of 36
    // px.
    m_first = field(firstField, firstLabel, pan, 40);
}

// The check fields and, on the menu card, the heading lines are cleared too.
void CardStandIn::FormShow()
{
    // A new, empty card: nothing is read.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    for (const char *name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"}) {
        // The base constructor makes no attachment labels, so a missing label is skipped.
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->clear();
    }
    m_first->setFocus();
}

void CardStandIn::FormClose() { app::returnToMainMenu(this); }

namespace {
// With slot 0 to 2 this gives "01" to "03", for example "lblFile" with slot 1 gives "lblFile02".
QString slotLabel(const char *prefix, int slot) { return QString::fromLatin1(prefix) + QStringLiteral("0%1").arg(slot + 1); }
} // namespace

// Empty file and description texts stand for unused slots. A label that is missing leaves its slot
// at its default value.
ui::Attachments CardStandIn::attachments() const
{
    ui::Attachments values;
    for (int i = 0; i < 3; ++i) {
        if (const auto *file = findChild<QLabel *>(slotLabel("lblFile", i)))
            values[i].file = file->text();
        if (const auto *desc = findChild<QLabel *>(slotLabel("lblDesc", i)))
            values[i].description = desc->text();
    }
    return values;
}

// Slots are written one to one, so all three values replace whatever the card showed.
void CardStandIn::receiveAttachments(const ui::Attachments &values)
{
    for (int i = 0; i < 3; ++i) {
        if (auto *file = findChild<QLabel *>(slotLabel("lblFile", i)))
            file->setText(values[i].file);
        if (auto *desc = findChild<QLabel *>(slotLabel("lblDesc", i)))
            desc->setText(values[i].description);
    }
}

// The four checked fields are spaced 36 px apart, from y 220 to 328.
TfrmFornitori::TfrmFornitori(QWidget *parent)
    : CardStandIn(QStringLiteral("frmFornitori"), QStringLiteral(" Velmora 2.0 - Clienti Abituali"),
                  QStringLiteral("txtDitta"), QStringLiteral("Cognome e nome Cliente:"), parent)
{
    QWidget *pan = panel();
    checkedField(QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("btnCodFisc"), pan,
                 220, &checks::openCodFisc);
    checkedField(QStringLiteral("txtCarta"), QStringLiteral("Carta di credito:"), QStringLiteral("btnCarta"), pan, 256,
                 &checks::openCarta);
    checkedField(QStringLiteral("txtPartitaIva"), QStringLiteral("Partita IVA:"), QStringLiteral("btnPartitaIva"),
                 pan, 292, &checks::openPartitaIva);
    checkedField(QStringLiteral("txtIban"), QStringLiteral("IBAN:"), QStringLiteral("btnIban"), pan, 328,
                 &checks::openIban);
    attachmentFields(this, pan, QStringLiteral("fornitori"));
}

// Holds the same checks as the client card, in a different order, with the VAT field named
// "txtIva".
TfrmIstruttori::TfrmIstruttori(QWidget *parent)
    : CardStandIn(QStringLiteral("frmIstruttori"), QStringLiteral(" Velmora 2.0 - Personale Interno"),
                  QStringLiteral("txtCognome"), QStringLiteral("Cognome:"), parent)
{
    QWidget *pan = panel();
    checkedField(QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("btnCodFisc"), pan,
                 220, &checks::openCodFisc);
    checkedField(QStringLiteral("txtIva"), QStringLiteral("Partita IVA:"), QStringLiteral("btnIva"), pan, 256,
                 &checks::openPartitaIva);
    checkedField(QStringLiteral("txtCarta"), QStringLiteral("Carta di credito:"), QStringLiteral("btnCarta"), pan, 292,
                 &checks::openCarta);
    checkedField(QStringLiteral("txtIban"), QStringLiteral("IBAN:"), QStringLiteral("btnIban"), pan, 328,
                 &checks::openIban);
    attachmentFields(this, pan, QStringLiteral("istruttori"));
}

// The heading lines are kept as members because FormClose stores them.
TfrmPrescrizioni::TfrmPrescrizioni(QWidget *parent)
    : CardStandIn(QStringLiteral("frmPrescrizioni"), QStringLiteral(" Velmora 2.0 - Menu Concordati"),
                  QStringLiteral("txtRistorante"), QStringLiteral("Denominazione Ristorante:"), parent)
{
    txtRistorante = firstField();
    QWidget *pan = panel();
    txtIntRigo02 = field(QStringLiteral("txtIntRigo02"), QStringLiteral("Intestazione (rigo 2):"), pan, 76);
    txtIntRigo03 = field(QStringLiteral("txtIntRigo03"), QStringLiteral("Intestazione (rigo 3):"), pan, 112);
    txtIntRigo04 = field(QStringLiteral("txtIntRigo04"), QStringLiteral("Intestazione (rigo 4):"), pan, 148);
    checkedField(QStringLiteral("txtPartitaIva"), QStringLiteral("Partita IVA:"), QStringLiteral("btnPartitaIva"),
                 pan, 220, &checks::openPartitaIva);
    checkedField(QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("btnCodFisc"), pan,
                 256, &checks::openCodFisc);
    attachmentFields(this, pan, QStringLiteral("preventivi"));
}

// `leave` is declared before `ini`, so it is destroyed after it. The return to the main menu
// therefore runs last, and it also runs when a write throws.
void TfrmPrescrizioni::FormClose()
{
    // The restaurant heading is kept for the next quote. A failure to write it
    // reaches the error report; the editor still returns to the main menu.
    struct Return {
        QWidget *w;
        ~Return() { app::returnToMainMenu(w); }
    } leave{this};
    records::TIniFile ini(ui::programFolder() + QStringLiteral("Velmora.ini"));
    const QString section = QStringLiteral("Intestazione Ristorante");
    ini.WriteString(section, QStringLiteral("Denominazione"), records::trimText(txtRistorante->text()));
    ini.WriteString(section, QStringLiteral("Rigo 2"), records::trimText(txtIntRigo02->text()));
    ini.WriteString(section, QStringLiteral("Rigo 3"), records::trimText(txtIntRigo03->text()));
    ini.WriteString(section, QStringLiteral("Rigo 4"), records::trimText(txtIntRigo04->text()));
    // close() is where the settings file is rewritten.
    ini.close();
}

TfrmMenuPreventivi::TfrmMenuPreventivi(QWidget *parent)
    : ui::Form(QStringLiteral("frmMenuPreventivi"), QStringLiteral(" Velmora 2.0 - Menu Concordati"), 450, 400, parent)
{
    ui::setFormatSettings();
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    ui::Panel *pan = makePanel(430, 380);
    ui::makeLabel(QStringLiteral("lblAnno"), QStringLiteral("Anno solare:"), pan, 40, 154);
    txtAnnoPreventivi = new QLineEdit(pan);
    txtAnnoPreventivi->setObjectName(QStringLiteral("txtAnnoPreventivi"));
    txtAnnoPreventivi->setGeometry(180, 150, 80, 28);
    // The year accepts only digits, and at most four of them.
    ui::setKeyFilter(txtAnnoPreventivi, ui::KeyFilter::Digits);
    ui::setTypingLimit(txtAnnoPreventivi, 4);
    QPushButton *open = ui::makeButton(QStringLiteral("btnApriPreventivi"), QStringLiteral("Apri"), pan, 280, 148, 100, 32);
    connect(open, &QPushButton::clicked, this, &TfrmMenuPreventivi::btnApriPreventiviClick);
    // Return only moves the focus to Open, so a second Return is needed to press it.
    ui::onReturn(txtAnnoPreventivi, [open] { open->setFocus(); });
    imgEsci = new ui::Picture(QStringLiteral("imgEsci"), pan, 390, 340, 17, 18, pictures::cross(17, 18));
    imgEsci->setClickable(true);
    // Closing by the cross leaves lblMemory at "avvio", so FormClose goes back to the main menu.
    connect(imgEsci, &ui::Picture::clicked, this, &QWidget::close);
    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    ui::enableButtonKeys(this);
}

void TfrmMenuPreventivi::FormShow()
{
    // The year starts as the current one.
    txtAnnoPreventivi->setText(ui::today().toString(QStringLiteral("yyyy")));
    // Reset on every show, so a leftover "preventivi" from the last visit cannot send a plain
    // close to the editor.
    lblMemory->setText(QStringLiteral("avvio"));
    txtAnnoPreventivi->setFocus();
}

void TfrmMenuPreventivi::btnApriPreventiviClick()
{
    // FormClose chooses by this text, so it is set before the window closes.
    lblMemory->setText(QStringLiteral("preventivi"));
    close();
}

void TfrmMenuPreventivi::FormClose()
{
    // Any other text, "avvio" included, returns to the main menu.
    if (records::trimText(lblMemory->text()) == QLatin1String("preventivi"))
        app::switchWindow(this, frmPrescrizioni);
    else
        app::returnToMainMenu(this);
}
