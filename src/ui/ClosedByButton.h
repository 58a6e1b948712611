#pragma once
// The small windows whose "Chiudi" button is their only way out (help, About,
// splash): Return or Space presses a focused button, and Escape, which would
// close a dialog by itself, does nothing.

class QDialog;

namespace ui {

void closeOnlyByButton(QDialog *dialog);

} // namespace ui
