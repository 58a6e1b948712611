/*
 * A dialog holding one QImage, m_logo, as the logo being set. Every choice goes through showLogo:
 * the saved logo when the form shows, a browsed file, the blank logo from the eraser or the
 * built-in one from the euro picture. showLogo stores the image at its own size and shows a copy
 * fitted to the frame. Apply writes m_logo through saveLogo inside archiveAction and closes only
 * when the write succeeds. Cancel closes without writing, so the file changes only on apply.
 */
#include "quotes/TfrmLogo.h"

#include "quotes/QuoteLogo.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QPushButton>

namespace {

// An eraser lying across the picture.
QPixmap eraser(int w, int h)
{
    pictures::Canvas c(w, h);
    // Moving the origin to the centre lets the rectangles be placed around it and makes the
    // rotation turn about the middle of the picture.
    c.p.translate(w / 2.0, h / 2.0);
    c.p.rotate(-30);
    c.p.setPen(QPen(QColor(0x80, 0x40, 0x50), 1.5));
    c.p.setBrush(QColor(0xF4, 0x9A, 0xB0));
    // The two rectangles meet at 0.1 of the width: for a 36×30 picture the body spans x −14.4..3.6
    // and the band 3.6..14.4, both spanning y −5.4..5.4.
    c.p.drawRoundedRect(QRectF(-w * 0.4, -h * 0.18, w * 0.5, h * 0.36), 3, 3);
    c.p.setBrush(QColor(0x4A, 0x78, 0xC8));
    c.p.drawRoundedRect(QRectF(w * 0.1, -h * 0.18, w * 0.3, h * 0.36), 3, 3);
    return c.done();
}

QPixmap scaledInto(const QImage &image, int w, int h)
{
    // KeepAspectRatio fits the whole image inside w×h, so one side may come out shorter than
    // asked.
    return QPixmap::fromImage(image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

TfrmLogo::TfrmLogo(QWidget *owner)
    : ui::Dialog(QStringLiteral("frmLogo"), QStringLiteral(" Impostazione logo Ditta"), 360, 420, owner)
{
    ui::setFormatSettings();
    centreOnOwner();
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    ui::Panel *pan = makePanel(340, 400);

    imgTitolo = new ui::Picture(QStringLiteral("imgTitolo"), pan, 20, 8, 300, 36,
                                pictures::title(QStringLiteral("Logo della Ditta"), 300, 36));
    new ui::Rect(QStringLiteral("shpLogo"), pan, 19, 51, 301, 188, QColor(0xB0, 0xB0, 0xB0));
    imgLogo = new ui::Picture(QStringLiteral("imgLogo"), pan, 21, 53, quotes::kLogoWidth, quotes::kLogoHeight);
    // The label must not stretch the pixmap itself; showLogo does any shrinking and keeps the
    // proportions.
    imgLogo->setScaledContents(false); // the logo keeps its proportions
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setStyleSheet(QStringLiteral("background: white;"));

    // The built-in logo is shown small here as the button that brings it back.
    imgEuro =
        new ui::Picture(QStringLiteral("imgEuro"), pan, 21, 244, 40, 26, scaledInto(quotes::defaultLogo(), 40, 26));
    imgEuro->setClickable(true);
    btnCancLogo = new ui::Picture(QStringLiteral("btnCancLogo"), pan, 282, 242, 36, 30, eraser(36, 30));
    btnCancLogo->setClickable(true);

    lblIstruzioni01 = ui::makeLabel(QStringLiteral("lblIstruzioni01"),
                                    QStringLiteral("Caricare il logo della Ditta in formato Jpeg o Bitmap"), pan, 20,
                                    282, QStringLiteral("Verdana"), 11);
    lblIstruzioni02 =
        ui::makeLabel(QStringLiteral("lblIstruzioni02"), QStringLiteral("con dimensioni uguali a 297x184 pixel."), pan,
                      20, 300, QStringLiteral("Verdana"), 11);

    btnSfoglia = ui::makeButton(QStringLiteral("btnSfoglia"), QStringLiteral("Sfoglia..."), pan, 20, 326, 300, 30);
    btnAnnulla = ui::makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), pan, 20, 362, 140, 30);
    btnApplica =
        ui::makeButton(QStringLiteral("btnApplica"), QStringLiteral("Applica e chiudi"), pan, 180, 362, 140, 30);

    // The two pictures the dialog holds: the built-in logo and the blank one.
    imgTemp = new ui::Picture(QStringLiteral("imgTemp"), pan, 0, 0, quotes::kLogoWidth, quotes::kLogoHeight,
                              QPixmap::fromImage(quotes::defaultLogo()));
    // These two pictures stay hidden and only hold their images.
    imgTemp->hide();
    imgBianco = new ui::Picture(QStringLiteral("imgBianco"), pan, 0, 0, 2, 2, QPixmap::fromImage(quotes::blankLogo()));
    imgBianco->hide();

    connect(btnSfoglia, &QPushButton::clicked, this, &TfrmLogo::btnSfogliaClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmLogo::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmLogo::btnAnnullaClick);
    connect(btnCancLogo, &ui::Picture::clicked, this, &TfrmLogo::btnCancLogoClick);
    connect(imgEuro, &ui::Picture::clicked, this, &TfrmLogo::imgEuroClick);
    ui::enableButtonKeys(this);
}

void TfrmLogo::showLogo(const QImage &logo)
{
    // The full-size image is kept for saving; only the shown copy may be scaled.
    m_logo = logo;
    // Shown whole inside the frame; saved at its own size.
    const QSize room(quotes::kLogoWidth, quotes::kLogoHeight);
    // Only a logo larger than the frame in some direction is shrunk; a smaller one is shown at its
    // own size, centred. A logo twice the frame's width and as tall as the frame shows at the
    // frame's width and half its height.
    const QImage shown = logo.width() > room.width() || logo.height() > room.height()
                             ? logo.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : logo;
    imgLogo->setPixmap(QPixmap::fromImage(shown));
}

// Each showing reloads the saved logo, so a choice left unapplied last time is gone.
void TfrmLogo::FormShow() { showLogo(quotes::loadLogo()); }

void TfrmLogo::btnSfogliaClick()
{
    const QString path =
        ui::openFileName(this, quotes::kLogoDialogTitle, ui::programFolder(), quotes::kLogoDialogFilter);
    // An empty path means the file dialog was cancelled; nothing changes.
    if (path.isEmpty())
        return;
    const quotes::PictureChoice choice = quotes::readChosenPicture(path);
    if (!choice.accepted) {
        // The logo shown so far stays.
        ui::warning(choice.message, this);
        return;
    }
    // The chosen picture becomes the logo being set but is written only on apply.
    showLogo(choice.picture);
}

// The blank logo replaces the current one and is saved like any other on apply.
void TfrmLogo::btnCancLogoClick() { showLogo(quotes::blankLogo()); }

void TfrmLogo::imgEuroClick() { showLogo(quotes::defaultLogo()); }

void TfrmLogo::btnApplicaClick()
{
    // A logo that cannot be written is reported; the old file stays whole and
    // the dialog stays open, so the user may try again or give up.
    if (!ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] { quotes::saveLogo(m_logo); }))
        return;
    // Reached only after the save succeeded.
    accept();
}

// Nothing is written, so the saved logo stays as it was.
void TfrmLogo::btnAnnullaClick() { reject(); }
