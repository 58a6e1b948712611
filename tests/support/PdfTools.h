#pragma once
// PDFs read back with a real PDF reader (poppler-utils): the text as pdftotext
// gives it (pages separated by form feeds), the page count pdfinfo reports,
// and the picture list of pdfimages, whose column "type" says "smask" for a
// soft mask.

#include <QString>
#include <QStringList>

bool havePdfTools();
QString pdfText(const QString &path, bool layout = true);
int pdfPages(const QString &path);
// The document information and XMP metadata as pdfinfo prints them.
QString pdfInfo(const QString &path);
// The type column of every picture row of `pdfimages -list`: "image", "smask", ...
QStringList pdfPictureTypes(const QString &path);
