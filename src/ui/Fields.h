#pragma once
// Field behaviours shared by every window: focus highlight, Return chains,
// key filters, typing limits, keyboard on buttons and the status-line hints.

#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

// Shows `eff` while `field` has the focus.
void attachHighlight(QWidget *field, QWidget *eff);

// Return in chain[i] moves the focus to chain[i+1]; in the last one to the first
// when `wrap`, else nowhere. Works for line edits, combo boxes and text edits.
void setReturnChain(const QList<QWidget *> &chain, bool wrap);
// Return (or Enter) in `field` runs `action` (and moves nothing).
void onReturn(QWidget *field, std::function<void()> action);

enum class KeyFilter {
    Digits,      // the digits, Backspace, Delete, Left and Right only
    DigitsComma, // as Digits, and the comma
    Upper,       // everything typed is upper-cased
};
void setKeyFilter(QLineEdit *field, KeyFilter filter);

// Limits what the user types to `max` characters; text the program sets is
// never cut. Works for QLineEdit and QPlainTextEdit/QTextEdit.
void setTypingLimit(QWidget *field, int max);

// In `window`, Return or Space on a focused button (no modifier held) presses it.
void enableButtonKeys(QWidget *window);

// The status line: moving the pointer over a control with a hint shows it in
// `status`; over the window's background (the window, its panel and widgets
// marked with setBackground) it is cleared; over any other control it stays.
void attachStatusLine(QWidget *window, QLabel *status);
void setHint(QWidget *control, const QString &hint);
void setBackground(QWidget *widget);

} // namespace ui
