#pragma once
// Small controls the windows share: pictures that act as buttons, link texts,
// the yellow focus highlight, plain labels, rectangles and buttons placed at
// fixed positions.

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace ui {

// A picture; with setClickable(true) it shows the hand pointer and emits clicked().
class Picture : public QLabel {
    Q_OBJECT
public:
    Picture(const QString &name, QWidget *parent, int x, int y, int w, int h, const QPixmap &pixmap = {});
    void setClickable(bool clickable);

signals:
    void clicked();
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_clickable = false;
    bool m_down = false;
};

// A link text: dark blue and underlined; orange while pressed. A picture may act
// as the same link (attach()).
class LinkText : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kNormal{0x00, 0x00, 0x8B};
    static inline const QColor kPressed{0xFF, 0xA5, 0x00};

    LinkText(const QString &name, const QString &text, QWidget *parent, int x, int y);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    // The picture acts as this link: pressing it turns the text orange, a click follows the link.
    void attach(Picture *icon);

signals:
    void clicked(); // the text is already dark blue again when this is emitted

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
};

// The yellow rectangle behind a focused field: yellow fill, border fading to white.
class FocusRect : public QWidget {
    Q_OBJECT
public:
    // Placed around `field` (3 pixels out), hidden, behind it.
    FocusRect(const QString &name, QWidget *field);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A background rectangle: a fill (plain, or a vertical gradient from `top` to
// `bottom`) and an optional outline. It takes no part in the user's actions.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(const QString &name, QWidget *parent, int x, int y, int w, int h, const QColor &top,
          const QColor &bottom = QColor(), const QColor &outline = QColor());

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top, m_bottom, m_outline;
};

// A rectangle filled with one colour (white by default).
class Rect : public Shape {
    Q_OBJECT
public:
    Rect(const QString &name, QWidget *parent, int x, int y, int w, int h, const QColor &fill = Qt::white)
        : Shape(name, parent, x, y, w, h, fill)
    {}
};

// A font of the windows' own sizes: a size of 12 is 12 pixels high, whatever
// the screen's resolution, so text fits the fixed sizes of the controls.
QFont font(const QString &family, int size, bool bold = false);

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent, int x, int y,
                  const QString &family = QStringLiteral("Verdana"), int size = 12, bool bold = false);
QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent, int x, int y, int w, int h);
// A hidden label that shows a value its window keeps in a member (lblFile, lblPosizione...).
QLabel *makeHiddenLabel(const QString &name, QWidget *parent);

} // namespace ui
