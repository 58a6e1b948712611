#pragma once
// The PDF of a printout, the same bytes for a file and for the print system,
// and the document properties every PDF of the program carries: the
// document's name as title and subject, "Velmora 2.0" as author, creator and
// producer, in the document information (where most viewers look) and in the
// XMP metadata alike.

#include "report/Document.h"
#include "report/Render.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace report {

// Author, creator and producer of every PDF.
inline const QString kPdfAuthor = QStringLiteral("Velmora 2.0");

// The XMP metadata packet of a PDF named `title`.
QByteArray xmpMetadata(const QString &title);

// A PDF as Qt writes it, with an incremental update that gives it a document
// information dictionary holding title, subject, author, creator and producer
// (Qt writes only the title and the creator there); the creation date Qt
// wrote is kept. A PDF whose trailer cannot be read is returned as it is.
QByteArray withDocumentInfo(const QByteArray &pdf, const QString &title);

// The chosen pages of the laid-out document as a PDF (report/Render.h:
// paintPages), with its properties; empty when Qt could not make it.
QByteArray pdfBytes(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
                    Ink ink = Ink::Colour);
// Every page, in colour.
QByteArray pdfBytes(const Document &document);

} // namespace report
