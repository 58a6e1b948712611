/*
 * Switches between top-level windows, showing the next before hiding the current, and remembers
 * the main menu to return to.
 */
#include "ui/Navigation.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
// The pointer becomes null if the menu window is destroyed, and returnToMainMenu then only hides
// the leaving window.
QPointer<QWidget> mainMenuWindow;
}

void switchWindow(QWidget *current, QWidget *next)
{
    if (next->property("velmoraMaximised").toBool())
        next->showMaximized();
    else
        next->show();
    current->hide();
}

void setMainMenu(QWidget *mainMenu) { mainMenuWindow = mainMenu; }

void returnToMainMenu(QWidget *leaving)
{
    if (mainMenuWindow)
        switchWindow(leaving, mainMenuWindow);
    else
        leaving->hide();
}

} // namespace ui
