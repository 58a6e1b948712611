/*
 * Paints a child widget as a vertical gradient, or as one plain colour, with an optional outline.
 */
#include "bookings/Shapes.h"

#include <QLinearGradient>
#include <QPainter>

// An invalid bottom colour falls back to top, which gives a plain fill.
Shape::Shape(const QString &name, QWidget *parent, int x, int y, int w, int h, const QColor &top,
             const QColor &bottom, const QColor &outline)
    : QWidget(parent), m_top(top), m_bottom(bottom.isValid() ? bottom : top), m_outline(outline)
{
    setObjectName(name);
    setGeometry(x, y, w, h);
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_top);
    fill.setColorAt(1, m_bottom);
    painter.fillRect(rect(), fill);
    if (m_outline.isValid()) {
        painter.setPen(m_outline);
        // Shrunk by one pixel so the outline's right and bottom edges stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
