// The year chooser in front of the quote editor, and the logo dialog.

#include "app/TfrmAvvio.h"
#include "quotes/QuoteLogo.h"
#include "quotes/TfrmLogo.h"
#include "quotes/TfrmMenuPreventivi.h"
#include "quotes/TfrmPrescrizioni.h"
#include "records/Archive.h"
#include "ui/MessageBox.h"

#include "support/Gui.h"
#include "support/ProgramTest.h"
#include "ui/Widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with the main menu shown and its imgStatCoperti image clicked; the tests then
// expect frmMenuPreventivi, the year chooser, to be on screen.
class YearChooserTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        frmAvvio->show();
        clickOn(frmAvvio->imgStatCoperti);
    }
};

} // namespace

TEST_F(YearChooserTest, FourDigitsOpenTheEditorOnThatYearsArchive)
{
    ASSERT_TRUE(frmMenuPreventivi->isVisible());
    EXPECT_EQ(frmMenuPreventivi->txtAnnoPreventivi->text(), QStringLiteral("2026"));
    EXPECT_EQ(focused(frmMenuPreventivi), frmMenuPreventivi->txtAnnoPreventivi);

    frmMenuPreventivi->txtAnnoPreventivi->clear();
    // The field filters what is typed: of "20x145" the letter is dropped and the fifth digit is
    // refused, so "2", "0", "1", "4" remain and the text is "2014".
    typeInto(frmMenuPreventivi->txtAnnoPreventivi, QStringLiteral("20x145"));
    EXPECT_EQ(frmMenuPreventivi->txtAnnoPreventivi->text(), QStringLiteral("2014"));
    // Return only moves the focus on to the open button; the editor opens by the button alone.
    pressReturn(frmMenuPreventivi->txtAnnoPreventivi);
    EXPECT_EQ(focused(frmMenuPreventivi), frmMenuPreventivi->btnApriPreventivi);
    EXPECT_FALSE(frmPrescrizioni->isVisible()) << "Return only moves the focus";

    {
        // Two zero-filled records of the length the archive is opened with, so the editor's new
        // quote is numbered 3. The block ends the Archive object before the editor works on the
        // same file.
        records::Archive archive(path(QStringLiteral("2014.mnu")), 4841);
        archive.append(QByteArray(4841, '\0'));
        archive.append(QByteArray(4841, '\0'));
    }
    // Opening hides the chooser and points the editor at 2014.mnu; the proposed 2026 archive is
    // never created.
    clickOn(frmMenuPreventivi->btnApriPreventivi);
    EXPECT_FALSE(frmMenuPreventivi->isVisible());
    ASSERT_TRUE(frmPrescrizioni->isVisible());
    EXPECT_EQ(frmPrescrizioni->archivePath(), path(QStringLiteral("2014.mnu")));
    EXPECT_EQ(frmPrescrizioni->windowTitle(), QStringLiteral(" Velmora 2.0 - Archivio preventivi anno 2014"));
    EXPECT_EQ(frmPrescrizioni->text(QStringLiteral("txtNumFatt")), QString());
    EXPECT_EQ(frmPrescrizioni->text(QStringLiteral("txtData")), QString());
    // The editor works on that year's archive: two quotes there, the next is the third.
    clickOn(frmPrescrizioni->button(QStringLiteral("cmdNuovo")));
    EXPECT_EQ(frmPrescrizioni->text(QStringLiteral("txtNumFatt")), QStringLiteral("3"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("2026.mnu"))));
    EXPECT_TRUE(fake.messages.empty());

    // Closing the editor leads to the main menu, not back to the chooser.
    frmPrescrizioni->close();
    EXPECT_TRUE(frmAvvio->isVisible());
    EXPECT_FALSE(frmMenuPreventivi->isVisible());
}

// Each entry fails in its own way: too short, empty, five digits, a path, a letter O, a leading
// blank, full-width digits that are not ASCII digits.
TEST_F(YearChooserTest, AnythingButFourDigitsOpensNothing)
{
    // "../x" and the like can only arrive by a paste the field refuses; the year is checked all the same.
    for (const char *year : {"201", "", "20145", "../x", "2O14", " 201", "２０１４"}) {
        // Cleared on each pass, so every year must raise exactly one warning of its own.
        fake.messages.clear();
        // setText bypasses the typing filter, so the check on opening is what is tested.
        frmMenuPreventivi->txtAnnoPreventivi->setText(QString::fromUtf8(year));
        clickOn(frmMenuPreventivi->btnApriPreventivi);
        ASSERT_EQ(fake.messages.size(), 1u) << year;
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
        EXPECT_EQ(fake.messages[0].text,
                  QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        EXPECT_EQ(focused(frmMenuPreventivi), frmMenuPreventivi->txtAnnoPreventivi) << year;
        EXPECT_TRUE(frmMenuPreventivi->isVisible()) << year;
        EXPECT_FALSE(frmPrescrizioni->isVisible()) << year;
        // A refused year leaves this label as it was.
        EXPECT_EQ(frmMenuPreventivi->lblMemory->text(), QStringLiteral("avvio"));
    }
    // No refused year leaves a .mnu file behind in the working folder.
    EXPECT_EQ(QDir(fake.folder).entryList({QStringLiteral("*.mnu")}), QStringList());
}

// ---------------------------------------------------------------------------
// The logo dialog

namespace {

// The logo dialog is built directly, without the main menu; the helpers read back what Apply wrote
// to Logo.bmp.
class LogoTest : public VelmoraTest {
protected:
    QImage savedLogo() const { return QImage(path(QStringLiteral("Logo.bmp"))); }
    // QImageReader reports the format found in the file's bytes, so a test can tell a real bitmap
    // from another format under the same name.
    QByteArray logoFormat() const { return QImageReader(path(QStringLiteral("Logo.bmp"))).format(); }
    QImage picture(int w, int h, const QColor &colour) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
};

} // namespace

TEST_F(LogoTest, WithoutALogoFileTheEuroSignIsShownAndApplySavesIt)
{
    // Logo.bmp holds plain text, so the dialog cannot load it and falls back to the default logo.
    writeFile(QStringLiteral("Logo.bmp"), "non è una bitmap");
    TfrmLogo dialog;
    dialog.show();
    EXPECT_EQ(dialog.logo(), quotes::defaultLogo());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Impostazione logo Ditta"));
    // Apply hides the dialog and writes the default logo as a 297 by 184 bitmap.
    dialog.btnApplica->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(logoFormat(), QByteArray("bmp"));
    EXPECT_EQ(savedLogo().size(), QSize(297, 184));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(LogoTest, AChosenJpegIsSavedAsABitmapOfItsOwnSizeAndTheEraserBlanksIt)
{
    ASSERT_TRUE(picture(120, 80, QColor(0xC0, 0x20, 0x20)).save(path(QStringLiteral("foto.jpg")), "JPG"));
    writeFile(QStringLiteral("leggimi.jpg"), "solo testo");
    // Three answers for three Browse clicks in turn: the JPEG, a text file named .jpg, then an
    // empty name as a cancelled choice.
    fake.fileAnswers = {path(QStringLiteral("foto.jpg")), path(QStringLiteral("leggimi.jpg")), QString()};
    TfrmLogo dialog;
    dialog.show();
    dialog.btnSfoglia->click();
    EXPECT_EQ(fake.fileDialogFilters.back(), quotes::kLogoDialogFilter);
    EXPECT_EQ(dialog.logo().size(), QSize(120, 80));

    // A file that is no picture is refused; the JPEG stays, and so does it after a cancelled choice.
    dialog.btnSfoglia->click();
    // The second Browse click brings the one warning; the third, cancelled, keeps the JPEG.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_TRUE(fake.messages[0].text.startsWith(QStringLiteral("Attenzione: il file scelto non è un'immagine")));
    dialog.btnSfoglia->click();
    EXPECT_EQ(dialog.logo().size(), QSize(120, 80));
    dialog.btnApplica->click();
    EXPECT_EQ(logoFormat(), QByteArray("bmp"));
    const QImage saved = savedLogo();
    ASSERT_EQ(saved.size(), QSize(120, 80));
    // JPEG compression shifts the colours a little, so the centre pixel is only checked to be
    // clearly red.
    EXPECT_GT(qRed(saved.pixel(60, 40)), 0x90);
    EXPECT_LT(qGreen(saved.pixel(60, 40)), 0x60);

    // Shown again it shows the saved logo; the eraser then saves two white pixels.
    TfrmLogo again;
    again.show();
    EXPECT_EQ(again.logo().size(), QSize(120, 80));
    // The eraser followed by Apply replaces the logo with a 2 by 2 white bitmap.
    clickOn(again.btnCancLogo);
    again.btnApplica->click();
    EXPECT_EQ(savedLogo().size(), QSize(2, 2));
    EXPECT_EQ(savedLogo().pixel(1, 1), qRgb(255, 255, 255));

    // The euro sign brings the default back; Annulla writes nothing.
    const QByteArray blank = readFile(QStringLiteral("Logo.bmp"));
    TfrmLogo third;
    third.show();
    // The euro image brings back the default logo; Annulla must leave the bytes of Logo.bmp
    // unchanged.
    clickOn(third.imgEuro);
    EXPECT_EQ(third.logo(), quotes::defaultLogo());
    third.btnAnnulla->click();
    EXPECT_EQ(readFile(QStringLiteral("Logo.bmp")), blank);
}

TEST_F(LogoTest, ALogoThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A folder named Logo.bmp blocks the write: Apply reports the archive error, the dialog stays
    // open and the folder survives.
    ASSERT_TRUE(QDir(fake.folder).mkdir(QStringLiteral("Logo.bmp"))); // a folder stands in its way
    TfrmLogo dialog;
    dialog.show();
    clickOn(dialog.btnCancLogo);
    dialog.btnApplica->click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, ui::kArchiveError);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Logo.bmp"))).isDir());
}
