#pragma once
// The desktop opener shared by every window.

#include "records/Text.h"

#include <QString>
#include <functional>

class QWidget;

// Hands a web address, a "mailto:" link or a file path to the desktop, which opens
// it with the default application. One pair of enclosing double quotes that
// callers add around paths and mail links is removed. No shell runs. False
// when the desktop says that no program could open the target; callers that
// offer to open a file they wrote say so.
struct TMisc {
    static bool Open(const QString &target, const std::function<void()> &failedLater = {});
};

namespace ui {

// Opens a file the program has just saved, as the user asked. Where no program
// of the machine opens it the desktop does nothing visible: a warning says so,
// naming the kind of file ("PDF", "di Excel") and where the file is, so that
// it can be taken elsewhere; also when the desktop says so only after the
// program stopped waiting for it.
void openSavedFile(const QString &path, const QString &kind, QWidget *parent);

} // namespace ui
