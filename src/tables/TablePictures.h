#pragma once
// The table register's own small pictures, drawn at the size they are shown,
// and a rectangle with an outline and an optional vertical gradient.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace tables {

QPixmap laidTable(int w, int h);    // a laid table with four chairs
QPixmap waitress(int w, int h);     // a waitress with a tray
QPixmap waiter(int w, int h);       // a waiter
QPixmap cutlery(int w, int h);      // cutlery on a napkin
QPixmap arrowLeft(int w, int h);    // a green arrow pointing left
QPixmap spreadsheet(int w, int h);  // a green spreadsheet symbol
QPixmap exitDoor(int w, int h);     // a door with an arrow

// A rectangle: fill (or a gradient from `top` to `bottom`) and a one-pixel outline.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(const QString &name, QWidget *parent, int x, int y, int w, int h, const QColor &top,
          const QColor &bottom, const QColor &outline);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top, m_bottom, m_outline;
};

} // namespace tables
