#include "staff/TfrmIstruttori.h"

#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "staff/Money.h"
#include "staff/SaveCheck.h"
#include "staff/TfrmDaRinnovare.h"
#include "staff/TfrmExpIstruttori.h"
#include "staff/TfrmStampaIstruttore.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "ui/Fields.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

using ui::FieldKind;
using ui::FieldRule;

namespace {

constexpr int kAmountDecimals = 4;

ui::CardField field(const char *control, const char *label, int maxLength, FieldRule rule, int x, int y, int width,
                    Qt::Alignment align = Qt::AlignLeft, FieldKind kind = FieldKind::Edit)
{
    // The record field is the control's name without "txt".
    return {control, label, maxLength, rule, control + 3, x, y, width, kind, false, false, align};
}

// The rows of the two card sections, one field line below the other.
constexpr int row(int n, int separators) { return 91 + 46 * (n - 1) + 12 * separators; }

QList<ui::CardField> staffFields()
{
    const FieldRule plain = FieldRule::Plain;
    const Qt::Alignment centre = Qt::AlignHCenter;
    const int right = 698; // the narrow right-hand section
    return {
        // Left section: personal data, contacts and qualifications, bank, card, equipment, payment, notes.
        field("txtCognome", "Cognome:", 50, plain, 16, row(1, 0), 200),
        field("txtNome", "Nome:", 50, plain, 226, row(1, 0), 200),
        field("txtCodFisc", "Codice fiscale:", 16, FieldRule::Upper, 436, row(1, 0), 150),
        field("txtSesso", "Sesso:", 1, FieldRule::Upper, 16, row(2, 0), 44, centre),
        field("txtDataNasc", "Data di nascita:", 10, plain, 70, row(2, 0), 110, centre),
        field("txtComuneNasc", "Comune di nascita:", 50, plain, 190, row(2, 0), 170),
        field("txtProvNasc", "Prov.", 2, FieldRule::Upper, 370, row(2, 0), 60, Qt::AlignLeft, FieldKind::Province),
        field("txtIva", "Partita IVA:", 11, FieldRule::Digits, 440, row(2, 0), 146),
        field("txtIndirizzo", "Via e numero civico:", 50, plain, 16, row(3, 0), 260),
        field("txtCap", "CAP:", 5, plain, 286, row(3, 0), 70),
        field("txtComuneRes", "Comune di residenza:", 50, plain, 366, row(3, 0), 236),
        field("txtProvRes", "Prov.", 2, FieldRule::Upper, 612, row(3, 0), 60, Qt::AlignLeft, FieldKind::Province),
        field("txtStato", "Stato civile:", 50, plain, 16, row(4, 0), 180),
        field("txtFamiliari", "Giorni e orari disponibilità:", 250, plain, 206, row(4, 0), 466),
        field("txtRecapito", "Recapito preferenziale:", 50, plain, 16, row(5, 1), 240),
        field("txtTelCasa", "Tel. casa:", 50, plain, 266, row(5, 1), 200),
        field("txtTelCel", "Tel. cellulare:", 50, plain, 476, row(5, 1), 196),
        field("txtTelUff", "Tel. ufficio:", 50, plain, 16, row(6, 1), 160),
        field("txtFax", "Fax:", 50, plain, 186, row(6, 1), 150),
        field("txtEmail", "E-mail:", 50, FieldRule::Trim, 346, row(6, 1), 226),
        field("txtQualifiche", "Qualifica principale:", 250, plain, 16, row(7, 1), 400),
        field("txtProfessione", "Altri titoli:", 50, plain, 426, row(7, 1), 246),
        field("txtIban", "IBAN:", 27, FieldRule::Upper, 16, row(8, 2), 330),
        field("txtIntestatario", "Intestatario C/C:", 50, plain, 442, row(8, 2), 230),
        field("txtBanca", "Banca:", 50, plain, 16, row(9, 2), 240),
        field("txtCarta", "Carta di credito n.", 50, FieldRule::Digits, 266, row(9, 2), 216),
        field("txtScadeCarta", "Scadenza:", 10, plain, 578, row(9, 2), 94, centre),
        field("txtProdotti", "Equipaggiamento assegnato:", 250, plain, 16, row(10, 2), 656),
        field("txtPagamento", "Modalità di pagamento:", 120, plain, 16, row(11, 2), 320),
        field("txtNote", "Note:", 250, plain, 346, row(11, 2), 326),
        // Right section: identity document, duty, contract.
        field("txtTipoDoc", "Tipo di documento:", 50, plain, right, row(1, 0), 280),
        field("txtNumDoc", "Numero:", 50, plain, right, row(2, 0), 280),
        field("txtEnteRil", "Ente di rilascio:", 50, plain, right, row(3, 0), 280),
        field("txtDataRil", "Data di rilascio:", 10, plain, right, row(4, 0), 130, centre),
        field("txtDataSca", "Data di scadenza:", 10, plain, right + 150, row(4, 0), 130, centre),
        field("txtCodice", "Mansione:", 30, plain, right, row(5, 1), 280),
        field("txtCategoria", "Categoria:", 50, plain, right, row(6, 1), 280),
        field("txtZona", "Livello:", 50, plain, right, row(7, 1), 280),
        field("txtAcquisto", "Tipo contratto:", 50, plain, right, row(8, 2), 280),
        field("txtDecorrenza", "Data assunzione:", 10, plain, right, row(9, 2), 130, centre),
        field("txtScadenza", "Prossima scadenza:", 10, plain, right + 150, row(9, 2), 130, centre),
        field("txtPreavviso", "Giorni di preavviso:", 3, FieldRule::Digits, right, row(10, 2), 130, centre),
        field("txtTotale", "Compenso totale: €", 15, FieldRule::DigitsComma, right + 150, row(10, 2), 130,
              Qt::AlignRight),
        field("txtFrazionamento", "Frazionamento:", 50, plain, right, row(11, 2), 130),
        // The instalment takes 15 characters from the keyboard in a field of 50.
        field("txtRata", "Importo rata: €", 15, FieldRule::DigitsComma, right + 150, row(11, 2), 130, Qt::AlignRight),
    };
}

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
constexpr int kBarTop = 12, kBarHeight = 40, kGroupPad = 6, kButtonGap = 4, kGroupGap = 3;

// Where each group of the bar stands (its white rectangle).
QList<QRect> barGroups()
{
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

void addBar(ui::CardShape &s)
{
    const QList<QRect> groups = barGroups();
    for (int g = 0; g < kBar.size(); ++g) {
        int x = groups[g].x() + kGroupPad;
        const int y = kBarTop + kGroupPad;
        const int h = kBarHeight - 2 * kGroupPad;
        for (const BarButton &b : kBar[g]) {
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
    s.keyword = QStringLiteral("istruttori");
    s.archiveFile = staff::kStaffArchiveName;
    s.record = staff::staffCodec();
    s.fields = staffFields();
    addBar(s);
    // The check buttons and the e-mail button beside their fields.
    const int h = 28;
    s.buttons << ui::CardButton{"btnCodFisc", "Controlla", "Controlla il codice fiscale.", 592, row(1, 0) - 3, 80, h}
              << ui::CardButton{"btnIva", "Controlla", "Controlla il numero di partita IVA.", 592, row(2, 0) - 3, 80, h}
              << ui::CardButton{"btnEmail", "Invia e-mail", "Invia una e-mail all'indirizzo indicato.",
                                578,        row(6, 1) - 3,  94,
                                h}
              << ui::CardButton{"btnIban", "Controlla", "Controlla l'IBAN.", 352, row(8, 2) - 3, 80, h}
              << ui::CardButton{
                     "btnCarta", "Controlla", "Controlla il numero di carta di credito.", 488, row(9, 2) - 3, 80, h};
    // The two card sections and their separators; the pointer over them empties the status line.
    s.sections = {
        {"shpSezione01", 6, 64, 676, 572},
        {"shpSezione02", 688, 64, 300, 572},
        {"shpSepara01", 16, row(5, 1) - 30, 656, 2},
        {"shpSepara02", 16, row(8, 2) - 30, 656, 2},
        {"shpSepara03", 698, row(5, 1) - 30, 280, 2},
        {"shpSepara04", 698, row(8, 2) - 30, 280, 2},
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
        auto *rect = new ui::Rect(QStringLiteral("shpGruppo%1").arg(g + 1, 2, 10, QLatin1Char('0')), pan, groups[g].x(),
                                  groups[g].y(), groups[g].width(), groups[g].height());
        rect->lower();
        ui::setBackground(rect);
    }

    for (const char *amount : {"txtTotale", "txtRata"})
        edit(QString::fromLatin1(amount))->installEventFilter(this);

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

staff::StaffCard TfrmIstruttori::card()
{
    ensureBuilt();
    staff::StaffCard c;
    for (int i = 0; i < staff::kStaffEditCount; ++i)
        c.value(i) = text(staff::staffControlName(i));
    for (int k = 0; k < 3; ++k) {
        c.value(staff::kStaffEditCount + k) = lblFile[k]->text();
        c.value(staff::kStaffEditCount + 3 + k) = lblDesc[k]->text();
    }
    return c;
}

// ---------------------------------------------------------------------------
// The contract: presets, checks before saving, amounts

void TfrmIstruttori::cardCleared()
{
    // A new card can be saved as soon as it has a surname and a name.
    const QString today = ui::today().toString(QStringLiteral("dd/MM/yyyy"));
    setText(QStringLiteral("txtDecorrenza"), today);
    setText(QStringLiteral("txtScadenza"), today);
    setText(QStringLiteral("txtPreavviso"), QStringLiteral("0"));
    setText(QStringLiteral("txtTotale"), QStringLiteral("0,00"));
    setText(QStringLiteral("txtRata"), QStringLiteral("0,00"));
}

bool TfrmIstruttori::readyToSave()
{
    m_checkedDates.reset();
    const staff::SaveCheck check = staff::checkForSaving(card());
    if (!check.passed()) {
        ui::world().message(check.kind, check.message, this);
        if (!check.focus.isEmpty())
            control(check.focus)->setFocus();
        return false;
    }
    m_checkedDates = std::make_pair(check.decorrenza, check.scadenza);
    return true;
}

void TfrmIstruttori::storeExtra(QStringList &values)
{
    // The renewal list reads the dates that were checked, "5/3" with its year.
    if (!m_checkedDates)
        return;
    const ui::RecordCodec &codec = shape().record;
    values[codec.index(u"Decorrenza")] = m_checkedDates->first;
    values[codec.index(u"Scadenza")] = m_checkedDates->second;
    m_checkedDates.reset();
}

bool TfrmIstruttori::eventFilter(QObject *watched, QEvent *event)
{
    // An amount is normalised when the user leaves its field for another
    // control, not when a message box or a dialog merely takes the window's
    // focus: a save made from the field stores, and then shows, what was typed.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (auto *field = qobject_cast<QLineEdit *>(watched))
                field->setText(NormalizeAmount(field->text(), kAmountDecimals));
        }
    }
    return ui::CardWorkspace::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The windows the card opens

void TfrmIstruttori::cmdTrovaClick()
{
    TfrmTrovaIstruttori search(this);
    search.lblMemory->setText(QStringLiteral("istruttori"));
    ui::showModal(&search);
}

void TfrmIstruttori::cmdScadutiClick()
{
    TfrmDaRinnovare list(this);
    ui::showModal(&list);
}

void TfrmIstruttori::cmdEsportaClick()
{
    TfrmExpIstruttori grid(this);
    ui::showModal(&grid);
}

void TfrmIstruttori::cmdAnteprimaClick()
{
    TfrmAnteprimaIstruttore dialog(card(), this);
    ui::showModal(&dialog);
}

void TfrmIstruttori::cmdStampaClick()
{
    TfrmStampaIstruttore dialog(card(), this);
    ui::showModal(&dialog);
}

void TfrmIstruttori::cmdFileClick() { TfrmAllegaCartella::open(this, shape().keyword); }

void TfrmIstruttori::btnEmailClick() { sendMail(QStringLiteral("txtEmail")); }

void TfrmIstruttori::btnCodFiscClick() { checks::openCodFisc(this, text(QStringLiteral("txtCodFisc"))); }

void TfrmIstruttori::btnIvaClick() { checks::openPartitaIva(this, text(QStringLiteral("txtIva"))); }

void TfrmIstruttori::btnCartaClick() { checks::openCarta(this, text(QStringLiteral("txtCarta"))); }

void TfrmIstruttori::btnIbanClick() { checks::openIban(this, text(QStringLiteral("txtIban"))); }
