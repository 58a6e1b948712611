#pragma once
// The table register's own small pictures, drawn at the size they are shown,
// and a rectangle with an outline and an optional vertical gradient.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace tables {

QPixmap waitress(int w, int h);  // a waitress with a tray
QPixmap waiter(int w, int h);    // a waiter
QPixmap cutlery(int w, int h);   // cutlery on a napkin
QPixmap arrowLeft(int w, int h); // a green arrow pointing left

} // namespace tables
