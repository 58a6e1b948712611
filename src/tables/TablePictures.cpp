#include "tables/TablePictures.h"

#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tables {

namespace {

using pictures::Canvas;

const QColor kWood(0x8B, 0x5A, 0x2B);
const QColor kSkin(0xF1, 0xC2, 0x9A);
const QColor kGreen(0x1D, 0x7A, 0x3A);

void person(QPainter &p, qreal cx, qreal top, qreal w, qreal h, const QColor &clothes)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(cx, top + w * 0.18), w * 0.16, w * 0.16);
    p.setBrush(clothes);
    p.drawRoundedRect(QRectF(cx - w * 0.25, top + w * 0.38, w * 0.5, h - w * 0.38 - 1), w * 0.1, w * 0.1);
}

} // namespace

QPixmap laidTable(int w, int h)
{
    Canvas c(w, h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kWood);
    const qreal cw = w * 0.16, ch = h * 0.22;
    c.p.drawRoundedRect(QRectF(w * 0.5 - cw / 2, 1, cw, ch), 3, 3);                // back chairs
    c.p.drawRoundedRect(QRectF(w * 0.5 - cw / 2, h - ch - 1, cw, ch), 3, 3);
    c.p.drawRoundedRect(QRectF(1, h * 0.5 - ch / 2, cw, ch), 3, 3);
    c.p.drawRoundedRect(QRectF(w - cw - 1, h * 0.5 - ch / 2, cw, ch), 3, 3);
    c.p.setBrush(QColor(0xF5, 0xF5, 0xF0));
    c.p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 1.5));
    const QRectF top(w * 0.15, h * 0.2, w * 0.7, h * 0.6);
    c.p.drawRoundedRect(top, 4, 4);
    c.p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    c.p.setBrush(Qt::white);
    c.p.drawEllipse(QPointF(top.center().x() - top.width() * 0.22, top.center().y()), h * 0.1, h * 0.1);
    c.p.drawEllipse(QPointF(top.center().x() + top.width() * 0.22, top.center().y()), h * 0.1, h * 0.1);
    return c.done();
}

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

QPixmap spreadsheet(int w, int h)
{
    Canvas c(w, h);
    c.p.setPen(QPen(kGreen, 1));
    c.p.setBrush(Qt::white);
    const QRectF sheet(w * 0.15, 1, w * 0.8, h - 2);
    c.p.drawRect(sheet);
    for (int i = 1; i < 5; ++i)
        c.p.drawLine(QPointF(sheet.left(), sheet.top() + i * sheet.height() / 5),
                     QPointF(sheet.right(), sheet.top() + i * sheet.height() / 5));
    c.p.drawLine(QPointF(sheet.center().x(), sheet.top()), QPointF(sheet.center().x(), sheet.bottom()));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kGreen);
    const QRectF badge(1, h * 0.25, w * 0.55, h * 0.5);
    c.p.drawRoundedRect(badge, 2, 2);
    c.p.setPen(QPen(Qt::white, qMax(2.0, w / 12.0)));
    c.p.drawLine(badge.topLeft() + QPointF(badge.width() * 0.25, badge.height() * 0.2),
                 badge.bottomRight() - QPointF(badge.width() * 0.25, badge.height() * 0.2));
    c.p.drawLine(QPointF(badge.right() - badge.width() * 0.25, badge.top() + badge.height() * 0.2),
                 QPointF(badge.left() + badge.width() * 0.25, badge.bottom() - badge.height() * 0.2));
    return c.done();
}

QPixmap exitDoor(int w, int h)
{
    Canvas c(w, h);
    c.p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    c.p.setBrush(kWood);
    c.p.drawRect(QRectF(w * 0.1, 1, w * 0.55, h - 2));
    c.p.setBrush(Qt::yellow);
    c.p.drawEllipse(QPointF(w * 0.55, h * 0.5), 2, 2);
    c.p.setPen(QPen(QColor(0xC0, 0x20, 0x20), qMax(2.0, w / 10.0), Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(QPointF(w * 0.45, h * 0.5), QPointF(w - 2, h * 0.5));
    c.p.drawLine(QPointF(w - 2, h * 0.5), QPointF(w * 0.8, h * 0.38));
    c.p.drawLine(QPointF(w - 2, h * 0.5), QPointF(w * 0.8, h * 0.62));
    return c.done();
}

} // namespace tables
