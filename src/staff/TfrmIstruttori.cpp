#include "staff/TfrmIstruttori.h"

#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "core/Money.h"
#include "staff/SaveCheck.h"
#include "staff/TfrmDaRinnovare.h"
#include "staff/TfrmExpIstruttori.h"
#include "staff/TfrmStampaIstruttore.h"
#include "staff/TfrmTrovaIstruttori.h"
#include "ui/Fields.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Receivers.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>

using ui::FieldKind;
using ui::FieldRule;

namespace {

constexpr int kAmountDecimals = 4;

using F = records::FieldOf<staff::kStaffLayout>;

// The rows of the two card sections, one field line below the other.
constexpr int row(int n, int separators) { return 91 + 46 * (n - 1) + 12 * separators; }

QList<ui::CardField> staffFields()
{
    const Qt::Alignment centre = Qt::AlignHCenter;
    const int right = 698; // the narrow right-hand section
    return {
        // Left section: personal data, contacts and qualifications, bank, card, equipment, payment, notes.
        {.control = "txtCognome",
         .label = "Cognome:",
         .field = F("Cognome").index,
         .x = 16,
         .y = row(1, 0),
         .width = 200},
        {.control = "txtNome", .label = "Nome:", .field = F("Nome").index, .x = 226, .y = row(1, 0), .width = 200},
        {.control = "txtCodFisc",
         .label = "Codice fiscale:",
         .field = F("CodFisc").index,
         .rule = FieldRule::Upper,
         .x = 436,
         .y = row(1, 0),
         .width = 150},
        {.control = "txtSesso",
         .label = "Sesso:",
         .field = F("Sesso").index,
         .rule = FieldRule::Upper,
         .x = 16,
         .y = row(2, 0),
         .width = 44,
         .align = centre},
        {.control = "txtDataNasc",
         .label = "Data di nascita:",
         .field = F("DataNasc").index,
         .x = 70,
         .y = row(2, 0),
         .width = 110,
         .align = centre},
        {.control = "txtComuneNasc",
         .label = "Comune di nascita:",
         .field = F("ComuneNasc").index,
         .x = 190,
         .y = row(2, 0),
         .width = 170},
        {.control = "txtProvNasc",
         .label = "Prov.",
         .field = F("ProvNasc").index,
         .rule = FieldRule::Upper,
         .x = 370,
         .y = row(2, 0),
         .width = 60,
         .kind = FieldKind::Province},
        {.control = "txtIva",
         .label = "Partita IVA:",
         .field = F("Iva").index,
         .rule = FieldRule::Digits,
         .x = 440,
         .y = row(2, 0),
         .width = 146},
        {.control = "txtIndirizzo",
         .label = "Via e numero civico:",
         .field = F("Indirizzo").index,
         .x = 16,
         .y = row(3, 0),
         .width = 260},
        {.control = "txtCap", .label = "CAP:", .field = F("Cap").index, .x = 286, .y = row(3, 0), .width = 70},
        {.control = "txtComuneRes",
         .label = "Comune di residenza:",
         .field = F("ComuneRes").index,
         .x = 366,
         .y = row(3, 0),
         .width = 236},
        {.control = "txtProvRes",
         .label = "Prov.",
         .field = F("ProvRes").index,
         .rule = FieldRule::Upper,
         .x = 612,
         .y = row(3, 0),
         .width = 60,
         .kind = FieldKind::Province},
        {.control = "txtStato",
         .label = "Stato civile:",
         .field = F("Stato").index,
         .x = 16,
         .y = row(4, 0),
         .width = 180},
        {.control = "txtFamiliari",
         .label = "Giorni e orari disponibilità:",
         .field = F("Familiari").index,
         .x = 206,
         .y = row(4, 0),
         .width = 466},
        {.control = "txtRecapito",
         .label = "Recapito preferenziale:",
         .field = F("Recapito").index,
         .x = 16,
         .y = row(5, 1),
         .width = 240},
        {.control = "txtTelCasa",
         .label = "Tel. casa:",
         .field = F("TelCasa").index,
         .x = 266,
         .y = row(5, 1),
         .width = 200},
        {.control = "txtTelCel",
         .label = "Tel. cellulare:",
         .field = F("TelCel").index,
         .x = 476,
         .y = row(5, 1),
         .width = 196},
        {.control = "txtTelUff",
         .label = "Tel. ufficio:",
         .field = F("TelUff").index,
         .x = 16,
         .y = row(6, 1),
         .width = 160},
        {.control = "txtFax", .label = "Fax:", .field = F("Fax").index, .x = 186, .y = row(6, 1), .width = 150},
        {.control = "txtEmail",
         .label = "E-mail:",
         .field = F("Email").index,
         .rule = FieldRule::Trim,
         .x = 346,
         .y = row(6, 1),
         .width = 226},
        {.control = "txtQualifiche",
         .label = "Qualifica principale:",
         .field = F("Qualifiche").index,
         .x = 16,
         .y = row(7, 1),
         .width = 400},
        {.control = "txtProfessione",
         .label = "Altri titoli:",
         .field = F("Professione").index,
         .x = 426,
         .y = row(7, 1),
         .width = 246},
        {.control = "txtIban",
         .label = "IBAN:",
         .field = F("Iban").index,
         .rule = FieldRule::Upper,
         .x = 16,
         .y = row(8, 2),
         .width = 330},
        {.control = "txtIntestatario",
         .label = "Intestatario C/C:",
         .field = F("Intestatario").index,
         .x = 442,
         .y = row(8, 2),
         .width = 230},
        {.control = "txtBanca", .label = "Banca:", .field = F("Banca").index, .x = 16, .y = row(9, 2), .width = 240},
        {.control = "txtCarta",
         .label = "Carta di credito n.",
         .field = F("Carta").index,
         .rule = FieldRule::Digits,
         .x = 266,
         .y = row(9, 2),
         .width = 216},
        {.control = "txtScadeCarta",
         .label = "Scadenza:",
         .field = F("ScadeCarta").index,
         .x = 578,
         .y = row(9, 2),
         .width = 94,
         .align = centre},
        {.control = "txtProdotti",
         .label = "Equipaggiamento assegnato:",
         .field = F("Prodotti").index,
         .x = 16,
         .y = row(10, 2),
         .width = 656},
        {.control = "txtPagamento",
         .label = "Modalità di pagamento:",
         .field = F("Pagamento").index,
         .x = 16,
         .y = row(11, 2),
         .width = 320},
        {.control = "txtNote", .label = "Note:", .field = F("Note").index, .x = 346, .y = row(11, 2), .width = 326},
        // Right section: identity document, duty, contract.
        {.control = "txtTipoDoc",
         .label = "Tipo di documento:",
         .field = F("TipoDoc").index,
         .x = right,
         .y = row(1, 0),
         .width = 280},
        {.control = "txtNumDoc",
         .label = "Numero:",
         .field = F("NumDoc").index,
         .x = right,
         .y = row(2, 0),
         .width = 280},
        {.control = "txtEnteRil",
         .label = "Ente di rilascio:",
         .field = F("EnteRil").index,
         .x = right,
         .y = row(3, 0),
         .width = 280},
        {.control = "txtDataRil",
         .label = "Data di rilascio:",
         .field = F("DataRil").index,
         .x = right,
         .y = row(4, 0),
         .width = 130,
         .align = centre},
        {.control = "txtDataSca",
         .label = "Data di scadenza:",
         .field = F("DataSca").index,
         .x = right + 150,
         .y = row(4, 0),
         .width = 130,
         .align = centre},
        {.control = "txtCodice",
         .label = "Mansione:",
         .field = F("Codice").index,
         .x = right,
         .y = row(5, 1),
         .width = 280},
        {.control = "txtCategoria",
         .label = "Categoria:",
         .field = F("Categoria").index,
         .x = right,
         .y = row(6, 1),
         .width = 280},
        {.control = "txtZona", .label = "Livello:", .field = F("Zona").index, .x = right, .y = row(7, 1), .width = 280},
        {.control = "txtAcquisto",
         .label = "Tipo contratto:",
         .field = F("Acquisto").index,
         .x = right,
         .y = row(8, 2),
         .width = 280},
        {.control = "txtDecorrenza",
         .label = "Data assunzione:",
         .field = F("Decorrenza").index,
         .x = right,
         .y = row(9, 2),
         .width = 130,
         .align = centre},
        {.control = "txtScadenza",
         .label = "Prossima scadenza:",
         .field = F("Scadenza").index,
         .x = right + 150,
         .y = row(9, 2),
         .width = 130,
         .align = centre},
        {.control = "txtPreavviso",
         .label = "Giorni di preavviso:",
         .field = F("Preavviso").index,
         .rule = FieldRule::Digits,
         .x = right,
         .y = row(10, 2),
         .width = 130,
         .align = centre},
        {.control = "txtTotale",
         .label = "Compenso totale: €",
         .field = F("Totale").index,
         .rule = FieldRule::DigitsComma,
         .x = right + 150,
         .y = row(10, 2),
         .width = 130,
         .align = Qt::AlignRight},
        {.control = "txtFrazionamento",
         .label = "Frazionamento:",
         .field = F("Frazionamento").index,
         .x = right,
         .y = row(11, 2),
         .width = 130},
        // The instalment takes 15 characters from the keyboard in a field of 50.
        {.control = "txtRata",
         .label = "Importo rata: €",
         .field = F("Rata").index,
         .rule = FieldRule::DigitsComma,
         .x = right + 150,
         .y = row(11, 2),
         .width = 130,
         .typingLimit = 15,
         .align = Qt::AlignRight},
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
    s.keyword = ui::kIstruttori;
    s.archiveFile = staff::kStaffArchiveName;
    s.record = staff::kStaffLayout;
    s.attachments = F("File01").index;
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
    return staff::StaffCard::of(cardValues());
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
    TfrmTrovaIstruttori search(this);
    search.lblMemory->setText(ui::kIstruttori);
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
