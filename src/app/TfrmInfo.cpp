/*
 * Builds the About and splash dialogs. Each is built whole in its constructor and shares the
 * close-button helper. Its close button accepts the dialog, and its link, which has a picture
 * attached, resets its colour and hands an address to TMisc::Open. ui::closeOnlyByButton is called
 * last, after every widget exists.
 */
#include "app/TfrmInfo.h"

#include "ui/ClosedByButton.h"
#include "ui/Misc.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QPushButton>

namespace {
// The parent sets the coordinate space. TfrmInfo gives the window and TfrmSplash gives its panel.
QPushButton *closeButton(QWidget *parent, int x, int y, int w, int h)
{
    QPushButton *button = ui::makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), parent, x, y, w, h);
    button->setFont(ui::font(QStringLiteral("Verdana"), 12));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

TfrmInfo::TfrmInfo(QWidget *owner)
    : ui::Dialog(QStringLiteral("frmInfo"), QStringLiteral(" Informazioni su Velmora 2.0"), 473, 579, owner)
{
    setGradient(Qt::black, Qt::white);
    auto *pan = new ui::Panel(this, 442, 490);
    pan->move(15, 15);
    new ui::Rect(QStringLiteral("shpSfondo"), pan, 8, 8, 425, 72);
    QPixmap infoIcon = pictures::info(48, 48);
    imgLogo = new ui::Picture(QStringLiteral("imgLogo"), pan, 24, 16, 392, 54,
                              pictures::heading(QStringLiteral("Informazioni su Velmora 2.0"), infoIcon, 392, 54));
    // The close button lies below the panel's lower edge: it belongs to the window.
    btnChiudi = closeButton(this, 15 + 280, 15 + 504, 161, 41);
    // accept() ends the dialog with the accepted result. It is the same for both dialogs.
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);

    imgEmail = new ui::Picture(QStringLiteral("imgEmail"), this, 15, 531, 23, 16, pictures::envelope(23, 16));
    lnkWeb = new ui::LinkText(QStringLiteral("lnkWeb"), QString::fromLatin1(app::kMakerMail), this, 46, 528);
    lnkWeb->attach(imgEmail);
    connect(lnkWeb, &ui::LinkText::clicked, this, &TfrmInfo::lnkWebClick);
    ui::closeOnlyByButton(this);
}

void TfrmInfo::btnChiudiClick() { accept(); }

void TfrmInfo::lnkWebClick()
{
    lnkWeb->setColour(ui::LinkText::kNormal);
    // The address carries a subject and a body as query parts, and the whole string is put in
    // double quotes before it goes to TMisc::Open.
    TMisc::Open(QStringLiteral("\"mailto:") + QString::fromLatin1(app::kMakerMail)
                + QStringLiteral("?subject=Software Velmora 2.0&body=Salve, desidererei avere le seguenti "
                                 "informazioni sul software in oggetto:\""));
}

TfrmSplash::TfrmSplash(QWidget *owner)
    : ui::Dialog(QStringLiteral("frmSplash"), QStringLiteral(" Velmora 2.0"), 661, 467, owner)
{
    // The dialog is centred on its owner before any of its content is made.
    centreOnOwner();
    setGradient(Qt::white, QColor(0x35, 0x25, 0x25));
    ui::Panel *pan = makePanel(642, 448);
    imgLogo = new ui::Picture(QStringLiteral("imgLogo"), pan, 8, 8, 625, 380, pictures::splash(625, 380));
    imgWeb = new ui::Picture(QStringLiteral("imgWeb"), pan, 8, 400, 39, 36, pictures::globe(39, 36));
    lnkWeb = new ui::LinkText(QStringLiteral("lnkWeb"), QString::fromLatin1(app::kMakerHost), pan, 54, 409);
    lnkWeb->attach(imgWeb);
    connect(lnkWeb, &ui::LinkText::clicked, this, &TfrmSplash::lnkWebClick);
    // Unlike in TfrmInfo, this close button sits inside the panel, at panel coordinates (408,
    // 400).
    btnChiudi = closeButton(pan, 408, 400, 225, 36);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    ui::closeOnlyByButton(this);
}

void TfrmSplash::btnChiudiClick() { accept(); }

void TfrmSplash::lnkWebClick()
{
    lnkWeb->setColour(ui::LinkText::kNormal);
    TMisc::Open(QString::fromLatin1(app::kMakerSite));
}
