#pragma once
// Whether a chosen file can be attached to a card: the rule the attachments
// dialog applies before it takes a path.

#include <QString>

namespace checks {

// Why a chosen path cannot be attached as it is; None when it can.
enum class PathProblem { None, TooLong, Unstorable };
// The card's attachment field holds 250 bytes of Windows-1252, trimmed: a
// path that would not come back whole from it would link to no file.
PathProblem attachmentPathProblem(const QString &path);

} // namespace checks
