#pragma once
// The wait cursor over every window while the program works or waits (a long
// printout, the desktop's opener, a print server): the windows must not look
// frozen meanwhile.

#include <QCursor>
#include <QGuiApplication>

namespace ui {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace ui
