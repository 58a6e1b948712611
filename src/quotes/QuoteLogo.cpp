#include "quotes/QuoteLogo.h"

#include "core/Place.h"
#include "records/Error.h"
#include "records/WholeFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace quotes {

namespace {

// Any picture format Qt reads, recognised by its content rather than its name.
QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

// The core's place, which the window layer's world also is: the logo follows
// the program folder of whoever reads it, windows or not.
QString logoPath() { return core::programFolder() + QStringLiteral("Logo.bmp"); }

QImage defaultLogo()
{
    QImage image(kLogoWidth, kLogoHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x1E, 0x4F, 0xC8);
    // Drawn rather than typed, so that it needs no font.
    const QPointF centre(kLogoWidth / 2.0 + 10, kLogoHeight / 2.0);
    const qreal r = 62;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45);
    arc.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45, 270);
    p.setPen(QPen(blue, 20, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    p.setPen(QPen(blue, 12, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(centre.x() - r - 28, centre.y() - 16), QPointF(centre.x() + 22, centre.y() - 16));
    p.drawLine(QPointF(centre.x() - r - 28, centre.y() + 16), QPointF(centre.x() + 14, centre.y() + 16));
    p.end();
    return image;
}

QImage blankLogo()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage loadLogo()
{
    const QImage logo = readPicture(logoPath());
    return logo.isNull() ? defaultLogo() : logo;
}

PictureChoice readChosenPicture(const QString &path)
{
    const QImage picture = readPicture(path);
    if (picture.isNull())
        return PictureChoice{false,
                             {},
                             QStringLiteral("Attenzione: il file scelto non è un'immagine in formato Jpeg o Bitmap "
                                            "leggibile.\n\r\n\rIl logo attuale non è stato modificato.")};
    return PictureChoice{true, picture, {}};
}

void saveLogo(const QImage &logo)
{
    if (logo.isNull())
        throw records::FileError(QStringLiteral("No logo to save."));
    // A bitmap has no transparency: transparent parts are laid on white.
    QImage opaque(logo.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter p(&opaque);
        p.drawImage(0, 0, logo);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !opaque.save(&buffer, "BMP"))
        throw records::FileError(QStringLiteral("Cannot encode the logo as a bitmap."));
    records::writeWholeFile(logoPath(), bytes);
}

} // namespace quotes
