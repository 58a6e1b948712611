/*
 * Decides, on texts alone, what a user's edit may bring into a field and what the field then
 * holds. editBetween recovers an edit from the texts before and after a change. applyEdit splits
 * the old text into kept prefix and suffix and passes the inserted part through admitBetween and
 * admitInserted. These drop control characters and blanks a save would trim, check characters and
 * Windows-1252, upper-case and cut to the room left. applyEdit then settles the whole text with
 * settledText. copiedValue is the separate path for copied values: it drops what the field cannot
 * hold instead of refusing.
 */
#include "core/FieldRules.h"

#include "records/Cp1252.h"
#include "records/Text.h"

namespace core {

namespace {

// A save trims its values: the blanks it removes are these.
bool isBlank(QChar c) { return records::trimmedAway(c); }

qsizetype leadingBlanks(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isBlank(text.at(n)))
        ++n;
    return n;
}

qsizetype trailingBlanks(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isBlank(text.at(text.size() - 1 - n)))
        ++n;
    return n;
}

// An empty text counts as all blank, so an edit at the very start has a blank prefix.
bool allBlank(QStringView text) { return leadingBlanks(text) == text.size(); }

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

void upperAZ(QString &text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
}

} // namespace

QString withoutControls(const QString &text, bool lines)
{
    qsizetype i = 0;
    while (i < text.size() && !isControl(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text; // the common case: nothing to take out, no copy
    // Text before the first control character is copied as it is; only the rest is walked
    // character by character.
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isControl(c)) {
            out += QChar(c);
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i; // one line break
            // For example, "a", CR LF, "b" becomes "a b", or "a" LF "b" in a memo. A control other
            // than a tab or a line break falls through and is dropped.
            out += lines ? QLatin1Char('\n') : QLatin1Char(' ');
        } else if (c == u'\t') {
            out += QLatin1Char(' ');
        }
    }
    return out;
}

bool allowedChar(FieldChars chars, QChar c)
{
    if (chars == FieldChars::Any)
        return true;
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (chars == FieldChars::DigitsComma && c == QLatin1Char(','));
}

std::optional<QString> admitInserted(const FieldRules &rules, QString inserted, qsizetype room)
{
    inserted = withoutControls(inserted, rules.lines);
    if (inserted.isEmpty())
        return std::nullopt;
    if (rules.chars != FieldChars::Any) {
        // A copied cell brings blanks and a line end around the number.
        if (inserted.size() > 1)
            inserted = records::trimText(inserted);
        if (inserted.isEmpty())
            return std::nullopt;
        for (const QChar c : std::as_const(inserted)) {
            if (!allowedChar(rules.chars, c))
                return std::nullopt;
        }
    }
    // One character outside Windows-1252 refuses the whole entry, where copiedValue drops just
    // that character.
    if (rules.record && !records::fitsCp1252(inserted))
        return std::nullopt;
    if (rules.upper)
        upperAZ(inserted);
    // Example: max 11 with 9 characters around the edit leaves room 2, so a paste of 12345 keeps
    // 12; a negative room clamps to 0 and is refused.
    if (rules.max >= 0 && inserted.size() > room) {
        inserted.truncate(qMax<qsizetype>(room, 0));
        if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
            inserted.chop(1);
        if (inserted.isEmpty())
            return std::nullopt;
    }
    return inserted;
}

std::optional<QString> admitBetween(const FieldRules &rules, QStringView prefix, QStringView suffix,
                                    const QString &inserted)
{
    // Taken out first, so that blanks they leave at an end take no room.
    QString kept = withoutControls(inserted, rules.lines);
    // A save trims blanks at the start: a paste's leading blanks would only
    // push its last characters out of a field cut at its room.
    if (allBlank(prefix))
        kept.remove(0, leadingBlanks(kept));
    // Elsewhere a blank typed at the end may yet be followed by a word.
    if (rules.trim && allBlank(suffix))
        kept.chop(trailingBlanks(kept));
    // An empty result is an accepted empty insertion, not a refusal, so deletions go through.
    if (kept.isEmpty())
        return kept;
    // Without a limit max is -1 and the room comes out negative, but admitInserted ignores room
    // when max is below 0.
    return admitInserted(rules, std::move(kept), rules.max - prefix.size() - suffix.size());
}

std::optional<FieldText> applyEdit(const FieldRules &rules, const QString &before, const FieldEdit &edit)
{
    // Out-of-range positions are clamped, and end is never before at.
    const qsizetype at = qBound<qsizetype>(0, edit.at, before.size());
    const qsizetype end = qBound<qsizetype>(at, at + edit.replaced, before.size());
    const QString prefix = before.left(at);
    const QString suffix = before.mid(end);

    std::optional<QString> inserted = admitBetween(rules, prefix, suffix, edit.inserted);
    if (!inserted)
        return std::nullopt;

    FieldText result{prefix + *inserted + suffix, at + inserted->size(), *inserted};
    // Trimmed leading blanks shift the cursor: "  ab" with "c" typed at 4 gives "  abc" and cursor
    // 5, trimmed to "abc" with cursor 3.
    const qsizetype lead = rules.trim ? leadingBlanks(result.text) : 0;
    result.text = settledText(rules, result.text);
    result.cursor = qBound<qsizetype>(0, result.cursor - lead, result.text.size());
    return result;
}

QString settledText(const FieldRules &rules, const QString &text)
{
    QString settled = rules.trim ? records::trimText(text) : text;
    if (rules.upper)
        upperAZ(settled);
    return settled;
}

FieldEdit editBetween(const QString &before, const QString &after, std::optional<FieldRange> where)
{
    if (where && 0 <= where->start && where->start <= where->end && where->end <= before.size()) {
        const QStringView prefix = QStringView(before).left(where->start);
        const QStringView suffix = QStringView(before).mid(where->end);
        if (after.size() >= prefix.size() + suffix.size() && after.startsWith(prefix) && after.endsWith(suffix))
            return {where->start, where->end - where->start,
                    after.mid(prefix.size(), after.size() - prefix.size() - suffix.size())};
    }
    // The fallback takes the longest shared head, then a shared tail limited so it cannot overlap
    // the head. "abc" to "abxc" gives head 2 and tail 1: nothing replaced at 2, "x" inserted.
    const qsizetype shortest = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return {head, before.size() - head - tail, after.mid(head, after.size() - head - tail)};
}

QString copiedValue(const FieldRules &rules, const QString &value)
{
    QString text = withoutControls(value, rules.lines);
    if (rules.record && !records::fitsCp1252(text)) {
        QString held;
        held.reserve(text.size());
        for (const QChar c : std::as_const(text)) {
            if (records::cp1252Byte(c.unicode()) >= 0)
                held += c;
        }
        text = std::move(held);
    }
    // Trimming before the cut keeps leading blanks from using up the limit.
    text = records::trimText(text);
    if (rules.max >= 0 && text.size() > rules.max) {
        text.truncate(rules.max);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        text = records::trimText(text); // a blank the cut left at the end
    }
    return text;
}

} // namespace core
