/*
 * Defines the customer card window on top of ui::CardWorkspace. customerShape lays out its record,
 * fields, buttons, sections, status areas and help. The class adds the call-back tick, a check
 * before saving and the windows and outputs its buttons open. cardCleared, loadExtra and
 * storeExtra keep the tick in step with the Ricontatta value, which is kCallBack or kNoCallBack.
 * Preview, print and PDF all build the report from the values on screen through printedCard.
 */
#include "customers/TfrmFornitori.h"

#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "core/CustomerCard.h"
#include "customers/CustomerCardFields.h"
#include "customers/CustomerPrintout.h"
#include "customers/TfrmExpFornitori.h"
#include "customers/TfrmRicontattaFor.h"
#include "customers/TfrmTrovaFornitori.h"
#include "records/Text.h"
#include "report/Output.h"
#include "ui/Fields.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <memory>

// Shown by readyToSave when txtDitta is empty after trimming.
const QString TfrmFornitori::kNameRequired =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Cliente.");
// Asked only after the PDF is saved; "\r\n\r\n" leaves a blank line between the two sentences.
const QString TfrmFornitori::kPdfDone =
    QStringLiteral("L'esportazione della scheda in PDF è terminata con successo.\r\n\r\nSi vuole aprire il file?");

namespace {

using F = records::FieldOf<customers::kCustomerCard>;

ui::CardShape customerShape()
{
    ui::CardShape s;
    s.name = QStringLiteral("frmFornitori");
    s.caption = QStringLiteral(" Velmora 2.0 - Clienti Abituali");
    s.archiveFile = customers::kCustomerArchive;
    s.record = customers::kCustomerCard;
    s.attachments = F("File01").index;
    s.fields = customers::kCustomerCardFields.list();
    // Command buttons are 176 by 40 at x 810, 49 apart from y 8: row(11) is 547, so Esci ends at
    // 587, inside shpPulsanti (y 2 to 598).
    const int col = 810, w = 176, h = 40;
    auto row = [](int i) { return 8 + i * 49; };
    // Each button has its object name, caption, hint, x, y, width and height. On the status row,
    // cmdIndietro ends at 738 and cmdAvanti starts at 860, leaving room for positionArea (x 744,
    // width 110).
    s.buttons = {
        {"cmdNuovo", "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda.", col, row(0), w, h},
        {"cmdDuplica", "Duplica",
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.", col, row(1), w,
         h},
        {"cmdFile", "Allega file", "Allega file alla scheda corrente.", col, row(2), w, h},
        {"cmdSalva", "Salva", "Salva la scheda corrente in archivio.", col, row(3), w, h},
        {"cmdTrova", "Trova", "Trova una scheda in archivio.", col, row(4), w, h},
        {"cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa.", col, row(5), w, h},
        {"cmdStampa", "Stampa", "Stampa la scheda corrente.", col, row(6), w, h},
        {"cmdPDF", "Salva in PDF", "Esporta la scheda in formato PDF.", col, row(7), w, h},
        {"cmdRicontatta", "Da ricontattare", "Visualizza l'elenco dei Clienti da ricontattare.", col, row(8), w, h},
        {"cmdEsporta", "Esporta in Excel", "Esporta le schede in archivio in un file di Microsoft Excel.", col, row(9),
         w, h},
        {"cmdGuida", "Guida", "Visualizza la pagina della guida sensibile al contesto.", col, row(10), w, h},
        {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", col, row(11), w, h},
        {"cmdPrimo", "|<", "Visualizza la prima scheda in archivio.", 612, 638, 60, 36},
        {"cmdIndietro", "<", "Visualizza la scheda precedente in archivio.", 678, 638, 60, 36},
        {"cmdAvanti", ">", "Visualizza la scheda successiva in archivio.", 860, 638, 60, 36},
        {"cmdUltimo", ">|", "Visualizza l'ultima scheda in archivio.", 926, 638, 60, 36},
        {"btnEmail", "Invia e-mail", "Invia una e-mail all'indirizzo indicato.", 550, 229, 150, 28},
        {"btnCodFisc", "Controlla", "Controlla il codice fiscale.", 226, 293, 96, 28},
        {"btnCarta", "Controlla", "Controlla il numero di carta di credito.", 588, 293, 96, 28},
        {"btnPartitaIva", "Controlla", "Controlla il numero di partita IVA.", 166, 339, 96, 28},
        {"btnIban", "Controlla", "Controlla l'IBAN.", 608, 339, 96, 28},
    };
    // Five stacked sections, each 790 wide and starting 8 below the end of the one before: 4 + 152
    // = 156, so the next starts at 164.
    s.sections = {
        {"shpSezione01", 8, 4, 790, 152},   {"shpSezione02", 8, 164, 790, 102}, {"shpSezione03", 8, 274, 790, 102},
        {"shpSezione04", 8, 384, 790, 102}, {"shpSezione05", 8, 494, 790, 102}, {"shpPulsanti", 804, 2, 188, 596},
    };
    s.status = QStringLiteral("Pronto per archiviare una nuova scheda...");
    s.statusArea = QRect(8, 638, 596, 36);
    s.positionArea = QRect(744, 640, 110, 32);
    s.helpTitle = QStringLiteral("Applicazione Clienti Abituali.");
    s.help = help::fornitori();
    return s;
}

} // namespace

TfrmFornitori::TfrmFornitori(QWidget *parent) : ui::CardWorkspace(customerShape(), parent) {}

void TfrmFornitori::buildExtra(ui::Panel *pan)
{
    // The tick is made by hand on the panel, apart from the card's text fields. Only the three
    // hooks below tie it to the record.
    chkRicontatta = new QCheckBox(QStringLiteral("Da ricontattare"), pan);
    chkRicontatta->setObjectName(QStringLiteral("chkRicontatta"));
    chkRicontatta->setFont(ui::font(QStringLiteral("Verdana"), 12, true));
    // It sits inside shpSezione05 (y 494 to 596, x 8 to 798), at its lower right.
    chkRicontatta->setGeometry(640, 560, 150, 26);
    ui::setHint(chkRicontatta, QStringLiteral("Annota che il Cliente è da ricontattare per questioni in sospeso."));

    // Handlers by object name; Nuovo, Duplica, Salva, Guida, Esci and the navigation buttons get
    // none here.
    onClick(QStringLiteral("cmdTrova"), [this] { cmdTrovaClick(); });
    onClick(QStringLiteral("cmdRicontatta"), [this] { cmdRicontattaClick(); });
    onClick(QStringLiteral("cmdEsporta"), [this] { cmdEsportaClick(); });
    onClick(QStringLiteral("cmdFile"), [this] { cmdFileClick(); });
    onClick(QStringLiteral("cmdAnteprima"), [this] { cmdAnteprimaClick(); });
    onClick(QStringLiteral("cmdStampa"), [this] { cmdStampaClick(); });
    onClick(QStringLiteral("cmdPDF"), [this] { cmdPDFClick(); });
    onClick(QStringLiteral("btnEmail"), [this] { btnEmailClick(); });
    onClick(QStringLiteral("btnCodFisc"), [this] { btnCodFiscClick(); });
    onClick(QStringLiteral("btnPartitaIva"), [this] { btnPartitaIvaClick(); });
    onClick(QStringLiteral("btnCarta"), [this] { btnCartaClick(); });
    onClick(QStringLiteral("btnIban"), [this] { btnIbanClick(); });
}

// ---------------------------------------------------------------------------
// The call-back tick, the register's own part of the card

void TfrmFornitori::cardCleared() { chkRicontatta->setChecked(false); }

// value() gives "" when the list is too short, which also leaves the box unticked.
void TfrmFornitori::loadExtra(const QStringList &values)
{
    // Only "Sì" ticks the box; any other stored value shows it unticked, never
    // the previous card's tick.
    chkRicontatta->setChecked(values.value(qsizetype(F("Ricontatta").index)) == customers::kCallBack);
}

void TfrmFornitori::storeExtra(QStringList &values)
{
    // The list must already hold the Ricontatta index, because [] does not grow it. One of the two
    // values is always written, whatever the card held before.
    values[qsizetype(F("Ricontatta").index)] =
        chkRicontatta->isChecked() ? customers::kCallBack : customers::kNoCallBack;
}

bool TfrmFornitori::readyToSave()
{
    // A name of blanks only counts as missing.
    if (!records::trimText(text(QStringLiteral("txtDitta"))).isEmpty())
        return true;
    ui::warning(kNameRequired, this);
    // After the warning, focus goes to the name so it can be typed at once.
    control(QStringLiteral("txtDitta"))->setFocus();
    return false;
}

// ---------------------------------------------------------------------------
// The windows the card opens

void TfrmFornitori::cmdTrovaClick()
{
    // The search and the call-back list get this card window itself. They run modally as locals
    // and are destroyed when the handler returns.
    TfrmTrovaFornitori search(*this, this);
    ui::showModal(&search);
}

void TfrmFornitori::cmdRicontattaClick()
{
    TfrmRicontattaFor list(*this, this);
    ui::showModal(&list);
}

void TfrmFornitori::cmdEsportaClick()
{
    // The export grid needs only its owner, because it reads the archive file itself.
    TfrmExpFornitori grid(this);
    ui::showModal(&grid);
}

void TfrmFornitori::cmdFileClick() { TfrmAllegaCartella::open(*this, this); }

void TfrmFornitori::btnEmailClick() { sendMail(QStringLiteral("txtEmail")); }

// Each check opens with the current text of its field, saved or not.
void TfrmFornitori::btnCodFiscClick() { checks::openCodFisc(this, text(QStringLiteral("txtCodFisc"))); }

void TfrmFornitori::btnPartitaIvaClick() { checks::openPartitaIva(this, text(QStringLiteral("txtPartitaIva"))); }

void TfrmFornitori::btnCartaClick() { checks::openCarta(this, text(QStringLiteral("txtCarta"))); }

void TfrmFornitori::btnIbanClick() { checks::openIban(this, text(QStringLiteral("txtIban"))); }

// ---------------------------------------------------------------------------
// The card's printout: what the screen shows, saved or not

customers::CustomerCard TfrmFornitori::printedCard() { return customers::CustomerCard::of(cardValues()); }

// Preview, print and PDF each build a fresh report from the values on screen.
void TfrmFornitori::cmdAnteprimaClick() { report::preview(customers::cardReport(printedCard()), this); }

void TfrmFornitori::cmdStampaClick() { report::print(customers::cardReport(printedCard()), this); }

void TfrmFornitori::cmdPDFClick()
{
    // One fixed name: every card's PDF goes to Clienti.pdf in the program folder.
    const QString path = ui::programFolder() + QStringLiteral("Clienti.pdf");
    // A file that could not be written has been reported: no success question follows.
    if (!report::savePdf(customers::cardReport(printedCard()), path, this))
        return;
    // Declining leaves the file saved but unopened.
    if (!ui::ask(kPdfDone, this))
        return;
    ui::openSavedFile(path, QStringLiteral("PDF"), this);
}
