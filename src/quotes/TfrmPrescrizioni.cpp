#include "quotes/TfrmPrescrizioni.h"

#include "checks/CheckWindows.h"
#include "checks/TfrmAllegaCartella.h"
#include "core/Money.h"
#include "core/QuoteSave.h"
#include "core/QuoteSettings.h"
#include "customers/TfrmTrovaFornitori.h"
#include "quotes/QuoteCardFields.h"
#include "quotes/TfrmExpPrescrizioni.h"
#include "quotes/TfrmLogo.h"
#include "quotes/TfrmNumerazione.h"
#include "quotes/TfrmStampaPresc.h"
#include "quotes/TfrmTrovaPrescrizioni.h"
#include "records/Text.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using F = quotes::QuoteField;

const QString kZero = QStringLiteral("0,00");

// The seven courses in row order: the picture naming the course and the
// course's unit price.
struct Course {
    const char *picture;
    const char *name;
    const char *price;
};
constexpr Course kCourses[7] = {
    {"icoAperitivi", "Aperitivi", "txtPrezzoApe"},    {"icoAntipasti", "Antipasti", "txtPrezzoAnt"},
    {"icoPrimi", "Primi piatti", "txtPrezzoPri"},     {"icoSecondi", "Secondi piatti", "txtPrezzoSec"},
    {"icoContorni", "Contorni", "txtPrezzoCon"},      {"icoDessert", "Dessert", "txtPrezzoDes"},
    {"icoBevande", "Vini e bevande", "txtPrezzoBev"},
};

// The restaurant heading's lines, as the settings file keeps them.
const char *const kHeadingControls[4] = {"txtRistorante", "txtIntRigo02", "txtIntRigo03", "txtIntRigo04"};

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
    s.record = quotes::kQuoteLayout;
    s.attachments = F("File01").index;
    s.fields = quotes::kQuoteCardFields.list();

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
    m_archiveLabel = ui::makeHiddenLabel(QStringLiteral("lblFile"), this);
    for (int i = 0; i < 7; ++i)
        m_amountFields << QString::fromLatin1(kCourses[i].price);
    m_amountFields << QStringLiteral("txtAcconto");
}

void TfrmPrescrizioni::setArchive(const QString &path)
{
    m_archive = path;
    m_archiveLabel->setText(path);
}

// ---------------------------------------------------------------------------
// The parts of the card the shape does not make

void TfrmPrescrizioni::buildExtra(ui::Panel *pan)
{
    for (std::size_t i = 0; i < headingEdits.size(); ++i)
        headingEdits[i] = edit(QString::fromLatin1(kHeadingControls[i]));
    buildMenuTitles(pan);
    // The customer section's picture, right of the tax code's check button.
    ui::setBackground(new ui::Picture(QStringLiteral("icoCliente"), pan, 928, 229, 50, 48,
                                      pictures::person(pictures::Figure::Guest, 50, 48)));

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
    for (const QString &name : std::as_const(m_amountFields))
        edit(name)->installEventFilter(this);
}

void TfrmPrescrizioni::buildMenuTitles(ui::Panel *pan)
{
    plainLabel(QStringLiteral("lblMenuConcordato"), QStringLiteral("MENU CONCORDATO"), pan, 420, 342, true);
    plainLabel(QStringLiteral("lblPrezzo"), QStringLiteral("PREZZO"), pan, 880, 342, true);
    for (int i = 0; i < 7; ++i) {
        auto *picture = new ui::Picture(
            QString::fromLatin1(kCourses[i].picture), pan, 18, quotes::courseTop(i), 130, 22,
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

quotes::QuoteRecord TfrmPrescrizioni::shownQuote() { return quotes::QuoteRecord::of(cardValues()); }

void TfrmPrescrizioni::setIfChanged(const QString &name, const QString &value)
{
    // Text set only when it changes, so the field keeps its cursor and undo.
    if (text(name) != value)
        setText(name, value);
}

void TfrmPrescrizioni::showTotals(const quotes::QuoteRecord &q)
{
    for (const F field : {F("TotPersone"), F("Acconto"), F("TotaleMenu"), F("TotalePreventivo"), F("Saldo")})
        setIfChanged(controlOf(field.index), q[field]);
}

void TfrmPrescrizioni::refuse(std::optional<std::size_t> field, const QString &message)
{
    ui::warning(message, this);
    const QString name = field ? controlOf(*field) : QString();
    if (QWidget *w = name.isEmpty() ? nullptr : control(name))
        w->setFocus();
}

// ---------------------------------------------------------------------------
// Showing and closing: the restaurant heading

void TfrmPrescrizioni::FormShow()
{
    ensureBuilt();
    quotes::RestaurantHeading stored;
    // Settings that cannot be read leave the register once said, as the
    // tables register does: a save could only refuse a heading never shown.
    m_headingRead = ui::openingRead(this, [&] { stored = quotes::readHeading(); });
    if (m_headingRead) {
        const QString lines[4] = {stored.Denominazione, stored.Rigo2, stored.Rigo3, stored.Rigo4};
        for (int i = 0; i < 4; ++i)
            headingEdits[std::size_t(i)]->setText(lines[i]);
    }
    m_headingAtShow.clear();
    for (QLineEdit *line : headingEdits)
        m_headingAtShow << line->text();
    clearCard();
    if (!m_headingRead)
        return;
    // The year's archive, when there is one, is read now: one the register
    // cannot use is said at once, not at "Nuovo" or the first save. A missing
    // one is made by the first save, not by opening the year.
    const QFileInfo archive(archivePath());
    if (archive.exists() || archive.isSymLink())
        ui::openingRead(this, [this] { quotes::quoteArchive(archivePath()).count(); });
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
    // Only a heading the user changed is written: an unchanged one would put
    // back what another workstation has changed since, and a folder that may
    // only be read would report a failure nobody asked for.
    if (now != m_headingAtShow) {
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
        const qint64 stored = quotes::quoteArchive(archivePath()).count();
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
        for (const std::size_t total : quotes::totalsResetByKey(*fieldOf(line->objectName())))
            setText(controlOf(total), kZero);
    }
    return false;
}

void TfrmPrescrizioni::fieldLeft(const QString &control)
{
    // Leaving an amount brings it into shape.
    if (!m_amountFields.contains(control))
        return;
    const QString normal = NormalizeAmount(text(control), quotes::kQuoteDecimals);
    if (normal != text(control))
        setText(control, normal);
}

// ---------------------------------------------------------------------------
// The windows the editor opens

void TfrmPrescrizioni::cmdTrovaClick()
{
    TfrmTrovaPrescrizioni search(*this, this, archivePath());
    ui::showModal(&search);
}

void TfrmPrescrizioni::impClienteClick()
{
    TfrmTrovaFornitori search([this](const customers::CustomerCard &card) { receiveCustomer(card); }, this);
    ui::showModal(&search);
}

void TfrmPrescrizioni::receiveCustomer(const customers::CustomerCard &card)
{
    // The quote keeps its own record number.
    // Each value goes through the quote field's rules as it is copied: the editor shows what a save stores.
    copyIntoField(F("Cliente").index, card["Ditta"]);
    copyIntoField(F("PartitaIva").index, card["PartitaIva"]);
    copyIntoField(F("CodFisc").index, card["CodFisc"]);
    copyIntoField(F("Recapito").index, card["Recapito"]);
    copyIntoField(F("IndirizzoRes").index, card["IndirizzoRes"]);
    copyIntoField(F("ComuneRes").index, card["ComuneRes"]);
    copyIntoField(F("CapRes").index, card["CapRes"]);
    copyIntoField(F("ProvRes").index, card["ProvRes"]);
    copyIntoField(F("Pagamento").index, card["Pagamento"]);
}

void TfrmPrescrizioni::impDataClick()
{
    setText(QStringLiteral("txtData"), ui::today().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmPrescrizioni::cmdFileClick() { TfrmAllegaCartella::open(*this, this); }

void TfrmPrescrizioni::btnLogoClick()
{
    TfrmLogo logo(this);
    ui::showModal(&logo);
}

void TfrmPrescrizioni::cmdNumerazioneClick()
{
    TfrmNumerazione numbering(this);
    numbering.setWindowTitle(QStringLiteral("Impostazione inizio numerazione preventivi"));
    ui::showModal(&numbering);
}

void TfrmPrescrizioni::cmdAnteprimaClick()
{
    TfrmAnteprimaPresc preview(this, [this] { return quoteForPrinting(); });
    ui::showModal(&preview);
}

void TfrmPrescrizioni::cmdStampaClick()
{
    TfrmStampaPresc print(this, [this] { return quoteForPrinting(); });
    ui::showModal(&print);
}

void TfrmPrescrizioni::cmdEsportaClick()
{
    TfrmExpPrescrizioni grid(this, archivePath());
    ui::showModal(&grid);
}

void TfrmPrescrizioni::btnCodFiscClick() { checks::openCodFisc(this, text(QStringLiteral("txtCodFisc"))); }

void TfrmPrescrizioni::btnPartitaIvaClick() { checks::openPartitaIva(this, text(QStringLiteral("txtPartitaIva"))); }
