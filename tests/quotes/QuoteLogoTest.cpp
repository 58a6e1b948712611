// The restaurant's logo: "Logo.bmp" with the default as fallback.

#include "quotes/QuoteLogo.h"
#include "records/Error.h"

#include "support/PlantedFifo.h"
#include "support/SchedulingDelay.h"
#include "support/VelmoraTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>

namespace {

class QuoteLogoTest : public VelmoraTest {
protected:
    QString picture(const QString &name, const QColor &colour, const char *format, QSize size = {40, 30})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
};

TEST_F(QuoteLogoTest, AMissingOrUnreadableLogoShowsTheDefault)
{
    const QImage fallback = quotes::defaultLogo();
    EXPECT_EQ(fallback.size(), QSize(297, 184));
    EXPECT_EQ(quotes::loadLogo(), fallback);
    writeFile(QStringLiteral("Logo.bmp"), QByteArray("BM not really a bitmap"));
    EXPECT_EQ(quotes::loadLogo(), fallback);
}

TEST_F(QuoteLogoTest, AChosenJpegIsSavedAsABitmapOfItsOwnSize)
{
    const quotes::PictureChoice choice =
        quotes::readChosenPicture(picture(QStringLiteral("logo.jpg"), Qt::red, "JPG", {333, 120}));
    ASSERT_TRUE(choice.accepted);
    quotes::saveLogo(choice.picture);

    const QByteArray bytes = readFile(QStringLiteral("Logo.bmp"));
    EXPECT_TRUE(bytes.startsWith("BM"));
    const QImage saved = quotes::loadLogo();
    EXPECT_EQ(saved.size(), QSize(333, 120));
    const QColor centre = saved.pixelColor(166, 60);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
}

TEST_F(QuoteLogoTest, TheEraserSavesTwoByTwoWhitePixels)
{
    quotes::saveLogo(quotes::blankLogo());
    const QImage saved = quotes::loadLogo();
    ASSERT_EQ(saved.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(saved.pixelColor(x, y), QColor(Qt::white));
}

TEST_F(QuoteLogoTest, AFileThatIsNoPictureIsRefused)
{
    writeFile(QStringLiteral("menu.jpg"), QByteArray("Antipasti della casa"));
    const quotes::PictureChoice choice = quotes::readChosenPicture(path(QStringLiteral("menu.jpg")));
    EXPECT_FALSE(choice.accepted);
    EXPECT_TRUE(choice.message.startsWith(QStringLiteral("Attenzione:")));
    EXPECT_FALSE(quotes::readChosenPicture(path(QStringLiteral("missing.bmp"))).accepted);
    // A picture is recognised by its content, whatever its name says.
    EXPECT_TRUE(quotes::readChosenPicture(picture(QStringLiteral("logo.jpg"), Qt::blue, "BMP")).accepted);
    // A bitmap's header alone, without a row: no picture, though its size is known.
    writeFile(QStringLiteral("testata.bmp"), readFile(QStringLiteral("logo.jpg")).left(54));
    EXPECT_FALSE(quotes::readChosenPicture(path(QStringLiteral("testata.bmp"))).accepted);
}

// A fifo or a link to a device at the logo, as a user sharing the folder can
// plant them: the default logo shows at once, and a chosen one is refused
// naming it, never waited on nor read without end.
TEST_F(QuoteLogoTest, ALogoThatIsNoFileShowsTheDefaultAndAChosenOneIsRefusedNamingIt)
{
    const QImage fallback = quotes::defaultLogo();
    const QString logo = path(QStringLiteral("Logo.bmp"));
    {
        const PlantedFifo fifo(logo);
        ASSERT_TRUE(fifo.made());
        EXPECT_EQ(quotes::loadLogo(), fallback);
        const quotes::PictureChoice choice = quotes::readChosenPicture(logo);
        EXPECT_FALSE(choice.accepted);
        EXPECT_EQ(choice.message, QStringLiteral("Attenzione: \"%1\" non è un file ordinario ma una cartella, una "
                                                 "pipe o un dispositivo, quindi non viene letto.\n\r\n\r"
                                                 "Il logo attuale non è stato modificato.")
                                      .arg(logo));
        EXPECT_FALSE(fifo.released()) << "the fifo was waited on";
    }
    ASSERT_TRUE(QFile::remove(logo));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), logo));
    const SchedulingDelay delay;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(quotes::loadLogo(), fallback);
    EXPECT_TRUE(quotes::readChosenPicture(logo).message.contains(QStringLiteral("non è un file ordinario")));
    EXPECT_LT(clock.elapsed(), 1000 + delay.allowanceMs()) << "the device was read";
}

TEST_F(QuoteLogoTest, APictureFileTooLargeForAnyPictureIsRefusedUnread)
{
    const QString huge = path(QStringLiteral("foto.bmp"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(256LL * 1024 * 1024 + 1)); // sparse: no disk used
    file.close();
    const quotes::PictureChoice choice = quotes::readChosenPicture(huge);
    EXPECT_FALSE(choice.accepted);
    EXPECT_EQ(choice.message, QStringLiteral("Attenzione: il file \"%1\" supera 256 MB: è troppo grande per essere un "
                                             "logo, quindi non viene letto.\n\r\n\r"
                                             "Il logo attuale non è stato modificato.")
                                  .arg(huge));
}

// A bitmap cut short: Qt reads the rows it finds and stops. The rows the file
// lacks show as white paper (an indexed picture's first colour, white here),
// the same at every read, whatever the memory the picture was made in held
// before (dirtied here before each read).
TEST_F(QuoteLogoTest, ABitmapCutShortShowsTheRowsItLacksAsWhitePaper)
{
    const QSize size(40, 30);
    QImage indexed(size, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0)});
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(path(QStringLiteral("indicizzato.bmp")), "BMP"));
    picture(QStringLiteral("intero.bmp"), Qt::red, "BMP", size);
    // Ten rows and a half after the header and the colours, where the file
    // says its rows begin.
    const auto cut = [](const QByteArray &whole, int rowBytes) {
        qint32 rows = 0;
        std::memcpy(&rows, whole.constData() + 10, sizeof rows); // little-endian, as the file
        return whole.left(rows + 10 * rowBytes + rowBytes / 2);
    };
    const QByteArray bottomFirst = cut(readFile(QStringLiteral("intero.bmp")), 120);
    QByteArray topFirst = bottomFirst;
    const qint32 upsideDown = -size.height();
    std::memcpy(topFirst.data() + 22, &upsideDown, sizeof upsideDown);
    const struct {
        const char *what;
        QByteArray bytes;
        int firstRed, firstWhite; // of the 10 rows read whole, and of the 19 rows the file lacks
    } cases[] = {
        {"24 bits, bottom row first", bottomFirst, 20, 0},
        {"24 bits, top row first", topFirst, 0, 11},
        {"indexed, 4 bits", cut(readFile(QStringLiteral("indicizzato.bmp")), 20), 20, 0},
    };

    const auto dirtyMemory = [&](char byte) {
        const std::size_t bytes = std::size_t(size.width()) * size.height() * 4;
        void *block = std::malloc(bytes);
        ASSERT_NE(block, nullptr);
        std::memset(block, byte, bytes);
        std::free(block);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("Logo.bmp"), c.bytes);
        writeFile(QStringLiteral("corto.bmp"), c.bytes);
        // The half row between is Qt's to draw or not, but the same at every read.
        QImage first;
        for (const char byte : {'\x5a', '\x00', '\x81'}) {
            SCOPED_TRACE(int(static_cast<unsigned char>(byte)));
            dirtyMemory(byte);
            const quotes::PictureChoice choice = quotes::readChosenPicture(path(QStringLiteral("corto.bmp")));
            ASSERT_TRUE(choice.accepted);
            dirtyMemory(byte);
            const QImage logo = quotes::loadLogo();
            for (const QImage &read : {choice.picture, logo}) {
                ASSERT_EQ(read.size(), size);
                if (first.isNull())
                    first = read;
                EXPECT_EQ(read, first);
                for (int y = 0; y < 10; ++y) {
                    ASSERT_EQ(read.pixelColor(0, c.firstRed + y), QColor(Qt::red)) << c.firstRed + y;
                    ASSERT_EQ(read.pixelColor(39, c.firstRed + y), QColor(Qt::red)) << c.firstRed + y;
                }
                for (int y = c.firstWhite; y < c.firstWhite + 19; ++y)
                    for (int x = 0; x < size.width(); ++x)
                        ASSERT_EQ(read.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
            }
        }
    }
}

TEST_F(QuoteLogoTest, ALogoThatCannotBeWrittenThrowsAndLeavesTheOldFile)
{
    quotes::saveLogo(quotes::blankLogo());
    const QByteArray before = readFile(QStringLiteral("Logo.bmp"));
    // The program folder is gone: nothing can be written there.
    const QString folder = fake.folder;
    fake.folder = folder + QStringLiteral("missing/");
    EXPECT_THROW(quotes::saveLogo(quotes::defaultLogo()), records::FileError);
    fake.folder = folder;
    EXPECT_EQ(readFile(QStringLiteral("Logo.bmp")), before);
}

} // namespace
