/*
 * Builds the print dialog and the preview dialog for one staff card on top of the shared
 * PrintDialog. Both use the same look: size, gradient, title position, seven explanation lines,
 * the printer picture and the places of the two buttons. They differ only in their shape: title,
 * explanation text, go-ahead caption and the preview flag. fillFrom() captures the card by value
 * in the callback that builds the report. The document therefore shows the card as it was when the
 * dialog was created.
 */
#include "staff/TfrmStampaIstruttore.h"

#include "staff/StaffPrintout.h"
#include "ui/Pictures.h"

namespace {

report::PrintDialogLook look()
{
    report::PrintDialogLook l;
    l.width = l.panelWidth = 380;
    l.height = l.panelHeight = 270;
    l.gradientTop = QColor(0xBF, 0xD8, 0xEF);
    l.titleAt = {110, 16};
    // Seven lines built from the prefix lblRigo with two-digit numbers. The first stands at (110,
    // 48) and each next one 22 lower, so the seventh is at y 180, above the buttons at 218.
    l.lines = {{.prefix = QStringLiteral("lblRigo"), .digits = 2, .count = 7, .first = {110, 48}, .step = 22}};
    l.pictureName = QStringLiteral("imgStampante");
    l.pictureAt = {18, 18, 72, 64};
    l.decorations = {{QStringLiteral("icoScheda"), {34, 110, 40, 40}, pictures::info(40, 40)}};
    l.annullaAt = {110, 218, 110, 34};
    l.goAheadAt = {230, 218, 136, 34};
    l.escapeCancels = false;
    return l;
}

report::PrintDialogShape printShape()
{
    return {.objectName = QStringLiteral("frmStampaIstruttore"),
            .caption = QStringLiteral(" Stampa scheda"),
            .title = QStringLiteral("Stampa scheda corrente"),
            .titleSize = 14,
            .explanation = {QStringLiteral("Questa operazione provvederà a"),
                            QStringLiteral("stampare la scheda corrente su carta"),
                            QStringLiteral("con i dati immessi dall'utente."),
                            QStringLiteral("Premere il pulsante Stampa per"),
                            QStringLiteral("dare avvio alla stampa oppure"),
                            QStringLiteral("premere Annulla per annullare"), QStringLiteral("l'operazione.")},
            .goAhead = QStringLiteral("Stampa"),
            .preview = false,
            .picture = pictures::printer(72, 64)};
}

report::PrintDialogShape previewShape()
{
    return {.objectName = QStringLiteral("frmAnteprimaIstruttore"),
            .caption = QStringLiteral(" Anteprima di stampa"),
            .title = QStringLiteral("Anteprima di stampa"),
            .titleSize = 14,
            .explanation = report::kPreviewExplanation,
            .goAhead = QStringLiteral("Mostra anteprima"),
            .preview = true,
            .picture = pictures::printer(72, 64)};
}

// The card as the workspace showed it when the dialog opened.
report::PrintDialog::Prepare fillFrom(const staff::StaffCard &card)
{
    // The card is copied into the lambda, and the callback always returns a document, never an
    // empty optional.
    return [card] { return std::optional<report::Document>(staff::staffReport(card)); };
}

} // namespace

TfrmStampaIstruttore::TfrmStampaIstruttore(const staff::StaffCard &card, QWidget *owner)
    : report::PrintDialog(look(), printShape(), fillFrom(card), owner)
{}

TfrmAnteprimaIstruttore::TfrmAnteprimaIstruttore(const staff::StaffCard &card, QWidget *owner)
    : report::PrintDialog(look(), previewShape(), fillFrom(card), owner)
{}
