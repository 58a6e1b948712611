#pragma once
// PDFs read back with a real PDF reader (poppler-utils): the text as pdftotext
// gives it (pages separated by form feeds), the page count pdfinfo reports,
// and the picture list of pdfimages, whose column "type" says "smask" for a
// soft mask. And what a strict reader finds wrong with a PDF, which poppler
// would repair without a word.

#include <QString>
#include <QStringList>

bool havePdfTools();
QString pdfText(const QString &path, bool layout = true);
int pdfPages(const QString &path);
// The document information and XMP metadata as pdfinfo prints them.
QString pdfInfo(const QString &path);
// The size of each page in points, rounded, as pdfinfo gives it ("595x842").
QStringList pdfPageSizes(const QString &path);
// The type column of every picture row of `pdfimages -list`: "image", "smask", ...
QStringList pdfPictureTypes(const QString &path);

bool haveQpdf();
// What is wrong with the PDF at `path` for a strict reader: `qpdf --check`
// with no error and no warning (a repaired cross-reference is a warning),
// and cross-reference entries of exactly 20 bytes, which qpdf does not ask
// for. Empty when nothing is.
QString strictPdfFaults(const QString &path);
