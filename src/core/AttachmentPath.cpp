/*
 * Tells whether a path survives the card's Windows-1252 field whole.
 */
#include "core/AttachmentPath.h"

#include "records/Cp1252.h"
#include "records/Text.h"

namespace checks {

PathProblem attachmentPathProblem(const QString &path)
{
    bool lossless = true;
    const QByteArray bytes = records::toCp1252(path, '?', &lossless);
    // Tested before the length, so a long path with an unconvertible character or an outer blank
    // reports Unstorable.
    if (!lossless || records::trimText(path) != path)
        return PathProblem::Unstorable;
    if (bytes.size() > 250)
        return PathProblem::TooLong;
    return PathProblem::None;
}

} // namespace checks
