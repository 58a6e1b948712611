/*
 * Draws the booking screens' pictures in code: a table icon with its number and a state band, a
 * lunch or dinner scene, a plate for each service, and a bar button with a word. Each function
 * paints with the QPainter of a pictures::Canvas at the size asked and returns c.done(). Positions
 * and sizes are fractions of w and h, so each picture follows the requested size. No function
 * keeps state between calls.
 */
#include "bookings/BookingPictures.h"

#include "ui/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace bookingPictures {

namespace {

using pictures::Canvas;
using pictures::Figure;

// The size is in pixels and is passed straight to pictures::font; text is bold unless asked
// otherwise.
QFont pixelFont(int pixels, bool bold = true, const QString &family = QStringLiteral("DejaVu Sans"))
{
    return pictures::font(family, pixels, bold);
}

// A chair seen from above: a small rounded square.
void chair(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawRoundedRect(r, 2, 2);
}

} // namespace

// Red marks a booked table and green a free one. The same colour, darkened, is used for the number
// on the table top.
QPixmap tableIcon(int table, bool booked, int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    const QColor state = booked ? QColor(0xC6, 0x1B, 0x1B) : QColor(0x1E, 0x8C, 0x2E);
    // h * 0.3 is truncated to an int: h 40 gives a 12-pixel band and a 28-pixel drawing area, and
    // h 25 gives a band of 7.
    const int band = h * 0.3;
    const QRectF area(0, 0, w, h - band);
    // Chairs around the table
    const QColor chairColour(0x8B, 0x5A, 0x2B);
    const qreal cw = w * 0.14, ch = area.height() * 0.22;
    // Two chairs sit on the top edge and two on the bottom edge, at 22% and 64% of the width. One
    // square chair sits on each side.
    for (qreal x : {w * 0.22, w * 0.64}) {
        chair(p, QRectF(x, 1, cw, ch), chairColour);
        chair(p, QRectF(x, area.height() - ch - 1, cw, ch), chairColour);
    }
    chair(p, QRectF(1, area.height() / 2 - ch / 2, ch, ch), chairColour);
    chair(p, QRectF(w - ch - 1, area.height() / 2 - ch / 2, ch, ch), chairColour);
    // The table top with its number
    const QRectF top = area.adjusted(ch + 2, ch - 2, -ch - 2, -ch + 2);
    p.setPen(QPen(QColor(0x6B, 0x45, 0x20), 1));
    p.setBrush(QColor(0xF5, 0xE6, 0xC8));
    p.drawRoundedRect(top, 3, 3);
    p.setPen(state.darker(130));
    // The number's font is 95% of the table top's height, so it nearly fills the top.
    p.setFont(pixelFont(int(top.height() * 0.95)));
    p.drawText(top, Qt::AlignCenter, QString::number(table));
    // The state band
    const QRectF bandRect(0, h - band, w, band);
    p.setPen(Qt::NoPen);
    p.setBrush(state);
    p.drawRoundedRect(bandRect, 3, 3);
    p.setPen(Qt::white);
    p.setFont(pixelFont(int(band * 0.72)));
    p.drawText(bandRect, Qt::AlignCenter, booked ? QStringLiteral("PRENOTATO") : QStringLiteral("LIBERO"));
    return c.done();
}

// Dinner draws a night gradient with a pale moon, three figures, a shorter table and a candle.
// Lunch draws a light sky with a slightly larger sun and two figures.
QPixmap serviceScene(MealService service, int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    const bool dinner = service == MealService::Dinner;
    if (dinner) {
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor(0x1C, 0x27, 0x4A));
        sky.setColorAt(1, QColor(0x4A, 0x5A, 0x8A));
        p.fillRect(QRect(0, 0, w, h), sky);
        p.setBrush(QColor(0xFF, 0xF3, 0xB0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.5, h * 0.16), h * 0.08, h * 0.08);
    } else {
        p.fillRect(QRect(0, 0, w, h), QColor(0xEA, 0xF4, 0xFF));
        p.setBrush(QColor(0xFF, 0xD0, 0x40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.5, h * 0.16), h * 0.09, h * 0.09);
    }
    // Dinner figures are narrower (26% of the width) so that three fit, while lunch uses 32% for
    // two.
    const qreal guestW = dinner ? w * 0.26 : w * 0.32;
    pictures::drawPerson(p, Figure::Waitress, QRectF(w * 0.02, h * 0.18, guestW, h * 0.62));
    pictures::drawPerson(p, Figure::Waiter, QRectF(dinner ? w * 0.48 : w * 0.66, h * 0.18, guestW, h * 0.62));
    if (dinner)
        pictures::drawPerson(p, Figure::Waiter, QRectF(w * 0.74, h * 0.02, guestW, h * 0.78));
    // The laid table in front of them
    const QRectF table(w * 0.04, h * 0.68, dinner ? w * 0.68 : w * 0.92, h * 0.3);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(table, 3, 3);
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawEllipse(QPointF(table.left() + table.width() * 0.28, table.center().y()), h * 0.08, h * 0.05);
    p.drawEllipse(QPointF(table.left() + table.width() * 0.72, table.center().y()), h * 0.08, h * 0.05);
    if (dinner) {
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        // The candle is 4 pixels wide, centred on the table, and stands h * 0.12 above the table
        // top.
        p.drawRect(QRectF(table.center().x() - 2, table.top() - h * 0.12, 4, h * 0.12));
    }
    return c.done();
}

QPixmap plate(MealService service, int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    const QPointF mid(w / 2.0, h / 2.0);
    // Half the smaller side minus 2 keeps the outline inside the pixmap: 40x30 gives a radius of
    // 13, and the inner rim is at 0.7 of that.
    const qreal r = qMin(w, h) / 2.0 - 2;
    p.setPen(QPen(QColor(0xAA, 0xAA, 0xAA), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(mid, r, r);
    p.drawEllipse(mid, r * 0.7, r * 0.7);
    if (service == MealService::Lunch) {
        // Pasta: yellow curls with a touch of sauce
        p.setPen(QPen(QColor(0xE8, 0xB8, 0x30), qMax(1.5, r * 0.06)));
        p.setBrush(Qt::NoBrush);
        // Six arcs, each shifted right by 0.06r and down in three steps (i % 3). Each starts i *
        // 60 degrees round and spans 200 degrees; QPainter takes angles in sixteenths of a degree.
        for (int i = 0; i < 6; ++i)
            p.drawArc(QRectF(mid.x() - r * 0.5 + i * r * 0.06, mid.y() - r * 0.4 + (i % 3) * r * 0.1, r * 0.8, r * 0.6),
                      i * 60 * 16, 200 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0x20, 0x20));
        p.drawEllipse(mid, r * 0.18, r * 0.14);
    } else {
        // Vegetables: tomato, carrots and green leaves
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0xA0, 0x3A));
        p.drawEllipse(QPointF(mid.x() - r * 0.25, mid.y() - r * 0.15), r * 0.25, r * 0.16);
        p.drawEllipse(QPointF(mid.x() + r * 0.2, mid.y() + r * 0.25), r * 0.22, r * 0.14);
        p.setBrush(QColor(0xF0, 0x80, 0x20));
        p.drawEllipse(QPointF(mid.x() + r * 0.25, mid.y() - r * 0.2), r * 0.2, r * 0.08);
        p.drawEllipse(QPointF(mid.x() - r * 0.2, mid.y() + r * 0.3), r * 0.2, r * 0.08);
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.drawEllipse(mid, r * 0.16, r * 0.16);
    }
    return c.done();
}

// A dark rounded bar fills the middle 60% of the height. A blue disc h - 4 across sits at the
// left, and the word is centred in the space from x = h to 4 pixels before the right edge.
QPixmap barButton(const QString &word, int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    const QRectF bar(0, h * 0.2, w, h * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x15, 0x15));
    p.drawRoundedRect(bar, h * 0.3, h * 0.3);
    QRadialGradient disc(QPointF(h * 0.45, h * 0.45), h * 0.45);
    disc.setColorAt(0, QColor(0x7A, 0xB8, 0xF0));
    disc.setColorAt(1, QColor(0x1A, 0x4E, 0xA0));
    p.setBrush(disc);
    p.drawEllipse(QRectF(2, 2, h - 4, h - 4));
    p.setPen(Qt::white);
    p.setFont(pixelFont(int(h * 0.3)));
    p.drawText(QRectF(h, bar.top(), w - h - 4, bar.height()), Qt::AlignCenter, word);
    return c.done();
}

} // namespace bookingPictures
