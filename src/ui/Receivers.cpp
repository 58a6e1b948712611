/*
 * Keeps a process-wide table from keyword to receiving window; a window can be looked up by
 * keyword without being owned.
 */
#include "ui/Receivers.h"

#include <QHash>

namespace ui {

namespace {
QHash<QString, QPointer<QObject>> &registry()
{
    // Each window is held through QPointer, so a window that has been destroyed reads back as
    // nullptr instead of a dangling pointer.
    static QHash<QString, QPointer<QObject>> windows;
    return windows;
}
} // namespace

void registerReceiver(const QString &keyword, QObject *window)
{
    if (window)
        registry().insert(keyword, window);
    else
        registry().remove(keyword);
}

QObject *registeredWindow(const QString &keyword) { return registry().value(keyword).data(); }

} // namespace ui
