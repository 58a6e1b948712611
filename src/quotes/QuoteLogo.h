#pragma once
// The restaurant's logo, printed at the top left of every quote: one bitmap
// file, "Logo.bmp" in the program folder, shared by the quotes of every year.
// Whatever cannot be read shows the built-in default logo instead.

#include <QImage>
#include <QString>

namespace quotes {

constexpr int kLogoWidth = 297;
constexpr int kLogoHeight = 184;

// "Logo.bmp" in the program folder.
QString logoPath();
// The built-in logo: a blue euro sign on white, 297 x 184.
QImage defaultLogo();
// The cleared logo: 2 x 2 white pixels, so that nothing visible is printed.
QImage blankLogo();

// The logo file, or the default logo when it is missing, no regular file
// (a fifo, a device), too large or not a readable picture. Nothing is waited on.
QImage loadLogo();

// A picture the user chose in the file dialog. A file that is not a readable
// picture is refused with `message`, and the logo shown so far stays; a name
// that is no regular file, or a file too large for any picture, is refused
// without being waited on or read, and `message` names it.
struct PictureChoice {
    bool accepted = false;
    QImage picture;
    QString message;
};
PictureChoice readChosenPicture(const QString &path);

// Writes `logo` as a bitmap of its own size into "Logo.bmp", replacing it
// whole; on a failure the old file stays as it was and records::FileError is
// thrown. Transparent parts become white.
void saveLogo(const QImage &logo);

// The file dialog of the logo: title and filter (JPEG first).
inline const QString kLogoDialogTitle = QStringLiteral("Selezionare il logo della Ditta in formato Jpeg o Bitmap.");
inline const QString kLogoDialogFilter = QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)");

} // namespace quotes
