/*
 * Builds the quote's preview and print dialogs on one report::PrintDialog layout. look() holds the
 * geometry common to both, and each shape supplies the texts, button label, preview flag and
 * picture. The base gets a callback that builds the report on demand from the logo FormShow()
 * loaded and the record the quote source gives, stamped with the current time.
 */
#include "quotes/TfrmStampaPresc.h"

#include "quotes/QuoteLogo.h"
#include "quotes/QuotePrintout.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

namespace {

// Geometry shared by both dialogs: the 348 by 271 panel sits in the 364 by 287 window with 8
// pixels to spare on each side, and the buttons and separator keep 12-pixel margins inside it.
report::PrintDialogLook look()
{
    report::PrintDialogLook l;
    l.width = 364;
    l.height = 287;
    l.panelWidth = 348;
    l.panelHeight = 271;
    l.gradientTop = QColor(0x5F, 0x9E, 0xA0);
    l.titleAt = {12, 8};
    l.titleStyle = QStringLiteral("color: #8B4513;");
    // Three lines of description above the separator, four of instruction beside the picture.
    l.lines = {{.prefix = QStringLiteral("lblDescrizione"), .count = 3, .first = {12, 40}, .step = 18},
               {.prefix = QStringLiteral("lblIstruzioni"), .count = 4, .first = {106, 118}, .step = 18, .points = 11}};
    l.pictureName = QStringLiteral("icoStampante");
    // The description lines fall at y 40, 58 and 76, above the separator at 100; the instruction
    // lines run from 118 to 172 and start at x 106, ten pixels right of the 84-pixel picture at x
    // 12.
    l.pictureAt = {12, 114, 84, 84};
    // A person reading a document stands on the separator, right of the description.
    l.decorations = {{QStringLiteral("shpPannello"), {0, 0, 348, 271}, {}},
                     {QStringLiteral("icoLettura"),
                      {252, 12, 84, 86},
                      pictures::person(pictures::Figure::Reader, 84, 86, QColor(0x8B, 0x45, 0x13))},
                     {QStringLiteral("shpSepara"), {12, 100, 324, 4}, {}, QColor(0x70, 0x80, 0x90)}};
    // Cancel spans x 12 to 162 and go-ahead spans 186 to 336, which leaves 12 pixels at the
    // panel's right edge, matching the left.
    l.annullaAt = {12, 226, 150, 32};
    l.goAheadAt = {186, 226, 150, 32};
    return l;
}

report::PrintDialogShape previewShape()
{
    return {.objectName = QStringLiteral("frmAnteprimaPresc"),
            .caption = QStringLiteral(" Anteprima di stampa"),
            .title = QStringLiteral("Anteprima di stampa"),
            .titleSize = 18,
            .explanation = report::kPreviewExplanation,
            .goAhead = QStringLiteral("Mostra anteprima"),
            .preview = true,
            .picture = pictures::printer(84, 84, true)};
}

report::PrintDialogShape printShape()
{
    // The seven explanation lines match the three description and four instruction labels of
    // look().
    return {.objectName = QStringLiteral("frmStampaPresc"),
            .caption = QStringLiteral(" Stampa documento"),
            .title = QStringLiteral("Stampa documento"),
            .titleSize = 16,
            .explanation = {QStringLiteral("Questa operazione provvederà a"),
                            QStringLiteral("stampare il documento corrente su"),
                            QStringLiteral("carta con i dati immessi dall'utente."),
                            QStringLiteral("Premere il pulsante Stampa per"),
                            QStringLiteral("dare avvio alla stampa oppure"),
                            QStringLiteral("premere Annulla per annullare"), QStringLiteral("l'operazione.")},
            .goAhead = QStringLiteral("Stampa"),
            .preview = false,
            .picture = pictures::printer(84, 84, false)};
}

} // namespace

// The callback reaches m_quote and m_logo through this, so the report is built from the dialog's
// state at the moment it is asked for.
QuotePrintDialog::QuotePrintDialog(const report::PrintDialogShape &shape, QWidget *owner, QuoteSource quote)
    : report::PrintDialog(
        look(), shape, [this] { return quoteDocument(); }, owner),
      m_quote(std::move(quote))
{
    // Both pictures are hidden and sized to the logo; imgLogo gets the loaded logo on each show,
    // and imgTemp keeps the built-in one.
    imgLogo = new ui::Picture(QStringLiteral("imgLogo"), panel(), 0, 0, quotes::kLogoWidth, quotes::kLogoHeight);
    imgLogo->hide();
    imgTemp = new ui::Picture(QStringLiteral("imgTemp"), panel(), 0, 0, quotes::kLogoWidth, quotes::kLogoHeight,
                              QPixmap::fromImage(quotes::defaultLogo()));
    imgTemp->hide();
}

void QuotePrintDialog::FormShow()
{
    // The logo file, or the built-in euro sign when it cannot be read.
    m_logo = quotes::loadLogo();
    imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

std::optional<report::Document> QuotePrintDialog::quoteDocument()
{
    // The totals follow the prices, guests and deposit on screen before anything
    // is printed; an amount that is no number has been shown to the user.
    const std::optional<quotes::QuoteRecord> quote = m_quote();
    // No record means nothing to print, and the source has already told the user why.
    if (!quote)
        return std::nullopt;
    quotes::QuotePrintout printout = quotes::quotePrintout(*quote, ui::world().now());
    // Only a non-null logo replaces the one quotePrintout put in the printout.
    if (!m_logo.isNull())
        printout.logo = m_logo;
    return quotes::quoteReport(printout);
}

TfrmAnteprimaPresc::TfrmAnteprimaPresc(QWidget *owner, QuoteSource quote)
    : QuotePrintDialog(previewShape(), owner, std::move(quote))
{}

TfrmStampaPresc::TfrmStampaPresc(QWidget *owner, QuoteSource quote)
    : QuotePrintDialog(printShape(), owner, std::move(quote))
{}
