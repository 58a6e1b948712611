/*
 * Builds the small controls the windows share, each placed at a fixed position given by the
 * caller. A Picture turns left-button presses into pressed, released and clicked signals only
 * while it is clickable. A LinkText recolours itself on press and release and, through attach(),
 * takes a Picture's signals so both act as one link. FocusRect and Shape paint themselves, and
 * font() gives the pixel-sized fonts that LinkText and makeLabel use.
 */
#include "ui/Widgets.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

Picture::Picture(const QString &name, QWidget *parent, int x, int y, int w, int h, const QPixmap &pixmap)
    : QLabel(parent)
{
    setObjectName(name);
    setGeometry(x, y, w, h);
    // The pixmap is stretched to the fixed w×h; a null pixmap leaves the label empty until one is
    // set.
    setScaledContents(true);
    if (!pixmap.isNull())
        setPixmap(pixmap);
}

void Picture::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    // A left press on a clickable picture stops here and never reaches QLabel; m_down records it,
    // so only a release that follows such a press emits anything.
    if (m_clickable && event->button() == Qt::LeftButton) {
        m_down = true;
        emit pressed();
        return;
    }
    QLabel::mousePressEvent(event);
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton && m_down) {
        m_down = false;
        emit released();
        // released is emitted even when the pointer has left the picture, so an attached link
        // turns dark blue again; clicked comes only for a release inside it, so dragging off
        // cancels the click.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

LinkText::LinkText(const QString &name, const QString &text, QWidget *parent, int x, int y) : QLabel(text, parent)
{
    setObjectName(name);
    QFont f = ui::font(QStringLiteral("Tahoma"), 14);
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    move(x, y);
    // adjustSize comes after the font is set, so the label fits the underlined 14-pixel text.
    adjustSize();
    setColour(kNormal);
}

void LinkText::setColour(const QColor &colour)
{
    m_colour = colour;
    QPalette p = palette();
    // QLabel paints its text in the palette's WindowText colour; m_colour keeps the same colour so
    // colour() can report it.
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkText::attach(Picture *icon)
{
    icon->setClickable(true);
    connect(icon, &Picture::pressed, this, [this] { setColour(kPressed); });
    connect(icon, &Picture::released, this, [this] { setColour(kNormal); });
    connect(icon, &Picture::clicked, this, [this] {
        // Picture emits released just before clicked, and released already restores kNormal;
        // setting it here too keeps the header's promise for clicked whatever the order.
        setColour(kNormal);
        emit clicked();
    });
}

void LinkText::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setColour(kPressed);
}

void LinkText::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setColour(kNormal);
    // A release outside the text restores the colour but follows no link.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

FocusRect::FocusRect(const QString &name, QWidget *field) : QWidget(field->parentWidget())
{
    setObjectName(name);
    // The parent is the field's parent, so the field's geometry is in the same coordinates: a
    // field at (10,20) of 100×22 gives (7,17) of 106×28. Mouse events pass through the rectangle
    // to what lies beneath it.
    setGeometry(field->geometry().adjusted(-3, -3, 3, 3));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    stackUnder(field);
}

void FocusRect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor yellow(0xFF, 0xFF, 0x00);
    // The border fades from yellow to white towards the outside.
    for (int i = 0; i < 3; ++i) {
        QColor c = yellow;
        c.setAlphaF(1.0 - i * 0.3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawRect(rect().adjusted(i, i, -i, -i));
    }
    painter.fillRect(rect().adjusted(3, 3, -3, -3), yellow);
}

Shape::Shape(const QString &name, QWidget *parent, int x, int y, int w, int h, const QColor &top, const QColor &bottom,
             const QColor &outline)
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
        // The rectangle is one pixel smaller because a one-pixel pen on rect() would draw the
        // right and bottom lines just outside the widget: 100 wide puts the right line at x=99.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QFont font(const QString &family, int size, bool bold)
{
    QFont f(family);
    // A pixel size rather than a point size, so the height does not change with the screen's
    // resolution.
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent, int x, int y, const QString &family,
                  int size, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font(family, size, bold));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent, int x, int y, int w, int h)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(x, y, w, h);
    // Without auto-default, a focused button in a dialog does not become the one Enter presses.
    button->setAutoDefault(false);
    return button;
}

QLabel *makeHiddenLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace ui
