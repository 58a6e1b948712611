#pragma once
// Field behaviours shared by every window: focus highlight, Return chains,
// what text may enter a field (FieldInput.cpp), keyboard on buttons and the
// status-line hints.

#include "core/FieldRules.h"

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

// What a field lets the user enter. Every rule holds for each way text comes
// in: typed, pasted (keys, context menu, middle button), dropped, or composed
// by an input method. Text the program sets (setText, setPlainText) is never
// cut or refused, and the user may still shorten it; only the capitals and
// trimming of Upper, Code and Trimmed reach it, at the user's next key. Each call adds
// its rule to those the field already has. A field given any rule also takes
// no control character from its user: a tab or a line break becomes a blank
// (a memo keeps a line break as one), any other is dropped.
enum class KeyFilter {
    Digits,      // the digits only; of the other keys Backspace, Delete, Left,
                 // Right, Return and Tab, and the clipboard shortcuts
    DigitsComma, // as Digits, and the comma
    Upper,       // the letters a..z become capitals, in the whole text at every change
                 // and every key released (also a text the program set)
    Code,        // as Upper, and the text is trimmed as well (tax code, IBAN)
    Trimmed,     // the whole text is trimmed at every change and key released (e-mail)
};
void setKeyFilter(QLineEdit *field, KeyFilter filter);

// At most `max` characters can be entered: what does not fit is cut off at
// entry (a paste) or refused (a key). Works for QLineEdit, editable combo
// boxes and QPlainTextEdit/QTextEdit memos.
void setTypingLimit(QWidget *field, int max);

// A field whose value goes into a record file: it accepts only characters that
// Windows-1252 can hold, so that what the user sees is what is stored; an
// entry holding any other character is refused whole. Same kinds of field as
// setTypingLimit. Fields of the settings file (UTF-8) keep anything: do not
// call this for them.
void setRecordField(QWidget *field);

// A field held only to what every field with a rule keeps to: its user brings
// in no control character (a tab or a line break becomes a blank). For a
// field whose text goes into no record, such as a password, so that what is
// typed at the login matches what a paste stored.
void setPlainField(QWidget *field);

// The rules `field` holds its user to (none: a field that takes anything).
core::FieldRules fieldRules(QWidget *field);

// Gives the whole text of `field` the form its rules settle a text in
// (core::settledText: trimmed, capitals), with the cursor and the selection
// on the same characters. Done at every key released in a field with such a
// rule, so a text the program set takes that form at the user's next key.
void settleField(QLineEdit *field);

// In `window`, Return or Space on a focused button (no modifier held) presses it.
void enableButtonKeys(QWidget *window);

// The status line: moving the pointer over a control with a hint shows it in
// `status`; over the window's background (the window, its panel and widgets
// marked with setBackground) it is cleared; over any other control it stays.
void attachStatusLine(QWidget *window, QLabel *status);
void setHint(QWidget *control, const QString &hint);
void setBackground(QWidget *widget);

} // namespace ui
