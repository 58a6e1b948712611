/*
 * Draws every picture the program shows with QPainter at run time instead of loading image files.
 * Each public function builds a Canvas, paints shapes, gradients and text in coordinates that are
 * fractions of the requested width and height, and returns the finished pixmap from done(), so one
 * drawing serves any size. People come from drawPerson, which the tiles and person() share. A few
 * pictures build on others: splash embeds logo and title, and heading draws a caller's icon beside
 * text fitted by headingFont.
 */
#include "ui/Pictures.h"

#include "ui/Widgets.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace pictures {

// Filling with transparent is needed because a new QPixmap's contents are undefined, and every
// picture leaves some areas unpainted.
QPixmap blank(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The pixmap must be initialised before the painter that opens on it; this depends on pixmap being
// declared before p in the struct.
Canvas::Canvas(int w, int h) : pixmap(blank(w, h)), p(&pixmap)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Ending the painter first flushes all painting into the pixmap before it is handed back, so
// done() belongs after the last draw call.
QPixmap Canvas::done()
{
    p.end();
    return pixmap;
}

// Clamping to at least one pixel means a tiny picture whose size formula rounds down to zero still
// asks for a positive pixel size.
QFont font(const QString &family, int pixels, bool bold) { return ui::font(family, qMax(1, pixels), bold); }

namespace {

// A tablecloth ellipse filling r with two white plates on it, each placed 22% of the width either
// side of the centre. Plate radii are 28% of the height across and 60% of that down, which makes
// the plates look seen at an angle.
void drawTable(QPainter &p, QRectF r, const QColor &cloth)
{
    p.setPen(Qt::NoPen);
    p.setBrush(cloth);
    p.drawEllipse(r);
    p.setBrush(Qt::white);
    const qreal plate = r.height() * 0.28;
    p.drawEllipse(QPointF(r.center().x() - r.width() * 0.22, r.center().y()), plate, plate * 0.6);
    p.drawEllipse(QPointF(r.center().x() + r.width() * 0.22, r.center().y()), plate, plate * 0.6);
}

const QColor kSkin(0xF2, 0xC9, 0xA0);
const QColor kHair(0x6B, 0x3E, 0x1E);
const QColor kOutline(0x33, 0x33, 0x33);
const QColor kSuit(0x22, 0x22, 0x2A);
const QColor kBowTie(0xB0, 0x10, 0x10);

// The open document a reader holds in front of the chest, with hands at its
// lower corners.
void drawDocument(QPainter &p, const QRectF &sheet)
{
    // Draws the sheet first, then its text lines, then the hands, so the hands lie over the
    // sheet's lower corners.
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    // The line thickness follows the sheet's height but never drops below one pixel.
    p.setPen(QPen(QColor(0x70, 0x80, 0x90), qMax(1.0, sheet.height() / 14)));
    const int lines = 4;
    for (int i = 1; i <= lines; ++i) {
        // The four lines split the height into five equal bands. For a 50-pixel sheet they sit 10,
        // 20, 30 and 40 pixels below its top.
        const qreal y = sheet.top() + i * sheet.height() / (lines + 1);
        // Every line but the last stops 15% short of the right edge; the last stops 40% short,
        // like the end of a paragraph.
        const qreal right = sheet.right() - sheet.width() * (i == lines ? 0.4 : 0.15);
        p.drawLine(QPointF(sheet.left() + sheet.width() * 0.15, y), QPointF(right, y));
    }
    p.setPen(QPen(kSkin.darker(130), 1));
    p.setBrush(kSkin);
    const qreal hand = sheet.width() * 0.14;
    // Each hand is a circle centred on a lower corner's x, raised by its own radius so that it
    // rests on the bottom edge.
    p.drawEllipse(QPointF(sheet.left(), sheet.bottom() - hand), hand, hand);
    p.drawEllipse(QPointF(sheet.right(), sheet.bottom() - hand), hand, hand);
}

} // namespace

void drawPerson(QPainter &p, Figure who, const QRectF &r, const QColor &clothes)
{
    // save/restore keeps the caller's pen and brush intact, because every part below changes them.
    p.save();
    const bool cook = who == Figure::Cook || who == Figure::FemaleCook;
    const bool waiter = who == Figure::Waiter || who == Figure::Waitress;
    const bool woman = who == Figure::FemaleCook || who == Figure::Waitress;
    const qreal cx = r.center().x();
    // The head is limited by both width and height so it stays in proportion in wide and in tall
    // frames. For a 60×100 frame, head = min(21.6, 32) = 21.6.
    const qreal head = qMin(r.width() * 0.36, r.height() * 0.32);
    const qreal hatH = head * 0.9;
    // A cook's hat stands above the head and must stay inside the frame.
    const qreal headTop = r.top() + (cook ? hatH * 1.25 : qMax(r.height() * 0.08, head * 0.06));
    // The body starts just above the chin; the head is painted afterwards and covers the neck
    // join.
    const qreal bodyTop = headTop + head * 0.95;

    QPainterPath body;
    // The torso is one closed shape: from the lower-left corner a curve rises to the shoulder
    // point at the centre of bodyTop, and a mirrored curve falls to the lower-right corner.
    body.moveTo(cx - r.width() * 0.42, r.bottom());
    body.quadTo(cx - r.width() * 0.45, bodyTop, cx, bodyTop);
    body.quadTo(cx + r.width() * 0.45, bodyTop, cx + r.width() * 0.42, r.bottom());
    body.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    // Uniform wins over the requested colour: cooks are always white and waiters always dark, so
    // clothes only affects guests and readers.
    p.setBrush(cook ? QColor(Qt::white) : waiter ? kSuit : clothes);
    p.drawPath(body);
    if (waiter) {
        // White shirt and a bow tie
        QPainterPath shirt;
        // The shirt is a white triangle from just below the collar line down to a point at the
        // bottom centre, so the suit shows on either side.
        shirt.moveTo(cx - r.width() * 0.12, bodyTop + 2);
        shirt.lineTo(cx + r.width() * 0.12, bodyTop + 2);
        shirt.lineTo(cx, r.bottom());
        shirt.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(shirt);
        p.setBrush(kBowTie);
        const qreal t = bodyTop + head * 0.2, s = head * 0.22;
        // The bow tie is two triangles meeting at the centre point t. Each is s wide and 1.2·s
        // tall.
        p.drawPolygon(QPolygonF({QPointF(cx, t), QPointF(cx - s, t - s * 0.6), QPointF(cx - s, t + s * 0.6)}));
        p.drawPolygon(QPolygonF({QPointF(cx, t), QPointF(cx + s, t - s * 0.6), QPointF(cx + s, t + s * 0.6)}));
    } else if (cook) {
        // Buttons of the jacket
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x55, 0x55, 0x55));
        const qreal button = qMax(1.2, head * 0.05);
        for (int i = 1; i <= 3; ++i)
            p.drawEllipse(QPointF(cx, bodyTop + i * (r.bottom() - bodyTop) / 4.0), button, button);
    }
    if (woman) { // hair, behind the head
        p.setBrush(kHair);
        p.setPen(Qt::NoPen);
        // Hair is painted before the face and is a little wider and taller than the head, so it
        // shows only as a rim around the face.
        p.drawEllipse(QRectF(cx - head * 0.62, headTop - head * 0.05, head * 1.24, head * 1.2));
    }
    p.setPen(QPen(kSkin.darker(150), 1));
    p.setBrush(kSkin);
    p.drawEllipse(QRectF(cx - head / 2, headTop, head, head));
    // Eyes, lowered on the page for a reader, and a smile
    const bool reading = who == Figure::Reader;
    // A reader's eyes sit at half the head's height instead of 42%, so the figure appears to look
    // down at the page.
    const qreal eyes = headTop + head * (reading ? 0.5 : 0.42);
    p.setBrush(kOutline);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(cx - head * 0.17, eyes), head * 0.05, head * 0.05);
    p.drawEllipse(QPointF(cx + head * 0.17, eyes), head * 0.05, head * 0.05);
    p.setPen(QPen(QColor(0x99, 0x33, 0x33), qMax(1.0, head * 0.04)));
    p.setBrush(Qt::NoBrush);
    // QPainter angles are in sixteenths of a degree. The arc runs from 200° through 140° to 340°,
    // the lower part of the ellipse, which gives a smile.
    p.drawArc(QRectF(cx - head * 0.2, headTop + head * 0.48, head * 0.4, head * 0.3), 200 * 16, 140 * 16);
    if (cook) {
        p.setPen(QPen(QColor(0xAA, 0xAA, 0xAA), 1));
        p.setBrush(Qt::white);
        const qreal hatW = head * 1.1;
        // The hat is a band across the forehead with three overlapping puffs above it; the highest
        // puff reaches headTop − 1.25·hatH, the space reserved when headTop was computed.
        p.drawRect(QRectF(cx - hatW / 2, headTop - hatH * 0.35, hatW, hatH * 0.4));
        p.drawEllipse(QRectF(cx - hatW * 0.7, headTop - hatH * 1.05, hatW * 0.8, hatH * 0.85));
        p.drawEllipse(QRectF(cx - hatW * 0.1, headTop - hatH * 1.05, hatW * 0.8, hatH * 0.85));
        p.drawEllipse(QRectF(cx - hatW * 0.4, headTop - hatH * 1.25, hatW * 0.8, hatH * 0.85));
    }
    if (reading) {
        // The sheet is 56% of the frame's width and 62% of the torso's height. It is lifted 12% of
        // the torso's height above the bottom so that the hands drawn at its lower corners still
        // fit inside the frame.
        const qreal sheetW = r.width() * 0.56, sheetH = (r.bottom() - bodyTop) * 0.62;
        drawDocument(p, QRectF(cx - sheetW / 2, r.bottom() - sheetH - (r.bottom() - bodyTop) * 0.12, sheetW, sheetH));
    }
    p.restore();
}

QPixmap person(Figure who, int w, int h, const QColor &clothes)
{
    Canvas c(w, h);
    // The figure is inset 8% on each side and 1 pixel at top and bottom, so the outline strokes
    // are not cut off at the pixmap's edge.
    drawPerson(c.p, who, QRectF(w * 0.08, 1, w * 0.84, h - 2), clothes);
    return c.done();
}

QPixmap tile(Tile which, int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    // Only Cena counts as evening; it switches the sky, floor and cloth colours and later chooses
    // a moon instead of a sun.
    const bool evening = which == Tile::Cena;
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, evening ? QColor(0x1B, 0x1F, 0x4A) : QColor(0xFF, 0xF4, 0xD6));
    sky.setColorAt(1, evening ? QColor(0x6A, 0x3B, 0x5E) : QColor(0xE8, 0xC9, 0x8F));
    p.fillRect(QRect(0, 0, w, h), sky);
    // The floor band fills the lowest 28% of the tile over the sky gradient.
    p.fillRect(QRectF(0, h * 0.72, w, h * 0.28), evening ? QColor(0x3A, 0x26, 0x2A) : QColor(0xB0, 0x7A, 0x48));
    const QColor cloth = evening ? QColor(0xE9, 0xE4, 0xF0) : QColor(0xFF, 0xFF, 0xFF);
    // A person whose head is centred on `head`, `size` tall down to the waist.
    const auto figure = [&p](Figure who, QPointF head, qreal size, const QColor &clothes = kGuestClothes) {
        // Maps a head position and size to drawPerson's frame: 0.9·size wide, centred on head.x,
        // starting 0.22·size above head.y and 1.17·size tall.
        drawPerson(p, who, QRectF(head.x() - size * 0.45, head.y() - size * 0.22, size * 0.9, size * 1.17), clothes);
    };
    switch (which) {
    case Tile::Clienti:
        figure(Figure::Guest, {w * 0.25, h * 0.35}, h * 0.5, QColor(0x8E, 0x2B, 0x2B));
        figure(Figure::Guest, {w * 0.75, h * 0.35}, h * 0.5, QColor(0x2B, 0x4E, 0x8E));
        drawTable(p, QRectF(w * 0.28, h * 0.62, w * 0.44, h * 0.22), cloth);
        break;
    case Tile::Personale:
        figure(Figure::Cook, {w * 0.35, h * 0.32}, h * 0.6);
        figure(Figure::Waitress, {w * 0.65, h * 0.32}, h * 0.6);
        break;
    case Tile::Tavoli:
        for (int i = 0; i < 3; ++i)
            drawTable(p, QRectF(w * (0.06 + i * 0.32), h * (0.45 + (i % 2) * 0.18), w * 0.26, h * 0.2), cloth);
        break;
    case Tile::Pranzo:
    case Tile::Cena:
        // Pranzo and Cena share this scene. The sun and the moon sit in the same top-right spot,
        // and the moon is slightly smaller.
        if (evening) {
            p.setBrush(QColor(0xFF, 0xF2, 0xB0));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(w * 0.85, h * 0.18), h * 0.08, h * 0.08);
        } else {
            p.setBrush(QColor(0xFF, 0xD0, 0x40));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(w * 0.85, h * 0.18), h * 0.1, h * 0.1);
        }
        figure(Figure::Waiter, {w * 0.2, h * 0.3}, h * 0.6);
        figure(Figure::Guest, {w * 0.55, h * 0.4}, h * 0.45, QColor(0x7A, 0x1F, 0x3D));
        figure(Figure::Guest, {w * 0.8, h * 0.4}, h * 0.45, QColor(0x1F, 0x5A, 0x3D));
        drawTable(p, QRectF(w * 0.5, h * 0.66, w * 0.4, h * 0.2), cloth);
        break;
    case Tile::Menu:
        figure(Figure::Guest, {w * 0.3, h * 0.35}, h * 0.5, QColor(0x5A, 0x3D, 0x1F));
        figure(Figure::Guest, {w * 0.7, h * 0.35}, h * 0.5, QColor(0x3D, 0x1F, 0x5A));
        p.setBrush(QColor(0x7B, 0x1E, 0x1E));
        p.drawRect(QRectF(w * 0.38, h * 0.5, w * 0.24, h * 0.3));
        p.setPen(QPen(QColor(0xF0, 0xD0, 0x80), 2));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(w * 0.41, h * (0.56 + i * 0.06)), QPointF(w * 0.59, h * (0.56 + i * 0.06)));
        break;
    }
    // A faint border drawn last over everything. The half-pixel offset puts the 1-pixel line on
    // whole pixels so it stays sharp.
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return c.done();
}

QPixmap textStrip(const QString &text, int w, int h, const QColor &background)
{
    Canvas c(w, h);
    c.p.fillRect(QRect(0, 0, w, h), background);
    c.p.setPen(Qt::white);
    // The font is about half the strip's height and never below 9 pixels; a 22-pixel strip gets 11
    // pixels. The text area is inset 6 pixels on each side.
    c.p.setFont(font(QStringLiteral("Verdana"), qMax(9, h * 11 / 22), false));
    c.p.drawText(QRect(6, 0, w - 12, h), Qt::AlignCenter, text);
    return c.done();
}

QPixmap captionStrip(const QString &text, int w, int h)
{
    Canvas c(w, h);
    QLinearGradient bar(0, 0, 0, h);
    bar.setColorAt(0, QColor(0x2A, 0x5C, 0xA8));
    bar.setColorAt(1, QColor(0x17, 0x3B, 0x75));
    c.p.fillRect(QRect(0, 0, w, h), bar);
    c.p.setPen(Qt::white);
    // The font is two fifths of the bar's height (38 → 15 pixels), and the caption is always drawn
    // in capitals.
    c.p.setFont(font(QStringLiteral("Verdana"), h * 2 / 5));
    c.p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text.toUpper());
    return c.done();
}

QPixmap logo(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    const QRectF disc(1, 1, w - 2, h - 2);
    // The radial gradient runs from light at the centre to dark at the rim, which shades the disc
    // like a sphere.
    QRadialGradient green(disc.center(), disc.width() / 2);
    green.setColorAt(0, QColor(0x4C, 0xAF, 0x50));
    green.setColorAt(1, QColor(0x1B, 0x5E, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(disc);
    // Round caps and a stroke of at least 2 pixels (w/18 for larger logos) keep the cutlery
    // legible at small sizes.
    p.setPen(QPen(Qt::white, qMax(2.0, w / 18.0), Qt::SolidLine, Qt::RoundCap));
    const qreal top = h * 0.22, bottom = h * 0.8;
    // Fork: three tines and a handle.
    const qreal fx = w * 0.38;
    // The three tines are 5% of the width apart, from the top down to 40% of the height, where a
    // crossbar joins them to the handle.
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(fx + i * w * 0.05, top), QPointF(fx + i * w * 0.05, h * 0.4));
    p.drawLine(QPointF(fx - w * 0.05, h * 0.4), QPointF(fx + w * 0.05, h * 0.4));
    p.drawLine(QPointF(fx, h * 0.4), QPointF(fx, bottom));
    // Knife: a blade and a handle.
    const qreal kx = w * 0.62;
    QPainterPath blade;
    blade.moveTo(kx, top);
    // The blade is a curve that bulges right from the top down to half the height. The open path
    // is filled white, and the fill closes it back along the spine, which the next line draws.
    blade.quadTo(kx + w * 0.1, h * 0.35, kx, h * 0.5);
    p.setBrush(Qt::white);
    p.drawPath(blade);
    p.drawLine(QPointF(kx, top), QPointF(kx, bottom));
    return c.done();
}

QPixmap title(const QString &text, int w, int h, const QColor &colour)
{
    Canvas c(w, h);
    // Italic lettering nine tenths of the picture's height, centred; this picture has no
    // background, only the text.
    QFont f = font(QStringLiteral("DejaVu Serif"), h * 9 / 10);
    f.setItalic(true);
    c.p.setFont(f);
    c.p.setPen(colour);
    c.p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    return c.done();
}

QPixmap versionBadge(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    QPainterPath star;
    const QPointF centre(w / 2.0, h / 2.0);
    const int points = 12;
    for (int i = 0; i < points * 2; ++i) {
        // The 24 vertices alternate between an outer radius of 49% and an inner radius of 40% of
        // the shorter side, giving 12 shallow points.
        const qreal r = (i % 2 ? 0.40 : 0.49) * qMin(w, h);
        // The angle moves π/12 per vertex and starts at −π/2, so the first outer point is straight
        // up.
        const qreal a = M_PI * i / points - M_PI / 2;
        const QPointF pt(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
        // The first vertex starts the path and each later one extends it.
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawPath(star);
    p.setPen(Qt::white);
    p.setFont(font(QStringLiteral("Verdana"), h * 3 / 10));
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QStringLiteral("2.0"));
    return c.done();
}

static QPixmap roundIcon(int w, int h, const QColor &fill, const QString &glyph,
                         const QString &family = QStringLiteral("DejaVu Serif"))
{
    Canvas c(w, h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(fill);
    c.p.drawEllipse(QRectF(1, 1, w - 2, h - 2));
    c.p.setPen(Qt::white);
    c.p.setFont(font(family, h * 7 / 10));
    c.p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, glyph);
    return c.done();
}

QPixmap info(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    QPainterPath balloon;
    // The balloon body uses the top 78% of the height. The tail triangle starts inside it at 70%
    // and reaches the bottom edge.
    balloon.addRoundedRect(QRectF(1, 1, w - 2, h * 0.78), w * 0.25, h * 0.25);
    QPainterPath tail;
    tail.moveTo(w * 0.3, h * 0.7);
    tail.lineTo(w * 0.25, h - 1);
    tail.lineTo(w * 0.5, h * 0.75);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x6F, 0xC8));
    // Uniting the two paths gives one outline, so the tail and the body fill as a single shape
    // with no seam.
    p.drawPath(balloon.united(tail));
    p.setPen(Qt::white);
    p.setFont(font(QStringLiteral("DejaVu Serif"), h * 6 / 10));
    // The letter is centred in the top 80% only, inside the balloon body and not over the tail.
    p.drawText(QRectF(0, 0, w, h * 0.8), Qt::AlignCenter, QStringLiteral("i"));
    return c.done();
}

QPixmap question(int w, int h) { return roundIcon(w, h, QColor(0x1E, 0x6F, 0xC8), QStringLiteral("?")); }
QPixmap copyright(int w, int h)
{
    return roundIcon(w, h, QColor(0x55, 0x55, 0x55), QStringLiteral("c"), QStringLiteral("DejaVu Sans"));
}

QPixmap cross(int w, int h)
{
    Canvas c(w, h);
    // Stroke width is a sixth of the width and at least 2 pixels. The lines are inset 3 pixels so
    // the round caps stay inside the pixmap.
    c.p.setPen(QPen(QColor(0xB7, 0x1C, 0x1C), qMax(2, w / 6), Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(QPointF(3, 3), QPointF(w - 3, h - 3));
    c.p.drawLine(QPointF(w - 3, 3), QPointF(3, h - 3));
    return c.done();
}

QPixmap padlock(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), qMax(2.0, w / 8.0)));
    p.setBrush(Qt::NoBrush);
    // The shackle is the upper half (0° to 180°) of an ellipse. Its two short legs run down into
    // the body, which is drawn after it and covers their ends.
    p.drawArc(QRectF(w * 0.25, h * 0.08, w * 0.5, h * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(w * 0.25, h * 0.38), QPointF(w * 0.25, h * 0.45));
    p.drawLine(QPointF(w * 0.75, h * 0.38), QPointF(w * 0.75, h * 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD4, 0xA0, 0x17));
    p.drawRoundedRect(QRectF(w * 0.12, h * 0.42, w * 0.76, h * 0.52), 4, 4);
    p.setBrush(QColor(0x40, 0x30, 0x10));
    // The keyhole is a dark circle with a slot below it.
    p.drawEllipse(QPointF(w * 0.5, h * 0.62), w * 0.07, w * 0.07);
    p.drawRect(QRectF(w * 0.47, h * 0.62, w * 0.06, h * 0.16));
    return c.done();
}

QPixmap key(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    p.setPen(QPen(QColor(0xD4, 0xA0, 0x17), qMax(3.0, h / 7.0), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The bow is an open ring on the left, the shaft runs from its right side almost to the edge,
    // and two teeth of different lengths hang below the shaft.
    p.drawEllipse(QRectF(w * 0.08, h * 0.3, w * 0.35, h * 0.4));
    p.drawLine(QPointF(w * 0.43, h * 0.5), QPointF(w * 0.92, h * 0.5));
    p.drawLine(QPointF(w * 0.8, h * 0.5), QPointF(w * 0.8, h * 0.68));
    p.drawLine(QPointF(w * 0.68, h * 0.5), QPointF(w * 0.68, h * 0.64));
    return c.done();
}

QPixmap pdf(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    // A white page narrower than the icon, crossed by a red band that spans the full width, with
    // the label centred in the band.
    p.drawRect(QRectF(w * 0.15, 1, w * 0.7, h - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawRect(QRectF(0, h * 0.55, w, h * 0.35));
    p.setPen(Qt::white);
    p.setFont(font(QStringLiteral("DejaVu Sans"), h * 3 / 10));
    p.drawText(QRectF(0, h * 0.55, w, h * 0.35), Qt::AlignCenter, QStringLiteral("PDF"));
    return c.done();
}

QPixmap envelope(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x6B), 1));
    p.setBrush(QColor(0xFF, 0xF8, 0xE1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    // The flap is two lines from the top corners meeting 60% of the way down the middle.
    p.drawLine(QPointF(0.5, 0.5), QPointF(w / 2.0, h * 0.6));
    p.drawLine(QPointF(w - 0.5, 0.5), QPointF(w / 2.0, h * 0.6));
    return c.done();
}

QPixmap globe(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    // A 2-pixel inset matches the 2-pixel pen, so the outline is not clipped.
    const QRectF r(2, 2, w - 4, h - 4);
    p.setPen(QPen(QColor(0x1E, 0x6F, 0xC8), 2));
    p.setBrush(QColor(0xE3, 0xF2, 0xFD));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    // One meridian ellipse two fifths of the globe's width, plus the equator and the central axis.
    p.drawEllipse(QRectF(r.center().x() - r.width() / 5, r.top(), r.width() * 2 / 5, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    return c.done();
}

QRect headingTextArea(int w, int h)
{
    // The icon is a square h − 8 on a side, set 4 pixels from the top-left. The words start 12
    // pixels after the icon and keep 4 pixels clear on the right. For w = 400, h = 48 the area
    // starts at x = 56 and is 340 wide.
    const int side = h - 8;
    return QRect(side + 16, 0, w - side - 20, h);
}

QFont headingFont(const QString &text, int w, int h)
{
    // The words are as large as the height allows, and smaller when that would
    // run them past the picture's right edge.
    const int room = headingTextArea(w, h).width();
    // Starts at two fifths of the height. Because font() defaults to bold, the width test measures
    // bold text.
    QFont f = font(QStringLiteral("DejaVu Serif"), h * 2 / 5);
    // Shrinks one pixel at a time until the text fits the area's width. It stops at 1 pixel even
    // if the text is still too wide.
    while (f.pixelSize() > 1 && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

QPixmap heading(const QString &text, const QPixmap &icon, int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    const int side = h - 8;
    // The caller's icon is scaled into the square that headingTextArea leaves room for. Both must
    // use the same h − 8 side.
    p.drawPixmap(QRect(4, 4, side, side), icon);
    p.setPen(QColor(0x1F, 0x3A, 0x6B));
    p.setFont(headingFont(text, w, h));
    // Not clipped to its area: the font is chosen so that the words fit it.
    p.drawText(headingTextArea(w, h), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text);
    return c.done();
}

QPixmap splash(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    // A diagonal gradient from the top-left to the bottom-right corner.
    QLinearGradient back(0, 0, w, h);
    back.setColorAt(0, QColor(0x35, 0x25, 0x25));
    back.setColorAt(1, QColor(0x8D, 0x5B, 0x3A));
    p.fillRect(QRect(0, 0, w, h), back);
    // The content sits at fixed pixel offsets: a 140-pixel logo centred at y = 40, the title band
    // from 200 to 280, and the subtitle from 290 to 350, whatever the height.
    p.drawPixmap(QRect(w / 2 - 70, 40, 140, 140), logo(140, 140));
    p.drawPixmap(QRect(0, 200, w, 80), title(QStringLiteral("Velmora 2.0"), w, 80, Qt::white));
    p.setPen(QColor(0xF5, 0xE6, 0xCC));
    p.setFont(font(QStringLiteral("Verdana"), 16, false));
    p.drawText(QRect(0, 290, w, 60), Qt::AlignCenter,
               QStringLiteral("Prenotazioni, clienti, personale e menu concordati"));
    return c.done();
}

namespace {
const QColor kWood(0x8B, 0x5A, 0x2B);
const QColor kSheetGreen(0x1D, 0x7A, 0x3A);
} // namespace

// A laid table with four chairs, seen from above.
QPixmap laidTable(int w, int h)
{
    // Chairs are drawn first so that the tabletop, drawn next, overlaps their inner ends.
    Canvas c(w, h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kWood);
    // All four chairs use the same cw × ch rectangle, placed 1 pixel in from the middle of each
    // edge.
    const qreal cw = w * 0.16, ch = h * 0.22;
    c.p.drawRoundedRect(QRectF(w * 0.5 - cw / 2, 1, cw, ch), 3, 3); // back chairs
    c.p.drawRoundedRect(QRectF(w * 0.5 - cw / 2, h - ch - 1, cw, ch), 3, 3);
    c.p.drawRoundedRect(QRectF(1, h * 0.5 - ch / 2, cw, ch), 3, 3);
    c.p.drawRoundedRect(QRectF(w - cw - 1, h * 0.5 - ch / 2, cw, ch), 3, 3);
    c.p.setBrush(QColor(0xF5, 0xF5, 0xF0));
    c.p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 1.5));
    const QRectF top(w * 0.15, h * 0.2, w * 0.7, h * 0.6);
    c.p.drawRoundedRect(top, 4, 4);
    c.p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    c.p.setBrush(Qt::white);
    // Two plates 22% of the tabletop's width either side of its centre, with a radius of a tenth
    // of the height.
    c.p.drawEllipse(QPointF(top.center().x() - top.width() * 0.22, top.center().y()), h * 0.1, h * 0.1);
    c.p.drawEllipse(QPointF(top.center().x() + top.width() * 0.22, top.center().y()), h * 0.1, h * 0.1);
    return c.done();
}

QPixmap spreadsheet(int w, int h)
{
    Canvas c(w, h);
    c.p.setPen(QPen(kSheetGreen, 1));
    c.p.setBrush(Qt::white);
    const QRectF sheet(w * 0.15, 1, w * 0.8, h - 2);
    c.p.drawRect(sheet);
    // Four rules cut the sheet into five rows, and one line down the middle makes two columns.
    for (int i = 1; i < 5; ++i)
        c.p.drawLine(QPointF(sheet.left(), sheet.top() + i * sheet.height() / 5),
                     QPointF(sheet.right(), sheet.top() + i * sheet.height() / 5));
    c.p.drawLine(QPointF(sheet.center().x(), sheet.top()), QPointF(sheet.center().x(), sheet.bottom()));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kSheetGreen);
    // The badge is drawn after the sheet and overlaps its left part. The white cross is inset by a
    // quarter of the badge's width and a fifth of its height.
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
    // A door panel in the left part, a small knob near its right edge, and a red arrow that leaves
    // through the door and points to the right edge.
    c.p.drawRect(QRectF(w * 0.1, 1, w * 0.55, h - 2));
    c.p.setBrush(Qt::yellow);
    c.p.drawEllipse(QPointF(w * 0.55, h * 0.5), 2, 2);
    c.p.setPen(QPen(QColor(0xC0, 0x20, 0x20), qMax(2.0, w / 10.0), Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(QPointF(w * 0.45, h * 0.5), QPointF(w - 2, h * 0.5));
    c.p.drawLine(QPointF(w - 2, h * 0.5), QPointF(w * 0.8, h * 0.38));
    c.p.drawLine(QPointF(w - 2, h * 0.5), QPointF(w * 0.8, h * 0.62));
    return c.done();
}

// A printer, with a magnifying glass for the preview.
QPixmap printer(int w, int h, bool lens)
{
    Canvas c(w, h);
    c.p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    c.p.setBrush(Qt::white);
    // Drawn in stacking order: the input sheet, then the body over its lower part, then the output
    // sheet over the body.
    c.p.drawRect(QRectF(w * 0.3, h * 0.08, w * 0.4, h * 0.3));
    c.p.setBrush(QColor(0x70, 0x80, 0x90));
    c.p.drawRoundedRect(QRectF(w * 0.1, h * 0.35, w * 0.8, h * 0.35), 4, 4);
    c.p.setBrush(Qt::white);
    c.p.drawRect(QRectF(w * 0.3, h * 0.62, w * 0.4, h * 0.3));
    if (lens) {
        // The lens is translucent (alpha 180), so the output sheet shows through. The handle runs
        // down to the lower-right.
        c.p.setBrush(QColor(0xBF, 0xD8, 0xEF, 180));
        c.p.setPen(QPen(QColor(0x8B, 0x45, 0x13), 3));
        c.p.drawEllipse(QPointF(w * 0.68, h * 0.62), w * 0.16, w * 0.16);
        c.p.drawLine(QPointF(w * 0.79, h * 0.74), QPointF(w * 0.95, h * 0.94));
    }
    return c.done();
}

// A hand pointing right with its index finger, out of a shirt cuff.
QPixmap pointingHand(int w, int h)
{
    Canvas c(w, h);
    QPainter &p = c.p;
    // Turns fractional coordinates into a rectangle. The corner radius is a fraction of that
    // rectangle's height, so 0.5 gives fully rounded ends.
    const auto part = [&](qreal x0, qreal y0, qreal x1, qreal y1, qreal round) {
        const QRectF r(w * x0, h * y0, w * (x1 - x0), h * (y1 - y0));
        p.drawRoundedRect(r, r.height() * round, r.height() * round);
    };
    // The parts overlap in painting order: sleeve, cuff, palm, folded fingers, index finger,
    // thumb, nail. Each one covers the edge of the part before it.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x6B), 1));
    p.setBrush(QColor(0x2A, 0x58, 0x87));
    part(0.02, 0.30, 0.20, 0.90, 0.1); // sleeve
    p.setBrush(Qt::white);
    part(0.16, 0.28, 0.26, 0.92, 0.1); // cuff
    p.setPen(QPen(kSkin.darker(150), 1));
    p.setBrush(kSkin);
    part(0.25, 0.34, 0.56, 0.88, 0.25); // palm
    for (int i = 0; i < 3; ++i)         // the folded fingers
        part(0.44, 0.46 + i * 0.14, 0.64, 0.60 + i * 0.14, 0.5);
    part(0.40, 0.30, 0.97, 0.46, 0.5); // the index finger
    part(0.30, 0.18, 0.58, 0.34, 0.5); // the thumb along it
    p.setBrush(kSkin.lighter(110));
    part(0.86, 0.33, 0.94, 0.43, 0.4); // the nail
    return c.done();
}

} // namespace pictures
