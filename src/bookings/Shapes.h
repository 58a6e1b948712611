#pragma once
// Background rectangles of the booking windows: a fill (plain or a vertical
// gradient) and an optional outline. They take no part in the user's actions.

#include <QColor>
#include <QWidget>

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
