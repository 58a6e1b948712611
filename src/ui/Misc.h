#pragma once
// The desktop opener shared by every window.

#include "records/Text.h"

#include <QString>

// Hands a web address, a "mailto:" link or a file path to the desktop, which opens
// it with the default application. One pair of enclosing double quotes that
// callers add around paths and mail links is removed. No shell runs. False
// when the desktop says that no program could open the target; callers that
// offer to open a file they wrote say so.
struct TMisc {
    static bool Open(const QString &target);
};
