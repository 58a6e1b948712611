#include "quotes/TfrmStampaPresc.h"

#include "quotes/QuoteLogo.h"
#include "quotes/QuotePrintout.h"
#include "quotes/TfrmPrescrizioni.h"
#include "report/Output.h"
#include "ui/Fields.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QPushButton>

namespace {

struct Texts {
    const char *name;
    const char *caption;
    const char *title;
    int titleSize;
    const char *description[3];
    const char *instruction[4];
    const char *button;
};

const Texts kPreview{
    "frmAnteprimaPresc",
    " Anteprima di stampa",
    "Anteprima di stampa",
    18,
    {"Questa operazione consente di", "visualizzare in anteprima i dati che", "appariranno in stampa."},
    {"Fare clic su Mostra anteprima", "per visualizzare il documento", "sullo schermo prima di eseguire",
     "la stampa su carta."},
    "Mostra anteprima"};
const Texts kPrint{
    "frmStampaPresc",
    " Stampa documento",
    "Stampa documento",
    16,
    {"Questa operazione provvederà a", "stampare il documento corrente su", "carta con i dati immessi dall'utente."},
    {"Premere il pulsante Stampa per", "dare avvio alla stampa oppure", "premere Annulla per annullare",
     "l'operazione."},
    "Stampa"};

// A printer, with a magnifying glass for the preview.
QPixmap printer(int w, int h, bool lens)
{
    pictures::Canvas c(w, h);
    c.p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    c.p.setBrush(Qt::white);
    c.p.drawRect(QRectF(w * 0.3, h * 0.08, w * 0.4, h * 0.3));
    c.p.setBrush(QColor(0x70, 0x80, 0x90));
    c.p.drawRoundedRect(QRectF(w * 0.1, h * 0.35, w * 0.8, h * 0.35), 4, 4);
    c.p.setBrush(Qt::white);
    c.p.drawRect(QRectF(w * 0.3, h * 0.62, w * 0.4, h * 0.3));
    if (lens) {
        c.p.setBrush(QColor(0xBF, 0xD8, 0xEF, 180));
        c.p.setPen(QPen(QColor(0x8B, 0x45, 0x13), 3));
        c.p.drawEllipse(QPointF(w * 0.68, h * 0.62), w * 0.16, w * 0.16);
        c.p.drawLine(QPointF(w * 0.79, h * 0.74), QPointF(w * 0.95, h * 0.94));
    }
    return c.done();
}

const Texts &textsOf(QuotePrintDialog::Action action)
{
    return action == QuotePrintDialog::Action::Preview ? kPreview : kPrint;
}

} // namespace

QuotePrintDialog::QuotePrintDialog(Action action, TfrmPrescrizioni *editor)
    : ui::Dialog(QString::fromLatin1(textsOf(action).name), QString::fromUtf8(textsOf(action).caption), 364, 287,
                 editor),
      m_action(action), m_editor(editor)
{
    const Texts &t = textsOf(action);
    ui::setFormatSettings();
    centreOnOwner();
    setGradient(QColor(0x5F, 0x9E, 0xA0), Qt::white);
    ui::Panel *pan = makePanel(348, 271);
    new ui::Rect(QStringLiteral("shpPannello"), pan, 0, 0, 348, 271);

    lblTitolo = ui::makeLabel(QStringLiteral("lblTitolo"), QString::fromUtf8(t.title), pan, 12, 8,
                              QStringLiteral("Verdana"), t.titleSize, true);
    lblTitolo->setStyleSheet(QStringLiteral("color: #8B4513;"));
    for (int i = 0; i < 3; ++i)
        ui::makeLabel(QStringLiteral("lblDescrizione%1").arg(i + 1), QString::fromUtf8(t.description[i]), pan, 12,
                      40 + 18 * i);
    new ui::Rect(QStringLiteral("shpSepara"), pan, 12, 100, 324, 4, QColor(0x70, 0x80, 0x90));
    new ui::Picture(QStringLiteral("icoStampante"), pan, 12, 114, 84, 84, printer(84, 84, action == Action::Preview));
    for (int i = 0; i < 4; ++i)
        ui::makeLabel(QStringLiteral("lblIstruzioni%1").arg(i + 1), QString::fromUtf8(t.instruction[i]), pan, 106,
                      118 + 18 * i, QStringLiteral("Verdana"), 11);

    btnAnnulla = ui::makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), pan, 12, 226, 150, 32);
    btnStampa = ui::makeButton(QStringLiteral("btnStampa"), QString::fromUtf8(t.button), pan, 186, 226, 150, 32);
    connect(btnAnnulla, &QPushButton::clicked, this, &QuotePrintDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &QuotePrintDialog::btnStampaClick);

    imgLogo = new ui::Picture(QStringLiteral("imgLogo"), pan, 0, 0, quotes::kLogoWidth, quotes::kLogoHeight);
    imgLogo->hide();
    imgTemp = new ui::Picture(QStringLiteral("imgTemp"), pan, 0, 0, quotes::kLogoWidth, quotes::kLogoHeight,
                              QPixmap::fromImage(quotes::defaultLogo()));
    imgTemp->hide();
    ui::enableButtonKeys(this);
}

void QuotePrintDialog::FormShow()
{
    // The logo file, or the built-in euro sign when it cannot be read.
    m_logo = quotes::loadLogo();
    imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void QuotePrintDialog::btnStampaClick()
{
    if (!m_editor) {
        reject();
        return;
    }
    // The totals follow the prices, guests and deposit on screen before anything
    // is printed; an amount that is no number has been shown to the user.
    const std::optional<quotes::QuoteRecord> quote = m_editor->quoteForPrinting();
    if (!quote) {
        reject();
        return;
    }
    quotes::QuotePrintout printout = quotes::quotePrintout(*quote, ui::world().now());
    if (!m_logo.isNull())
        printout.logo = m_logo;
    const report::Document document = quotes::quoteReport(printout);
    if (m_action == Action::Preview)
        report::preview(document, this);
    else
        report::print(document, this);
    accept();
}

void QuotePrintDialog::btnAnnullaClick() { reject(); }

TfrmAnteprimaPresc::TfrmAnteprimaPresc(TfrmPrescrizioni *editor) : QuotePrintDialog(Action::Preview, editor) {}

TfrmStampaPresc::TfrmStampaPresc(TfrmPrescrizioni *editor) : QuotePrintDialog(Action::Print, editor) {}
