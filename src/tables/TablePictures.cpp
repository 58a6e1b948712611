#include "tables/TablePictures.h"

#include "ui/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tables {

namespace {

using pictures::Canvas;

const QColor kSkin(0xF1, 0xC2, 0x9A);

void person(QPainter &p, qreal cx, qreal top, qreal w, qreal h, const QColor &clothes)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(cx, top + w * 0.18), w * 0.16, w * 0.16);
    p.setBrush(clothes);
    p.drawRoundedRect(QRectF(cx - w * 0.25, top + w * 0.38, w * 0.5, h - w * 0.38 - 1), w * 0.1, w * 0.1);
}

} // namespace

QPixmap waitress(int w, int h)
{
    Canvas c(w, h);
    person(c.p, w * 0.45, h * 0.12, w * 0.9, h * 0.88, QColor(0x30, 0x30, 0x30));
    c.p.setBrush(Qt::white);
    c.p.drawRect(QRectF(w * 0.3, h * 0.62, w * 0.3, h * 0.36)); // apron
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
    person(c.p, w * 0.5, 1, w * 0.95, h - 2, QColor(0x20, 0x20, 0x28));
    c.p.setBrush(Qt::white);
    c.p.drawRect(QRectF(w * 0.42, w * 0.4, w * 0.16, h * 0.25)); // shirt front
    c.p.setBrush(QColor(0xB0, 0x10, 0x10));
    c.p.drawRect(QRectF(w * 0.38, w * 0.4, w * 0.24, h * 0.03)); // bow tie
    return c.done();
}

QPixmap cutlery(int w, int h)
{
    Canvas c(w, h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0xC8, 0x32, 0x32));
    c.p.drawRoundedRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.7), 4, 4); // napkin
    c.p.setPen(QPen(QColor(0xD8, 0xD8, 0xD8), qMax(2.0, w / 18.0), Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(QPointF(w * 0.38, h * 0.05), QPointF(w * 0.38, h * 0.95)); // fork
    for (int i = -1; i <= 1; ++i)
        c.p.drawLine(QPointF(w * 0.38 + i * w * 0.05, h * 0.05), QPointF(w * 0.38 + i * w * 0.05, h * 0.3));
    c.p.drawLine(QPointF(w * 0.62, h * 0.05), QPointF(w * 0.62, h * 0.95)); // knife
    return c.done();
}

QPixmap arrowLeft(int w, int h)
{
    Canvas c(w, h);
    QPainterPath a;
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
