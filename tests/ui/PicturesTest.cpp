// The drawn pictures: headings whose words fit, people whole inside their
// pictures, and the faces their lettering is drawn in installed as themselves
// rather than imitated.

#include "ui/Pictures.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct HeadingCase {
    const char *text;
    int w, h;
};

class HeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingTest, TheWordsFitThePicture)
{
    const HeadingCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QFont f = pictures::headingFont(text, c.w, c.h);
    const QRect area = pictures::headingTextArea(c.w, c.h);
    EXPECT_LE(QFontMetrics(f).horizontalAdvance(text), area.width()) << c.text << " at " << f.pixelSize() << " px";
    EXPECT_GE(f.pixelSize(), c.h / 4) << "shrunk more than needed";

    // Drawn, the words leave the strip right of their area empty: nothing is cut.
    const QImage image = pictures::heading(text, pictures::info(48, 48), c.w, c.h).toImage();
    for (int x = area.right() + 1; x < c.w; ++x)
        for (int y = 0; y < c.h; ++y)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << c.text << ": ink at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Windows, HeadingTest,
                         ::testing::Values(HeadingCase{"Informazioni su Velmora 2.0", 392, 54},
                                           HeadingCase{"Guida all'utilizzo del software", 587, 69}));

TEST(HeadingFont, AShortTitleKeepsItsFullSize)
{
    EXPECT_EQ(pictures::headingFont(QStringLiteral("Guida"), 587, 69).pixelSize(), 69 * 2 / 5);
}

TEST(People, EveryFigureStandsWholeInsideItsPicture)
{
    using pictures::Figure;
    // The sizes the windows show people at, from the day sheet's strip to the date chooser's cook.
    const QSize sizes[] = {{44, 37}, {50, 48}, {81, 85}, {84, 86}, {129, 222}, {197, 258}};
    for (Figure who :
         {Figure::Guest, Figure::Cook, Figure::FemaleCook, Figure::Waiter, Figure::Waitress, Figure::Reader}) {
        for (const QSize &size : sizes) {
            const QImage image = pictures::person(who, size.width(), size.height()).toImage();
            // Drawn: a good part of the picture is covered.
            int covered = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    covered += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(covered, image.width() * image.height() / 4) << int(who) << " at " << size.width();
            // Whole: at most the soft edge of an outline reaches the top row or the sides; a
            // cook's hat is not cut off.
            int edge = 0;
            for (int x = 0; x < image.width(); ++x)
                edge = qMax(edge, qAlpha(image.pixel(x, 0)));
            for (int y = 0; y < image.height(); ++y)
                edge = std::max({edge, qAlpha(image.pixel(0, y)), qAlpha(image.pixel(image.width() - 1, y))});
            EXPECT_LT(edge, 128) << int(who) << " at " << size.width() << " x " << size.height();
        }
    }
}

TEST(PictureFonts, EveryFaceTheLetteringUsesIsInstalled)
{
    // The title lettering is a bold italic serif; without its own face the
    // slant is imitated. The others are drawn bold or plain.
    struct Face {
        const char *family;
        bool bold, italic;
    };
    for (const Face &face : {Face{"DejaVu Serif", true, true}, Face{"DejaVu Serif", true, false},
                             Face{"DejaVu Sans", true, false}, Face{"DejaVu Sans", false, false}}) {
        const QString family = QString::fromLatin1(face.family);
        bool found = false;
        for (const QString &style : QFontDatabase::styles(family))
            found = found
                    || (QFontDatabase::bold(family, style) == face.bold
                        && QFontDatabase::italic(family, style) == face.italic);
        EXPECT_TRUE(found) << face.family << (face.bold ? " bold" : "") << (face.italic ? " italic" : "")
                           << " is not installed: run scripts/setup.sh";
    }
    // "Verdana" of the pictures and windows is drawn in DejaVu Sans.
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    EXPECT_EQ(QFontInfo(verdana).family(), QStringLiteral("DejaVu Sans"));
}

} // namespace
