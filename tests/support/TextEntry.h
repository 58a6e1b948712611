#pragma once
// The roads by which a person brings text into a field besides typing: the
// context menu's paste and a drop from another program.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QWidget>
#include <gtest/gtest.h>

// Opens the context menu of `target` and chooses "Incolla" (its paste action).
inline void pasteFromContextMenu(QWidget *target)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    // The menu's paste carries its shortcut beside its name.
    const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().endsWith(QLatin1Char('\t') + shortcut))
            paste = action;
    }
    ASSERT_NE(paste, nullptr) << "no paste in the context menu";
    paste->trigger();
    menu->close();
}

// Drops `text` at `at` in the widget, as from another program.
inline void dropText(QWidget *target, const QString &text, QPoint at)
{
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}
// Drops `text` at the end of the widget's text.
inline void dropText(QWidget *target, const QString &text)
{
    dropText(target, text, QPoint(target->width() - 2, target->height() - 2));
}
