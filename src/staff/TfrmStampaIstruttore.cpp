#include "staff/TfrmStampaIstruttore.h"

#include "report/Output.h"
#include "staff/StaffPrintout.h"
#include "ui/ClosedByButton.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A printer with a sheet coming out of it.
QPixmap printer(int w, int h)
{
    pictures::Canvas c(w, h);
    QPainter &p = c.p;
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x6B), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.28, h * 0.06, w * 0.44, h * 0.36)); // the sheet going in
    p.setBrush(QColor(0x8C, 0x9D, 0xB5));
    p.drawRoundedRect(QRectF(w * 0.06, h * 0.36, w * 0.88, h * 0.36), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.24, h * 0.62, w * 0.52, h * 0.32)); // the printed sheet
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(w * 0.30, h * (0.68 + 0.07 * i)), QPointF(w * 0.70, h * (0.68 + 0.07 * i)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0xCC, 0x40));
    p.drawEllipse(QPointF(w * 0.84, h * 0.46), w * 0.03, w * 0.03);
    return c.done();
}

} // namespace

StaffPrintDialog::StaffPrintDialog(const StaffPrintShape &shape, const staff::StaffCard &card, QWidget *owner)
    : ui::Dialog(shape.name, shape.caption, 380, 270, owner), m_shape(shape), m_card(card)
{
    ui::setFormatSettings();
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    centreOnOwner();
    ui::Panel *pan = makePanel(380, 270);

    new ui::Picture(QStringLiteral("imgStampante"), pan, 18, 18, 72, 64, printer(72, 64));
    new ui::Picture(QStringLiteral("icoScheda"), pan, 34, 110, 40, 40, pictures::info(40, 40));
    lblTitolo =
        ui::makeLabel(QStringLiteral("lblTitolo"), shape.title, pan, 110, 16, QStringLiteral("Verdana"), 14, true);
    for (int i = 0; i < shape.explanation.size(); ++i)
        ui::makeLabel(QStringLiteral("lblRigo%1").arg(i + 1, 2, 10, QLatin1Char('0')), shape.explanation[i], pan, 110,
                      48 + 22 * i);

    btnAnnulla = ui::makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), pan, 110, 218, 110, 34);
    btnStampa = ui::makeButton(QStringLiteral("btnStampa"), shape.goAhead, pan, 230, 218, 136, 34);
    connect(btnAnnulla, &QPushButton::clicked, this, &StaffPrintDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &StaffPrintDialog::btnStampaClick);
    ui::closeOnlyByButton(this);
}

void StaffPrintDialog::btnStampaClick()
{
    const report::Document document = staff::staffReport(m_card);
    report::Output &output = report::output();
    const report::Result result = m_shape.preview ? output.preview(document, this) : output.print(document, this);
    if (result == report::Result::Failed) {
        ui::error(m_shape.preview ? report::kPreviewError : report::kPrintError, this);
        return;
    }
    // Printed, previewed or given up in the print dialog: the dialog has done its part.
    accept();
}

void StaffPrintDialog::btnAnnullaClick() { reject(); }

namespace {

StaffPrintShape printShape()
{
    StaffPrintShape s;
    s.name = QStringLiteral("frmStampaIstruttore");
    s.caption = QStringLiteral(" Stampa scheda");
    s.title = QStringLiteral("Stampa scheda corrente");
    s.explanation = {QStringLiteral("Questa operazione provvederà a"),
                     QStringLiteral("stampare la scheda corrente su carta"),
                     QStringLiteral("con i dati immessi dall'utente."),
                     QStringLiteral("Premere il pulsante Stampa per"),
                     QStringLiteral("dare avvio alla stampa oppure"),
                     QStringLiteral("premere Annulla per annullare"),
                     QStringLiteral("l'operazione.")};
    s.goAhead = QStringLiteral("Stampa");
    return s;
}

StaffPrintShape previewShape()
{
    StaffPrintShape s;
    s.name = QStringLiteral("frmAnteprimaIstruttore");
    s.caption = QStringLiteral(" Anteprima di stampa");
    s.title = QStringLiteral("Anteprima di stampa");
    s.explanation = {QStringLiteral("Questa operazione consente di"),
                     QStringLiteral("visualizzare in anteprima i dati che"),
                     QStringLiteral("appariranno in stampa."),
                     QStringLiteral("Fare clic su Mostra anteprima"),
                     QStringLiteral("per visualizzare il documento"),
                     QStringLiteral("sullo schermo prima di eseguire"),
                     QStringLiteral("la stampa su carta.")};
    s.goAhead = QStringLiteral("Mostra anteprima");
    s.preview = true;
    return s;
}

} // namespace

TfrmStampaIstruttore::TfrmStampaIstruttore(const staff::StaffCard &card, QWidget *owner)
    : StaffPrintDialog(printShape(), card, owner)
{}

TfrmAnteprimaIstruttore::TfrmAnteprimaIstruttore(const staff::StaffCard &card, QWidget *owner)
    : StaffPrintDialog(previewShape(), card, owner)
{}
