#pragma once
// One page of a printout as a picture on white paper, at `dpi` dots per inch,
// painted by the printouts' one renderer: what a test looks at instead of paper.

#include "report/Render.h"

#include <QImage>
#include <QPainter>

inline QImage pageImage(const report::Document &document, int page, double dpi = 96)
{
    const double pixelsPerMm = dpi / 25.4;
    const QSizeF paper = document.paperMm();
    QImage image(qRound(paper.width() * pixelsPerMm), qRound(paper.height() * pixelsPerMm),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, document, document.pages().at(static_cast<size_t>(page)), pixelsPerMm);
    return image;
}
