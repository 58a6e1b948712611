// The logo reader on arbitrary bytes: as a picture the user chose in the
// logo dialog, and as the "Logo.bmp" found in the program folder. It never
// fails. A chosen file is accepted with its picture or refused with the
// dialog's warning and no picture; a refused file changes nothing (the logo
// file stays byte for byte, and the logo read from it is the one shown
// before). "Logo.bmp" of the same bytes gives the same picture, or the
// built-in logo where the choice was refused.
//
// The reader needs Qt Gui's picture formats, so this harness cannot link the
// core alone: it links velmora_quotes, the smallest library that holds the
// reader (and, through it, the window layers and Print Support). Its program
// folder is a scratch folder of its own, through a fixed core::Place.

#include "FuzzPlace.h"
#include "FuzzSupport.h"

#include "quotes/QuoteLogo.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {

const QString kRefused = QStringLiteral("Attenzione: il file scelto non è un'immagine in formato Jpeg o Bitmap "
                                        "leggibile.\n\r\n\rIl logo attuale non è stato modificato.");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::abort();
    }
    return file.readAll();
}

// A small logo of the restaurant's own, as a bitmap.
QByteArray someLogo()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x4F, 0xC8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        std::abort();
    return bytes;
}

// Qt's picture decoders are not instrumented, so the fuzzer would see no
// difference between a bitmap and a JPEG that both read. A branch for each
// format recognised and each kind of picture read lets it keep an input of
// each kind to work on.
volatile int g_kind = 0;

void noteKind(const QString &path, const QImage &picture)
{
    const QByteArray format = QImageReader::imageFormat(path);
    if (format == "bmp")
        g_kind = 1;
    else if (format == "jpeg")
        g_kind = 2;
    else if (format == "png")
        g_kind = 3;
    else if (format == "gif")
        g_kind = 4;
    else if (format == "ico" || format == "cur")
        g_kind = 5;
    else if (format == "xpm")
        g_kind = 6;
    else if (format == "xbm")
        g_kind = 7;
    else if (format.startsWith('p')) // pbm, pgm, ppm
        g_kind = 8;
    else if (!format.isEmpty())
        g_kind = 9;

    switch (picture.format()) {
    case QImage::Format_Invalid:
        g_kind = 10;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        g_kind = 11;
        break;
    case QImage::Format_Indexed8:
        g_kind = 12;
        break;
    case QImage::Format_RGB32:
        g_kind = 13;
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        g_kind = 14;
        break;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        g_kind = 15;
        break;
    default:
        g_kind = 16;
        break;
    }
}

// A picture compared as the windows and printouts draw it (converted to 32
// bits). An indexed picture may hold pixels beyond its colour table (Qt's
// bitmap reader lets them through): QImage's own comparison looks those up
// outside the table, while the conversion draws them transparent.
QImage asShown(const QImage &picture) { return picture.convertToFormat(QImage::Format_ARGB32); }

// The fuzzer's picture beside a program folder whose logo is a small bitmap
// of the restaurant's own, and a second program folder for the same bytes as
// its logo file.
struct Folders {
    fuzz::ScratchFolder shown{QStringLiteral("logo")};
    fuzz::ScratchFolder other{QStringLiteral("altro")};
    fuzz::ScratchFile chosen{QStringLiteral("scelta.jpg")};
    fuzz::FixedPlace place{shown.path()};
    const QImage builtIn = asShown(quotes::defaultLogo());
    const QByteArray logoBytes = someLogo();
    QImage logoShown;

    Folders()
    {
        // Qt's decoders warn about every damaged picture: thousands of lines a
        // second that tell nothing. A fatal message still ends the run.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        fuzz::writeFile(quotes::logoPath(), logoBytes);
        logoShown = asShown(quotes::loadLogo());
        FUZZ_REQUIRE(!logoShown.isNull() && logoShown != builtIn);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Folders f;
    const QByteArray bytes = fuzz::bytesOf(data, size);

    f.chosen.write(bytes);
    const quotes::PictureChoice choice = quotes::readChosenPicture(f.chosen.path());
    noteKind(f.chosen.path(), choice.picture);
    FUZZ_REQUIRE(choice.accepted == !choice.picture.isNull());
    if (choice.accepted) {
        FUZZ_REQUIRE(choice.message.isEmpty());
    } else {
        FUZZ_REQUIRE(choice.message == kRefused);
        FUZZ_REQUIRE(fileBytes(quotes::logoPath()) == f.logoBytes);
        FUZZ_REQUIRE(asShown(quotes::loadLogo()) == f.logoShown);
    }

    // The same bytes as the logo file of another program folder.
    f.place.setFolder(f.other.path());
    fuzz::writeFile(quotes::logoPath(), bytes);
    const QImage logo = asShown(quotes::loadLogo());
    f.place.setFolder(f.shown.path());
    FUZZ_REQUIRE(logo == (choice.accepted ? asShown(choice.picture) : f.builtIn));
    return 0;
}
