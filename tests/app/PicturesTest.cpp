// The drawn pictures: headings whose words fit, and the faces their lettering
// is drawn in installed as themselves rather than imitated.

#include "ui/Pictures.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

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
