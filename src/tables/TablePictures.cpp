/*
 * Draws the table register's small pictures at the exact size they are shown. Each one is painted
 * on a Canvas and returned as a pixmap. Coordinates are fractions of the width and height, so each
 * picture scales with the size requested.
 */
#include "tables/TablePictures.h"

#include "ui/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tables {

using pictures::Canvas;
using pictures::Figure;

QPixmap waitress(int w, int h)
{
    Canvas c(w, h);
    // The figure takes the left 80% and the lower 88% of the canvas, leaving room above it for the
    // tray and the red dish on the tray. At 46x53, for example, the tray line runs at y ≈ 6.4.
    pictures::drawPerson(c.p, Figure::Waitress, QRectF(0, h * 0.12, w * 0.8, h * 0.88 - 1));
    c.p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 2));
    c.p.drawLine(QPointF(w * 0.55, h * 0.12), QPointF(w - 2, h * 0.12)); // tray
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0xC0, 0x20, 0x20));
    c.p.drawEllipse(QPointF(w * 0.8, h * 0.07), w * 0.07, h * 0.05);
    return c.done();
}

QPixmap waiter(int w, int h)
{
    Canvas c(w, h);
    pictures::drawPerson(c.p, Figure::Waiter, QRectF(1, 1, w - 2, h - 2));
    return c.done();
}

QPixmap cutlery(int w, int h)
{
    Canvas c(w, h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0xC8, 0x32, 0x32));
    c.p.drawRoundedRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.7), 4, 4); // napkin
    // The pen is at least 2 pixels wide and grows with the picture as w / 18. At 68 wide, for
    // example, it is about 3.8.
    c.p.setPen(QPen(QColor(0xD8, 0xD8, 0xD8), qMax(2.0, w / 18.0), Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(QPointF(w * 0.38, h * 0.05), QPointF(w * 0.38, h * 0.95)); // fork
    // Three tines at -5%, 0 and +5% of the width around the fork's shaft, each reaching down to
    // 30% of the height.
    for (int i = -1; i <= 1; ++i)
        c.p.drawLine(QPointF(w * 0.38 + i * w * 0.05, h * 0.05), QPointF(w * 0.38 + i * w * 0.05, h * 0.3));
    c.p.drawLine(QPointF(w * 0.62, h * 0.05), QPointF(w * 0.62, h * 0.95)); // knife
    return c.done();
}

QPixmap arrowLeft(int w, int h)
{
    Canvas c(w, h);
    QPainterPath a;
    // The arrow's point is at the left middle, and the head reaches to half the width. The shaft
    // runs between 30% and 70% of the height. The 1-pixel inset keeps every edge inside the
    // canvas.
    a.moveTo(1, h / 2.0);
    a.lineTo(w * 0.5, 1);
    a.lineTo(w * 0.5, h * 0.3);
    a.lineTo(w - 1, h * 0.3);
    a.lineTo(w - 1, h * 0.7);
    a.lineTo(w * 0.5, h * 0.7);
    a.lineTo(w * 0.5, h - 1);
    a.closeSubpath();
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0x2E, 0xA0, 0x3C));
    c.p.drawPath(a);
    return c.done();
}

} // namespace tables
