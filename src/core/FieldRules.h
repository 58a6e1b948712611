#pragma once
// What a user's edit may bring into a field: the decision alone, with no
// widget, so that every way text comes in (ui/FieldInput.cpp) takes the same
// decision and tests and fuzzers can check it on texts alone.

#include <QString>
#include <optional>

namespace core {

enum class FieldChars { Any, Digits, DigitsComma };

struct FieldRules {
    int max = -1; // characters the user can bring in, in all; -1: no limit
    FieldChars chars = FieldChars::Any;
    bool upper = false;  // the whole text's a..z become capitals at every change of the user
    bool trim = false;   // the whole text is trimmed after every change of the user
    bool record = false; // only what Windows-1252 holds
    bool lines = false;  // a memo: a line break is part of the text
};

bool allowedChar(FieldChars chars, QChar c);

// A field holds no control character (00-1F, 7F), however text comes in: a
// tab or a line break becomes a blank (a row copied from a spreadsheet), any
// other is dropped. With `lines` (a memo) a line break stays one, as "\n".
// A line break is "\r\n", "\r" or "\n".
QString withoutControls(const QString &text, bool lines);

// A user's edit: the `replaced` characters from `at` gave way to `inserted`.
// A key typed or a paste with nothing selected replaces nothing; a deletion
// inserts nothing.
struct FieldEdit {
    qsizetype at = 0;
    qsizetype replaced = 0;
    QString inserted;
    bool operator==(const FieldEdit &) const = default;
};

// Where a change took place, as the field had it before: the selection it
// replaced, or the cursor (start == end).
struct FieldRange {
    qsizetype start = 0;
    qsizetype end = 0;
};

// The field after an edit the rules took.
struct FieldText {
    QString text;
    qsizetype cursor = 0; // just after what came in
    QString came;         // what the rules kept of the inserted text
};

// What the rules keep of `inserted` where `room` characters are left (room
// counts only with a limit): its control characters taken out first, then
// cut at the room, never between the two halves of a character; nothing when
// the entry is refused whole.
std::optional<QString> admitInserted(const FieldRules &rules, QString inserted, qsizetype room);

// What the rules keep of `inserted` brought between `prefix` and `suffix`:
// its control characters taken out, then the blanks a save would trim at the
// start of the text (and, in a trimmed field, at its end), which take no
// room; then as admitInserted. Empty when nothing comes in (a deletion, or
// blanks alone), nothing when the entry is refused whole.
std::optional<QString> admitBetween(const FieldRules &rules, QStringView prefix, QStringView suffix,
                                    const QString &inserted);

// `before` after `edit`, as the rules take it; nothing when the edit is
// refused and the field keeps `before`. The text outside the replaced range
// is kept but for what settledText changes (a trimmed field loses its outer
// blanks, an upper-case field's letters become capitals), and only what came
// in is cut or checked: a longer text the program set stays as long.
std::optional<FieldText> applyEdit(const FieldRules &rules, const QString &before, const FieldEdit &edit);

// The whole text as a field holds it once its user has touched it: with
// `trim` trimmed, with `upper` a..z made capitals. A text the program set
// (a loaded record, a picked value) takes this form at the user's next key.
QString settledText(const FieldRules &rules, const QString &text);

// The edit that turned `before` into `after`. `where` is the range it took
// place in, when known: used when `after` keeps the text around it, else the
// edit is guessed from what the two texts share at their start and end (an
// input method, an undo).
FieldEdit editBetween(const QString &before, const QString &after, std::optional<FieldRange> where = std::nullopt);

// `value`, copied from another record, as the field shows it and a save
// stores it: its control characters taken out as withoutControls does, with
// `record` each character Windows-1252 cannot hold dropped, then trimmed, cut
// at the limit (never between the two halves of a character) and trimmed
// again. Characters the field would refuse when typed (a letter in a digits
// field, a lower-case letter, a blank inside a code) stay as the source holds
// them: a copy never turns one identifier into another (the capitals of an
// upper-case field come with the user's next key, as settledText says).
QString copiedValue(const FieldRules &rules, const QString &value);

} // namespace core
