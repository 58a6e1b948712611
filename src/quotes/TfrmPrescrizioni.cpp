#include "quotes/TfrmPrescrizioni.h"

#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "customers/TfrmTrovaFornitori.h"
#include "quotes/QuoteSave.h"
#include "quotes/QuoteSettings.h"
#include "quotes/TfrmExpPrescrizioni.h"
#include "quotes/TfrmLogo.h"
#include "quotes/TfrmNumerazione.h"
#include "quotes/TfrmStampaPresc.h"
#include "quotes/TfrmTrovaPrescrizioni.h"
#include "records/Text.h"
#include "staff/Money.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TfrmPrescrizioni *frmPrescrizioni = nullptr;

using ui::FieldKind;
using ui::FieldRule;

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight;
const QString kZero = QStringLiteral("0,00");

// The seven courses in row order: the picture naming the course, the course
// text and its unit price.
struct Course {
    const char *picture;
    const char *name;
    const char *text;
    const char *recordText;
    const char *price;
    const char *recordPrice;
};
constexpr Course kCourses[7] = {
    {"icoAperitivi", "Aperitivi", "txtAperitivi", "Aperitivi", "txtPrezzoApe", "PrezzoApe"},
    {"icoAntipasti", "Antipasti", "txtAntipasti", "Antipasti", "txtPrezzoAnt", "PrezzoAnt"},
    {"icoPrimi", "Primi piatti", "txtPrimi", "Primi", "txtPrezzoPri", "PrezzoPri"},
    {"icoSecondi", "Secondi piatti", "txtSecondi", "Secondi", "txtPrezzoSec", "PrezzoSec"},
    {"icoContorni", "Contorni", "txtContorni", "Contorni", "txtPrezzoCon", "PrezzoCon"},
    {"icoDessert", "Dessert", "txtDessert", "Dessert", "txtPrezzoDes", "PrezzoDes"},
    {"icoBevande", "Vini e bevande", "txtBevande", "Bevande", "txtPrezzoBev", "PrezzoBev"},
};
int courseTop(int row) { return 366 + row * 29; }

// The heading above the card: edit, label and place.
struct HeadingLine {
    const char *control;
    const char *label;
    int x, y;
};
constexpr HeadingLine kHeading[4] = {
    {"txtRistorante", "Denominazione Ristorante:", 120, 80},
    {"txtIntRigo02", "Intestazione (rigo 2):", 556, 80},
    {"txtIntRigo03", "Intestazione (rigo 3):", 120, 126},
    {"txtIntRigo04", "Intestazione (rigo 4):", 556, 126},
};

// What a new quote and a cleared card show in the amounts: the seven prices,
// the menu total, the quote total, the deposit and the balance.
const char *const kAmounts[11] = {"txtPrezzoApe", "txtPrezzoAnt", "txtPrezzoPri", "txtPrezzoSec",
                                  "txtPrezzoCon", "txtPrezzoDes", "txtPrezzoBev", "txtTotale",
                                  "txtEmittente", "txtAcconto",   "txtSaldo"};

ui::CardShape quoteShape()
{
    ui::CardShape s;
    s.name = QStringLiteral("frmPrescrizioni");
    s.caption = QStringLiteral(" Velmora 2.0 - Archivio preventivi");
    s.keyword = QStringLiteral("preventivi");
    s.record = ui::codecOf(quotes::kQuoteLayout);
    // The card after the heading, in the order of the Return chain, which ends on the calculate button.
    s.fields = {
        {"txtNumFatt", "Preventivo n.", 30, FieldRule::Plain, "NumFatt", 18, 188, 120, FieldKind::Edit, false, false,
         kCentre},
        {"txtData", "Data emissione:", 10, FieldRule::Plain, "Data", 150, 188, 100, FieldKind::Edit, false, false,
         kCentre},
        {"txtTipoEvento", "Tipo evento:", 50, FieldRule::Plain, "TipoEvento", 296, 188, 300},
        {"txtDataEvento", "Data evento:", 10, FieldRule::Plain, "DataEvento", 608, 188, 110, FieldKind::Edit, false,
         false, kCentre},
        {"txtOraInizio", "Ora inizio:", 5, FieldRule::Plain, "OraInizio", 730, 188, 80, FieldKind::Edit, false, false,
         kCentre},
        {"txtTotTavoli", "Tot. tavoli:", 3, FieldRule::Digits, "TotTavoli", 822, 188, 80, FieldKind::Edit, false, false,
         kCentre},
        {"txtCliente", "Cognome e nome Cliente:", 50, FieldRule::Plain, "Cliente", 18, 250, 280},
        {"txtPartitaIva", "Partita IVA:", 11, FieldRule::Digits, "PartitaIva", 344, 250, 130},
        {"txtCodFisc", "Codice fiscale:", 16, FieldRule::Upper, "CodFisc", 582, 250, 200},
        {"txtRecapito", "Recapito preferenziale:", 50, FieldRule::Plain, "Recapito", 18, 298, 170},
        {"txtIndirizzoRes", "Via / Piazza e numero civico:", 50, FieldRule::Plain, "IndirizzoRes", 198, 298, 250},
        {"txtComuneRes", "Città:", 50, FieldRule::Plain, "ComuneRes", 458, 298, 200},
        {"txtCapRes", "CAP:", 5, FieldRule::Plain, "CapRes", 668, 298, 60},
        {"txtProvRes", "Prov.", 2, FieldRule::Upper, "ProvRes", 738, 298, 64, FieldKind::Province, true},
        {"txtPagamento", "Modalità di pagamento:", 50, FieldRule::Plain, "Pagamento", 812, 298, 166},
    };
    for (int i = 0; i < 7; ++i) {
        const Course &c = kCourses[i];
        s.fields.append({c.text, "", 250, FieldRule::Plain, c.recordText, 156, courseTop(i), 680});
        s.fields.append({c.price, "", 10, FieldRule::DigitsComma, c.recordPrice, 846, courseTop(i), 130,
                         FieldKind::Edit, false, false, kRight});
    }
    s.fields += QList<ui::CardField>{
        {"txtTotale", "Totale menu:", 12, FieldRule::Plain, "TotaleMenu", 18, 604, 140, FieldKind::ReadOnly, false,
         false, kRight},
        {"txtTotPersone", "Tot. persone:", 3, FieldRule::Digits, "TotPersone", 186, 604, 70, FieldKind::Edit, false,
         false, kCentre},
        {"txtEmittente", "TOTALE PREVENTIVO:", 50, FieldRule::Plain, "TotalePreventivo", 284, 604, 190,
         FieldKind::ReadOnly, false, false, kRight},
        {"txtAcconto", "Acconto versato:", 10, FieldRule::DigitsComma, "Acconto", 496, 604, 140, FieldKind::Edit, false,
         false, kRight},
        {"txtSaldo", "Saldo rimanente:", 10, FieldRule::Plain, "Saldo", 652, 604, 140, FieldKind::ReadOnly, false,
         false, kRight},
    };

    // The row of buttons along the top, left to right, lblPosizione among the arrows.
    struct TopButton {
        const char *name, *caption, *hint;
        int width;
    };
    const TopButton top[] = {
        {"cmdNuovo", "Nuovo", "Predispone la schermata per l'emissione di un nuovo preventivo.", 66},
        {"cmdSalva", "Salva", "Salva il preventivo corrente in archivio.", 66},
        {"cmdTrova", "Trova", "Trova un preventivo in archivio.", 66},
        {"cmdFile", "Allega", "Allega file al preventivo corrente.", 74},
        {"cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa del preventivo corrente.", 100},
        {"cmdStampa", "Stampa", "Stampa il preventivo corrente.", 78},
        {"cmdPrimo", "|<", "Visualizza il primo preventivo in archivio.", 40},
        {"cmdIndietro", "<", "Visualizza il preventivo precedente in archivio.", 40},
        {nullptr, nullptr, nullptr, 60}, // lblPosizione
        {"cmdAvanti", ">", "Visualizza il preventivo successivo in archivio.", 40},
        {"cmdUltimo", ">|", "Visualizza l'ultimo preventivo in archivio.", 40},
        {"cmdEsporta", "Esporta", "Esporta i preventivi in archivio in un file di Microsoft Excel.", 86},
        {"cmdNumerazione", "N", "Imposta il numero iniziale per la numerazione dei preventivi.", 36},
        {"cmdGuida", "Guida", "Visualizza la pagina della guida sensibile al contesto.", 66},
        {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", 56},
    };
    int x = 9;
    for (const TopButton &b : top) {
        if (b.name)
            s.buttons.append({b.name, b.caption, b.hint, x, 10, b.width, 30});
        else
            s.positionArea = QRect(x, 10, b.width, 30);
        x += b.width + 4;
    }
    s.buttons += QList<ui::CardButton>{
        {"btnLogo", "Logo", "Carica il logo del Ristorante.", 20, 68, 86, 76},
        {"impData", "...", "Inserisci la data corrente.", 256, 185, 28, 28},
        {"impCliente", "...", "Importa i dati dall'archivio dei Clienti abituali.", 304, 247, 28, 28},
        {"btnPartitaIva", "Controlla", "Controlla il numero di partita IVA.", 480, 247, 90, 28},
        {"btnCodFisc", "Controlla", "Controlla il codice fiscale.", 788, 247, 90, 28},
        {"btnCalcola", "<<  CALCOLA", "Calcola l'importo totale del preventivo.", 806, 600, 170, 30},
    };
    s.sections = {
        {"shpSezione01", 8, 52, 979, 104},  {"shpSezione02", 8, 162, 979, 58}, {"shpSezione03", 8, 226, 979, 104},
        {"shpSezione04", 8, 336, 979, 236}, {"shpSezione05", 8, 578, 979, 68},
    };
    s.firstFocus = QStringLiteral("txtTipoEvento");
    s.returnEnd = QStringLiteral("btnCalcola");
    s.status = QStringLiteral("Pronto per archiviare un nuovo preventivo...");
    s.statusArea = QRect(8, 652, 979, 34);
    s.positionIsBackground = false; // a label: the pointer over it keeps the status line
    s.helpTitle = QStringLiteral("Applicazione Menu Concordati.");
    s.help = help::prescrizioni();
    return s;
}

QLabel *plainLabel(const QString &name, const QString &text, QWidget *parent, int x, int y, bool bold = false)
{
    return ui::makeLabel(name, text, parent, x, y, QStringLiteral("Verdana"), 12, bold);
}

} // namespace

TfrmPrescrizioni::TfrmPrescrizioni(QWidget *parent) : ui::CardWorkspace(quoteShape(), parent)
{
    lblFile = ui::makeHiddenLabel(QStringLiteral("lblFile"), this);
    for (int i = 0; i < 7; ++i)
        m_amountFields << QString::fromLatin1(kCourses[i].price);
    m_amountFields << QStringLiteral("txtAcconto");
}

QString TfrmPrescrizioni::archivePath() const { return records::trimText(lblFile->text()); }

// ---------------------------------------------------------------------------
// The parts of the card the shape does not make

void TfrmPrescrizioni::buildExtra(ui::Panel *pan)
{
    buildHeading(pan);
    buildMenuTitles(pan);

    onClick(QStringLiteral("btnCalcola"), [this] { btnCalcolaClick(); });
    onClick(QStringLiteral("cmdTrova"), [this] { cmdTrovaClick(); });
    onClick(QStringLiteral("impCliente"), [this] { impClienteClick(); });
    onClick(QStringLiteral("impData"), [this] { impDataClick(); });
    onClick(QStringLiteral("cmdFile"), [this] { cmdFileClick(); });
    onClick(QStringLiteral("btnLogo"), [this] { btnLogoClick(); });
    onClick(QStringLiteral("cmdNumerazione"), [this] { cmdNumerazioneClick(); });
    onClick(QStringLiteral("cmdAnteprima"), [this] { cmdAnteprimaClick(); });
    onClick(QStringLiteral("cmdStampa"), [this] { cmdStampaClick(); });
    onClick(QStringLiteral("cmdEsporta"), [this] { cmdEsportaClick(); });
    onClick(QStringLiteral("btnCodFisc"), [this] { btnCodFiscClick(); });
    onClick(QStringLiteral("btnPartitaIva"), [this] { btnPartitaIvaClick(); });
}

void TfrmPrescrizioni::build()
{
    CardWorkspace::build();
    // A key in a price or in the deposit clears the totals that depend on it,
    // Return included: this filter comes last, so it sees every key first.
    // Leaving the field brings its amount into shape.
    for (const QString &name : std::as_const(m_amountFields))
        edit(name)->installEventFilter(this);
}

void TfrmPrescrizioni::buildHeading(ui::Panel *pan)
{
    // The heading also lives in the settings file, which holds any text: it is
    // limited in length only.
    QList<QWidget *> chain;
    for (int i = 0; i < 4; ++i) {
        const HeadingLine &h = kHeading[i];
        const QString name = QString::fromLatin1(h.control);
        plainLabel(QStringLiteral("lbl") + name.mid(3), QString::fromUtf8(h.label), pan, h.x, h.y - 19);
        auto *line = new QLineEdit(pan);
        line->setObjectName(name);
        line->setFont(ui::font(QStringLiteral("Verdana"), 12, true));
        line->setGeometry(h.x, h.y, 420, 22);
        ui::setTypingLimit(line, 250);
        auto *eff = new ui::FocusRect(QStringLiteral("eff") + name.mid(3), line);
        eff->setGeometry(line->geometry().adjusted(-4, -4, 4, 4));
        ui::attachHighlight(line, eff);
        headingEdits[std::size_t(i)] = line;
        chain << line;
    }
    QWidget *number = control(QStringLiteral("txtNumFatt"));
    chain << number;
    ui::setReturnChain(chain, false);
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void TfrmPrescrizioni::buildMenuTitles(ui::Panel *pan)
{
    plainLabel(QStringLiteral("lblMenuConcordato"), QStringLiteral("MENU CONCORDATO"), pan, 420, 342, true);
    plainLabel(QStringLiteral("lblPrezzo"), QStringLiteral("PREZZO"), pan, 880, 342, true);
    for (int i = 0; i < 7; ++i) {
        auto *picture = new ui::Picture(
            QString::fromLatin1(kCourses[i].picture), pan, 18, courseTop(i), 130, 22,
            pictures::textStrip(QString::fromUtf8(kCourses[i].name), 130, 22, QColor(0x2A, 0x58, 0x87)));
        ui::setBackground(picture);
    }
    plainLabel(QStringLiteral("lblPer"), QStringLiteral("X"), pan, 166, 606, true);
    plainLabel(QStringLiteral("lblUguale"), QStringLiteral("="), pan, 264, 606, true);
}

// ---------------------------------------------------------------------------
// The card and its record

void TfrmPrescrizioni::cardCleared()
{
    for (const char *name : kAmounts)
        setText(QString::fromLatin1(name), kZero);
}

void TfrmPrescrizioni::loadExtra(const QStringList &values)
{
    // A stored quote brings its own heading.
    for (int i = 0; i < 4; ++i)
        headingEdits[std::size_t(i)]->setText(values.value(i));
}

void TfrmPrescrizioni::storeExtra(QStringList &values)
{
    for (int i = 0; i < 4; ++i)
        values[i] = headingEdits[std::size_t(i)]->text();
}

quotes::QuoteRecord TfrmPrescrizioni::shownQuote()
{
    const QStringList values = cardValues();
    quotes::QuoteRecord quote;
    for (int i = 0; i < values.size(); ++i)
        quote.value(i) = values.at(i);
    return quote;
}

void TfrmPrescrizioni::setIfChanged(const QString &name, const QString &value)
{
    // Text set only when it changes, so the field keeps its cursor and undo.
    if (text(name) != value)
        setText(name, value);
}

void TfrmPrescrizioni::showTotals(const quotes::QuoteRecord &q)
{
    setIfChanged(QStringLiteral("txtTotPersone"), q.TotPersone);
    setIfChanged(QStringLiteral("txtAcconto"), q.Acconto);
    setIfChanged(QStringLiteral("txtTotale"), q.TotaleMenu);
    setIfChanged(QStringLiteral("txtEmittente"), q.TotalePreventivo);
    setIfChanged(QStringLiteral("txtSaldo"), q.Saldo);
}

void TfrmPrescrizioni::refuse(const QString &field, const QString &message)
{
    ui::warning(message, this);
    if (QWidget *w = control(field))
        w->setFocus();
}

// ---------------------------------------------------------------------------
// Showing and closing: the restaurant heading

void TfrmPrescrizioni::FormShow()
{
    ensureBuilt();
    quotes::RestaurantHeading stored;
    m_headingRead = ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] { stored = quotes::readHeading(); });
    if (m_headingRead) {
        const QString lines[4] = {stored.Denominazione, stored.Rigo2, stored.Rigo3, stored.Rigo4};
        for (int i = 0; i < 4; ++i)
            headingEdits[std::size_t(i)]->setText(lines[i]);
    }
    m_headingAtShow.clear();
    for (QLineEdit *line : headingEdits)
        m_headingAtShow << line->text();
    clearCard();
}

void TfrmPrescrizioni::FormClose()
{
    if (!headingEdits[0]) { // never shown: no heading to keep
        CardWorkspace::FormClose();
        return;
    }
    QStringList now;
    for (QLineEdit *line : headingEdits)
        now << line->text();
    // A heading that could not be read and was left as it was is not written
    // over the one the file may still hold.
    if (m_headingRead || now != m_headingAtShow) {
        ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] {
            quotes::writeHeading({now.value(0), now.value(1), now.value(2), now.value(3)});
        });
    }
    CardWorkspace::FormClose();
}

// ---------------------------------------------------------------------------
// New, totals and save

void TfrmPrescrizioni::cmdNuovoClick()
{
    ensureBuilt();
    ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] {
        const quotes::NumberingSettings numbering = quotes::readNumbering();
        const qint64 stored = quotes::QuoteArchive(archivePath()).count();
        clearCard();
        // A start number that is no whole number fails here, the card already cleared.
        const QDate today = ui::today();
        setText(QStringLiteral("txtNumFatt"), quotes::formQuoteNumber(numbering, stored, today));
        setText(QStringLiteral("txtData"), today.toString(QStringLiteral("dd/MM/yyyy")));
        control(QStringLiteral("txtTipoEvento"))->setFocus();
    });
}

void TfrmPrescrizioni::btnCalcolaClick()
{
    ensureBuilt();
    quotes::QuoteRecord quote = shownQuote();
    const quotes::TotalsOutcome out = quotes::runTotalsStep(quote, quotes::EmptyGuests::DefaultOnly);
    if (out.status == quotes::TotalsOutcome::Refused) {
        refuse(out.field, out.message);
        return;
    }
    showTotals(quote);
}

bool TfrmPrescrizioni::readyToSave()
{
    quotes::QuoteRecord quote = shownQuote();
    const quotes::SaveCheck check = quotes::checkBeforeSaving(quote);
    // The totals the step computed are shown, also when a check then refuses.
    showTotals(quote);
    if (check.accepted)
        return true;
    refuse(check.field, check.message);
    return false;
}

std::optional<quotes::QuoteRecord> TfrmPrescrizioni::quoteForPrinting()
{
    ensureBuilt();
    quotes::QuoteRecord quote = shownQuote();
    const quotes::TotalsOutcome out = quotes::totalsBeforePrinting(quote);
    if (out.status == quotes::TotalsOutcome::Refused) {
        refuse(out.field, out.message);
        return std::nullopt;
    }
    showTotals(quote);
    return quote;
}

bool TfrmPrescrizioni::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (!line || !m_amountFields.contains(line->objectName()))
        return CardWorkspace::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // Before anything else, for every key: the totals no longer follow the amounts.
        for (const QString &total : quotes::totalsResetByKey(line->objectName()))
            setText(total, kZero);
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field, not the window or a context menu (a paste may follow).
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QString normal = NormalizeAmount(line->text(), quotes::kQuoteDecimals);
            if (normal != line->text())
                line->setText(normal);
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The windows the editor opens

void TfrmPrescrizioni::cmdTrovaClick()
{
    TfrmTrovaPrescrizioni search(this);
    search.lblMemory->setText(QStringLiteral("preventivi"));
    ui::showModal(&search);
}

void TfrmPrescrizioni::impClienteClick()
{
    TfrmTrovaFornitori search(this);
    search.lblMemory->setText(QStringLiteral("preventivi"));
    ui::showModal(&search);
}

void TfrmPrescrizioni::receiveCustomer(const QMap<QString, QString> &values, qint64 number)
{
    Q_UNUSED(number); // the quote keeps its own record number
    ensureBuilt();
    const std::pair<const char *, const char *> picked[] = {
        {"txtCliente", "Ditta"},     {"txtPartitaIva", "PartitaIva"},     {"txtCodFisc", "CodFisc"},
        {"txtRecapito", "Recapito"}, {"txtIndirizzoRes", "IndirizzoRes"}, {"txtComuneRes", "ComuneRes"},
        {"txtCapRes", "CapRes"},     {"txtProvRes", "ProvRes"},           {"txtPagamento", "Pagamento"},
    };
    for (const auto &[control, field] : picked)
        setText(QString::fromLatin1(control), records::trimText(values.value(QString::fromLatin1(field))));
}

void TfrmPrescrizioni::impDataClick()
{
    setText(QStringLiteral("txtData"), ui::today().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmPrescrizioni::cmdFileClick() { TfrmAllegaCartella::open(this, shape().keyword); }

void TfrmPrescrizioni::btnLogoClick()
{
    TfrmLogo logo(this);
    ui::showModal(&logo);
}

void TfrmPrescrizioni::cmdNumerazioneClick()
{
    TfrmNumerazione numbering(this);
    numbering.lblMemory->setText(QStringLiteral("preventivi"));
    numbering.setWindowTitle(QStringLiteral("Impostazione inizio numerazione preventivi"));
    ui::showModal(&numbering);
}

void TfrmPrescrizioni::cmdAnteprimaClick()
{
    TfrmAnteprimaPresc preview(this);
    ui::showModal(&preview);
}

void TfrmPrescrizioni::cmdStampaClick()
{
    TfrmStampaPresc print(this);
    ui::showModal(&print);
}

void TfrmPrescrizioni::cmdEsportaClick()
{
    TfrmExpPrescrizioni grid(this);
    ui::showModal(&grid);
}

void TfrmPrescrizioni::btnCodFiscClick() { checks::openCodFisc(this, text(QStringLiteral("txtCodFisc"))); }

void TfrmPrescrizioni::btnPartitaIvaClick() { checks::openPartitaIva(this, text(QStringLiteral("txtPartitaIva"))); }
