/*
 * Builds the modal help window: a logo heading, a crimson title label, a read-only wrapping text
 * area, a link that opens the PDF guide in the program folder, and a close button. showHelp
 * creates the window on the stack, fills the public lblTitolo and txtGuida members, shows it
 * modally and destroys it on return.
 */
#include "ui/Guida.h"

#include "ui/ClosedByButton.h"
#include "ui/Misc.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QPlainTextEdit>

TfrmGuida::TfrmGuida(QWidget *owner)
    : ui::Dialog(QStringLiteral("frmGuida"), QStringLiteral(" Guida all'utilizzo del software"), 670, 572, owner)
{
    setGradient(Qt::white, QColor(0xBF, 0xD8, 0xEF));
    ui::Panel *pan = makePanel(642, 540);
    // The rectangle spans 8,8 to 633,97 and frames the logo picture, which is placed inside it at
    // 24,16.
    new ui::Rect(QStringLiteral("shpSfondo"), pan, 8, 8, 625, 89);
    imgLogo = new ui::Picture(
        QStringLiteral("imgLogo"), pan, 24, 16, 587, 69,
        pictures::heading(QStringLiteral("Guida all'utilizzo del software"), pictures::question(61, 61), 587, 69));

    lblTitolo = ui::makeLabel(QStringLiteral("lblTitolo"), QStringLiteral("Argomento della guida."), pan, 8, 104,
                              QStringLiteral("Arial"), 16, true);
    QPalette crimson = lblTitolo->palette();
    crimson.setColor(QPalette::WindowText, QColor(0xDC, 0x14, 0x3C));
    lblTitolo->setPalette(crimson);

    txtGuida = new QPlainTextEdit(pan);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setGeometry(8, 128, 625, 350);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines wrap at the widget width, so a horizontal scroll bar is never needed.
    txtGuida->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtGuida->setFont(ui::font(QStringLiteral("Verdana"), 12, true));

    imgPDF = new ui::Picture(QStringLiteral("imgPDF"), pan, 8, 496, 27, 27, pictures::pdf(27, 27));
    lnkWeb =
        new ui::LinkText(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"), pan, 44, 500);
    lnkWeb->attach(imgPDF);
    connect(lnkWeb, &ui::LinkText::clicked, this, &TfrmGuida::lnkWebClick);

    btnChiudi = ui::makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), pan, 472, 488, 161, 41);
    btnChiudi->setCursor(Qt::PointingHandCursor);
    btnChiudi->setFont(ui::font(QStringLiteral("Verdana"), 12));
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
    ui::closeOnlyByButton(this);
}

void TfrmGuida::btnChiudiClick() { accept(); }

void TfrmGuida::lnkWebClick()
{
    lnkWeb->setColour(ui::LinkText::kNormal);
    // The program folder and the file name are joined directly, then the whole path is wrapped in
    // double quotes.
    TMisc::Open(QLatin1Char('"') + ui::programFolder() + QStringLiteral("Guida.pdf") + QLatin1Char('"'));
}

// Example: {"A","B"} gives "A\r\n\r\nB", a single paragraph comes back unchanged, and an empty
// list gives an empty string.
QString joinHelp(const QStringList &paragraphs) { return paragraphs.join(QStringLiteral("\r\n\r\n")); }

void showHelp(QWidget *owner, const QString &title, const QStringList &paragraphs)
{
    TfrmGuida help(owner);
    help.lblTitolo->setText(title);
    // Resizes the label to fit the new title.
    help.lblTitolo->adjustSize();
    help.txtGuida->setPlainText(joinHelp(paragraphs));
    ui::showModal(&help);
}
