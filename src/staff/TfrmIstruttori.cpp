/*
 * Builds the staff register on top of the generic card workspace. staffShape() describes the whole
 * window, and the base constructor receives it: the picture-button bar laid out from kBar, the
 * check and e-mail buttons, the card sections and the status line. buildExtra() then adds the
 * bar's white group rectangles and binds each button, by object name, to its handler. During a
 * save, readyToSave() checks the card and keeps the two checked contract dates in m_checkedDates.
 * storeExtra() writes those dates into the stored values and clears them, but only if
 * readyToSave() set them first.
 */
#include "staff/TfrmIstruttori.h"

#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "core/Money.h"
#include "staff/SaveCheck.h"
#include "staff/StaffCardFields.h"
#include "staff/TfrmDaRinnovare.h"
#include "staff/TfrmExpIstruttori.h"
#include "staff/TfrmStampaIstruttore.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "ui/Fields.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Decimal places handed to NormalizeAmount when the user leaves either money field.
constexpr int kAmountDecimals = 4;

using F = records::FieldOf<staff::kStaffLayout>;

using staff::cardRow;

// One entry of the top bar: object name, caption, hover hint and width in pixels. Its position is
// not stored; addBar works it out from the entries before it.
struct BarButton {
    const char *name;
    const char *caption;
    const char *hint;
    int width;
};

// The bar of picture buttons across the top, in its six white groups; the
// record's number stands in the fourth group, between previous and next.
const QList<QList<BarButton>> kBar = {
    {{"cmdNuovo", "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda.", 56},
     {"cmdSalva", "Salva", "Salva la scheda corrente in archivio.", 56},
     {"cmdTrova", "Trova", "Trova una scheda in archivio.", 56}},
    {{"cmdFile", "Allega file", "Allega file alla scheda corrente.", 100}},
    {{"cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa della scheda corrente.", 86},
     {"cmdStampa", "Stampa", "Stampa la scheda corrente.", 66}},
    {{"cmdPrimo", "|<", "Visualizza la prima scheda in archivio.", 30},
     {"cmdIndietro", "<", "Visualizza la scheda precedente in archivio.", 30},
     {"lblPosizione", "", "", 56},
     {"cmdAvanti", ">", "Visualizza la scheda successiva in archivio.", 30},
     {"cmdUltimo", ">|", "Visualizza l'ultima scheda in archivio.", 30}},
    {{"cmdEsporta", "Excel", "Esporta le schede in archivio in un file di Microsoft Excel.", 58},
     {"cmdScaduti", "! Scadenze", "Visualizza il riepilogo dei contratti in scadenza o scaduti.", 92}},
    {{"cmdGuida", "Guida", "Visualizza la guida in linea.", 58},
     {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", 50}},
};
// Bar geometry in pixels: the bar's top and height, the padding inside each white group, the gap
// between neighbouring buttons and the gap between groups.
constexpr int kBarTop = 12, kBarHeight = 40, kGroupPad = 6, kButtonGap = 4, kGroupGap = 3;

// Where each group of the bar stands (its white rectangle).
QList<QRect> barGroups()
{
    // Each group is as wide as its buttons plus one gap between neighbours plus a pad on both
    // sides. Starting from 2*pad - gap and adding width + gap per button gives exactly that. For
    // example, the first group is 12 - 4 + (56 + 4) * 3 = 188 wide, so the second group starts at
    // 6 + 188 + 3 = 197.
    QList<QRect> groups;
    int x = 6;
    for (const QList<BarButton> &group : kBar) {
        int width = 2 * kGroupPad - kButtonGap;
        for (const BarButton &b : group)
            width += b.width + kButtonGap;
        groups << QRect(x, kBarTop, width, kBarHeight);
        x += width + kGroupGap;
    }
    return groups;
}

// Walks the same groups that barGroups computes, so each button lands inside its white rectangle.
// Each button starts one pad in from the group's left edge, stands at y = 12 + 6 = 18, and is 40 -
// 12 = 28 high.
void addBar(ui::CardShape &s)
{
    const QList<QRect> groups = barGroups();
    for (int g = 0; g < kBar.size(); ++g) {
        int x = groups[g].x() + kGroupPad;
        const int y = kBarTop + kGroupPad;
        const int h = kBarHeight - 2 * kGroupPad;
        for (const BarButton &b : kBar[g]) {
            // The record-number slot is not a button. It becomes the position area, inset 4 at top
            // and bottom (28 - 8 = 20 high), but still takes up its width in the run so the next
            // two buttons follow it.
            if (QLatin1String(b.name) == QLatin1String("lblPosizione"))
                s.positionArea = QRect(x, y + 4, b.width, h - 8);
            else
                s.buttons << ui::CardButton{b.name, b.caption, b.hint, x, y, b.width, h};
            x += b.width + kButtonGap;
        }
    }
}

ui::CardShape staffShape()
{
    ui::CardShape s;
    s.name = QStringLiteral("frmIstruttori");
    s.caption = QStringLiteral(" Velmora 2.0 - Personale Interno");
    s.archiveFile = staff::kStaffArchiveName;
    s.record = staff::kStaffLayout;
    // Index of the record field that holds the attachments, found by name in the staff layout.
    s.attachments = F("File01").index;
    s.fields = staff::kStaffCardFields.list();
    addBar(s);
    // The check buttons and the e-mail button beside their fields.
    const int h = 28;
    // Each button stands 3 pixels above the row that cardRow gives for its field, is 28 high, and
    // sits at a fixed x to the right of its field.
    s.buttons
        << ui::CardButton{"btnCodFisc", "Controlla", "Controlla il codice fiscale.", 592, cardRow(1, 0) - 3, 80, h}
        << ui::CardButton{"btnIva", "Controlla", "Controlla il numero di partita IVA.", 592, cardRow(2, 0) - 3, 80, h}
        << ui::CardButton{"btnEmail", "Invia e-mail",    "Invia una e-mail all'indirizzo indicato.",
                          578,        cardRow(6, 1) - 3, 94,
                          h}
        << ui::CardButton{"btnIban", "Controlla", "Controlla l'IBAN.", 352, cardRow(8, 2) - 3, 80, h}
        << ui::CardButton{
               "btnCarta", "Controlla", "Controlla il numero di carta di credito.", 488, cardRow(9, 2) - 3, 80, h};
    // The two card sections and their separators; the pointer over them empties the status line.
    s.sections = {
        {"shpSezione01", 6, 64, 676, 572},
        {"shpSezione02", 688, 64, 300, 572},
        {"shpSepara01", 16, cardRow(5, 1) - 30, 656, 2},
        {"shpSepara02", 16, cardRow(8, 2) - 30, 656, 2},
        {"shpSepara03", 698, cardRow(5, 1) - 30, 280, 2},
        {"shpSepara04", 698, cardRow(8, 2) - 30, 280, 2},
    };
    s.status = QStringLiteral("Pronto per salvare una nuova scheda...");
    s.statusArea = QRect(6, 644, 982, 40);
    s.positionIsBackground = false; // the record's number leaves the status line as it is
    s.helpTitle = QStringLiteral("Applicazione Personale Interno.");
    s.help = help::istruttori();
    return s;
}

} // namespace

TfrmIstruttori::TfrmIstruttori(QWidget *parent) : ui::CardWorkspace(staffShape(), parent) {}

void TfrmIstruttori::buildExtra(ui::Panel *pan)
{
    // The white groups of the button bar, behind the buttons.
    const QList<QRect> groups = barGroups();
    for (int g = 0; g < groups.size(); ++g) {
        // Object names run shpGruppo01 to shpGruppo06, two digits zero-padded. lower() sends each
        // rectangle to the bottom of the panel's stacking, so the bar buttons stay visible over
        // it.
        auto *rect = new ui::Rect(QStringLiteral("shpGruppo%1").arg(g + 1, 2, 10, QLatin1Char('0')), pan, groups[g].x(),
                                  groups[g].y(), groups[g].width(), groups[g].height());
        rect->lower();
        ui::setBackground(rect);
    }

    // Each name here matches a button defined in kBar or staffShape. Nuovo, Salva, the four
    // navigation buttons, Guida and Esci get no handler in this method.
    onClick(QStringLiteral("cmdTrova"), [this] { cmdTrovaClick(); });
    onClick(QStringLiteral("cmdScaduti"), [this] { cmdScadutiClick(); });
    onClick(QStringLiteral("cmdEsporta"), [this] { cmdEsportaClick(); });
    onClick(QStringLiteral("cmdAnteprima"), [this] { cmdAnteprimaClick(); });
    onClick(QStringLiteral("cmdStampa"), [this] { cmdStampaClick(); });
    onClick(QStringLiteral("cmdFile"), [this] { cmdFileClick(); });
    onClick(QStringLiteral("btnEmail"), [this] { btnEmailClick(); });
    onClick(QStringLiteral("btnCodFisc"), [this] { btnCodFiscClick(); });
    onClick(QStringLiteral("btnIva"), [this] { btnIvaClick(); });
    onClick(QStringLiteral("btnCarta"), [this] { btnCartaClick(); });
    onClick(QStringLiteral("btnIban"), [this] { btnIbanClick(); });
}

// ensureBuilt() runs before the control values are read, so the card can be taken whether or not
// the widgets exist yet.
staff::StaffCard TfrmIstruttori::card()
{
    ensureBuilt();
    return staff::StaffCard::of(cardValues());
}

// ---------------------------------------------------------------------------
// The contract: presets, checks before saving, amounts

void TfrmIstruttori::cardCleared()
{
    // A new card can be saved as soon as it has a surname and a name.
    const QString today = ui::today().toString(QStringLiteral("dd/MM/yyyy"));
    // Both contract dates start as today in dd/MM/yyyy form, the notice period as 0, and both
    // amounts as 0,00 with a decimal comma.
    setText(QStringLiteral("txtDecorrenza"), today);
    setText(QStringLiteral("txtScadenza"), today);
    setText(QStringLiteral("txtPreavviso"), QStringLiteral("0"));
    setText(QStringLiteral("txtTotale"), QStringLiteral("0,00"));
    setText(QStringLiteral("txtRata"), QStringLiteral("0,00"));
}

bool TfrmIstruttori::readyToSave()
{
    // Dates left over from an earlier attempt are dropped first, so a failed check never lets
    // storeExtra write stale dates.
    m_checkedDates.reset();
    const staff::SaveCheck check = staff::checkForSaving(card());
    if (!check.passed()) {
        // On failure the check's kind and message are shown. Focus then goes to the offending
        // field, but only if the check names one and that field maps to a control.
        ui::world().message(check.kind, check.message, this);
        if (check.focus) {
            if (QWidget *field = control(controlOf(*check.focus)))
                field->setFocus();
        }
        return false;
    }
    // Kept for storeExtra, which replaces the typed dates with these checked ones.
    m_checkedDates = std::make_pair(check.decorrenza, check.scadenza);
    return true;
}

void TfrmIstruttori::storeExtra(QStringList &values)
{
    // The renewal list reads the dates that were checked, "5/3" with its year.
    if (!m_checkedDates)
        return;
    // Overwrites the two date slots, found by field name in the layout. The pair is then cleared,
    // so the next save starts without them.
    values[qsizetype(F("Decorrenza").index)] = m_checkedDates->first;
    values[qsizetype(F("Scadenza").index)] = m_checkedDates->second;
    m_checkedDates.reset();
}

void TfrmIstruttori::fieldLeft(const QString &control)
{
    // An amount is normalised when the user leaves its field for another
    // control: a save made from the field stores, and then shows, what was typed.
    if (control == QLatin1String("txtTotale") || control == QLatin1String("txtRata"))
        setText(control, NormalizeAmount(text(control), kAmountDecimals));
}

// ---------------------------------------------------------------------------
// The windows the card opens

void TfrmIstruttori::cmdTrovaClick()
{
    // The workspace itself is passed as the receiver, so a card chosen in the search loads
    // straight into this register.
    TfrmTrovaIstruttori search(*this, this);
    ui::showModal(&search);
}

void TfrmIstruttori::cmdScadutiClick()
{
    TfrmDaRinnovare list(*this, this);
    ui::showModal(&list);
}

void TfrmIstruttori::cmdEsportaClick()
{
    TfrmExpIstruttori grid(this);
    ui::showModal(&grid);
}

void TfrmIstruttori::cmdAnteprimaClick()
{
    // The dialog gets the card as it stands now. Later edits in the workspace do not reach the
    // preview.
    TfrmAnteprimaIstruttore dialog(card(), this);
    ui::showModal(&dialog);
}

void TfrmIstruttori::cmdStampaClick()
{
    TfrmStampaIstruttore dialog(card(), this);
    ui::showModal(&dialog);
}

void TfrmIstruttori::cmdFileClick() { TfrmAllegaCartella::open(*this, this); }

void TfrmIstruttori::btnEmailClick() { sendMail(QStringLiteral("txtEmail")); }

void TfrmIstruttori::btnCodFiscClick() { checks::openCodFisc(this, text(QStringLiteral("txtCodFisc"))); }

void TfrmIstruttori::btnIvaClick() { checks::openPartitaIva(this, text(QStringLiteral("txtIva"))); }

void TfrmIstruttori::btnCartaClick() { checks::openCarta(this, text(QStringLiteral("txtCarta"))); }

void TfrmIstruttori::btnIbanClick() { checks::openIban(this, text(QStringLiteral("txtIban"))); }
