#include "quotes/QuoteLogo.h"

#include "core/Place.h"
#include "records/Error.h"
#include "records/WholeFile.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace quotes {

namespace {

// Qt decodes no picture larger than 128 MB (QImageReader's allocation limit),
// and a picture's file is at most about as large as its decoded pixels: a
// file past twice that holds no picture the program could show.
constexpr qint64 kPictureLimit = 256 * 1024 * 1024;

// Qt's bitmap reader stops at the end of a short file and leaves the rows it
// did not reach as it found them in memory, so the same file would show
// different noise at each read, and bits of the program's memory on a quote.
// Given a blank picture of the size and kind the file announces, it reads into
// that instead: the rows a short file lacks show as paper (white, or
// transparent where the picture has an alpha channel, which a saved logo lays
// on white; an indexed picture's first colour). Other formats are left to the
// reader as they are.
QImage blankCanvas(QImageReader &reader)
{
    if (reader.format() != "bmp")
        return {};
    // A bitmap stored top row first announces its height as negative.
    const QSize announced = reader.size();
    const auto height = std::min<qint64>(std::abs(qint64(announced.height())), std::numeric_limits<int>::max());
    QImage canvas;
    // None past Qt's allocation limit, where the reader refuses the picture.
    QImageIOHandler::allocateImage(QSize(announced.width(), int(height)), reader.imageFormat(), &canvas);
    canvas.fill(canvas.hasAlphaChannel() ? Qt::transparent : Qt::white);
    return canvas;
}

// Any picture format Qt reads, recognised by its content rather than its name.
// The file is read as the program reads every file it keeps whole: a fifo is
// not waited on and a device is not read without end (records::Refused).
QImage readPicture(const QString &path)
{
    std::optional<QByteArray> bytes = records::readWholeFile(path, kPictureLimit);
    if (!bytes)
        return {};
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QImage picture = blankCanvas(reader);
    if (!reader.read(&picture))
        return {};
    return picture;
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
    QImage logo;
    try {
        logo = readPicture(logoPath());
    } catch (const records::FileError &) {
        // Whatever cannot be read shows the built-in logo, without a word.
    }
    return logo.isNull() ? defaultLogo() : logo;
}

PictureChoice readChosenPicture(const QString &path)
{
    const QString kept = QStringLiteral("\n\r\n\rIl logo attuale non è stato modificato.");
    QImage picture;
    try {
        picture = readPicture(path);
    } catch (const records::NotAFile &) {
        return PictureChoice{false,
                             {},
                             QStringLiteral("Attenzione: \"%1\" non è un file ordinario ma una cartella, una pipe o "
                                            "un dispositivo, quindi non viene letto.")
                                     .arg(path)
                                 + kept};
    } catch (const records::TooLarge &) {
        return PictureChoice{false,
                             {},
                             QStringLiteral("Attenzione: il file \"%1\" supera %2 MB: è troppo grande per essere "
                                            "un logo, quindi non viene letto.")
                                     .arg(path)
                                     .arg(kPictureLimit / (1024 * 1024))
                                 + kept};
    } catch (const records::FileError &) {
        // Unreadable: said below as a file that holds no picture.
    }
    if (picture.isNull())
        return PictureChoice{false,
                             {},
                             QStringLiteral("Attenzione: il file scelto non è un'immagine in formato Jpeg o Bitmap "
                                            "leggibile.")
                                 + kept};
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
