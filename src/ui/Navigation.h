#pragma once
// Moving between the long-lived windows: the main menu is registered once at
// start-up, so a workspace can return to it without knowing the shell.

class QWidget;

namespace ui {

// Shows `next` first (maximised when it is a workspace), then hides `current`.
void switchWindow(QWidget *current, QWidget *next);
// The window every workspace and chooser returns to.
void setMainMenu(QWidget *mainMenu);
// Shows the main menu as it was, then hides `leaving`.
void returnToMainMenu(QWidget *leaving);

} // namespace ui
