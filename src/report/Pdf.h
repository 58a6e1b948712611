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

// A PDF as Qt writes it (one page tree, one cross-reference table) with an
// incremental update that orders its pages as `order` says: indices of its
// pages, which may come several times, or kBlankPage (report/PrintChoice.h)
// for a blank page. A page that comes again is a new page object on the same
// content, resources and paper: a copy costs about a hundred bytes, not its
// drawing. A blank page has the paper of the page before it.
// Empty when the PDF is not laid out so.
QByteArray withPageOrder(const QByteArray &pdf, const std::vector<size_t> &order);

// What repeats the pages of Qt's PDF by reference: withPageOrder, or in a
// test one that gives up, to see the way taken when Qt's PDF cannot be read.
using PageOrdering = QByteArray (*)(const QByteArray &pdf, const std::vector<size_t> &order);

// The chosen pages of the laid-out document as a PDF (report/Render.h:
// paintPages), with its properties; empty when Qt could not make it. Each
// page is drawn once however often `sequence` holds it, and repeated by
// `ordering`; where that cannot read Qt's PDF, every page is drawn where it
// comes instead.
QByteArray pdfBytes(const Document &document, const std::vector<Page> &pages, const std::vector<size_t> &sequence,
                    Ink ink = Ink::Colour, PageOrdering ordering = withPageOrder);
// Every page, in colour.
QByteArray pdfBytes(const Document &document);

} // namespace report
