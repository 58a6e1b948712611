// A field's rules under sequences of edits: the program sets a text (any
// length, any characters), the user replaces a selection with a paste (or
// nothing), presses Backspace or types a key. The bytes choose the rules
// (limit, digits, capitals, trimming, record, memo) and every edit. After each
// edit the field holds the text outside the replaced range as it was (but for
// the trimming and capitals of its whole text the rules ask), and what came in
// holds no control character (a memo's line breaks aside), obeys the
// rules and is as much of the entry as the room allows; blanks a save would
// trim at the start take none of the room. A value copied from another record
// loses only its control characters, what a record cannot hold, the blanks a
// save trims and what exceeds the limit.

#include "FuzzSupport.h"

#include "core/FieldRules.h"
#include "records/Cp1252.h"
#include "records/Text.h"

#include <QString>
#include <iterator>

namespace {

using core::FieldChars;
using core::FieldEdit;
using core::FieldRules;

class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_size == 0; }
    std::uint8_t next()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

// Characters that meet every rule somewhere: digits, the comma, letters of
// both cases, blanks and line ends, what Windows-1252 holds beyond ASCII and
// what it does not, a character of two halves and lone halves.
const char16_t *const kPieces[] = {u"a",      u"b",      u"s",      u"x",   u"Z",          u"0",      u"1",
                                   u"9",      u",",      u" ",      u"\t",  u"\r",         u"\n",     u"\u00E9",
                                   u"\u0141", u"\u20AC", u"\u00A0", u".",   u"\U0001F600", u"\xD83D", u"\xDE00",
                                   u"\x7F",   u"\x01",   u"\x1B",   u"\r\n"};

QString textOf(Bytes &bytes)
{
    const std::uint8_t n = bytes.next();
    const int length = n >= 240 ? n - 160 : n % 24; // now and then longer than any field
    QString text;
    for (int i = 0; i < length && !bytes.empty(); ++i)
        text += QString::fromUtf16(kPieces[bytes.next() % std::size(kPieces)]);
    return text;
}

bool isBlank(QChar c) { return c.unicode() <= 0x20; }

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

qsizetype leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && isBlank(text.at(n)))
        ++n;
    return n;
}

bool allBlank(const QString &text) { return leadingBlanks(text) == text.size(); }

QString upperAZ(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

// The rules hold after `edit` turned `before` into `result` (nothing: refused).
void check(const FieldRules &rules, const QString &before, const FieldEdit &edit,
           const std::optional<core::FieldText> &result)
{
    const QString prefix = before.left(edit.at);
    const QString suffix = before.mid(edit.at + edit.replaced);
    // What the entry brings once its control characters are taken out.
    const QString in = core::withoutControls(edit.inserted, rules.lines);
    const auto tidy = [&rules](const QString &text) {
        const QString trimmed = rules.trim ? records::trimText(text) : text;
        return rules.upper ? upperAZ(trimmed) : trimmed;
    };

    const QString core = records::trimText(in);
    bool badChars = rules.chars != FieldChars::Any && core.isEmpty();
    for (const QChar c : core)
        badChars = badChars || !core::allowedChar(rules.chars, c);
    const bool badCodePage = rules.record && !records::fitsCp1252(in);
    const qsizetype room = rules.max - prefix.size() - suffix.size();

    if (!result) {
        FUZZ_REQUIRE(!in.isEmpty()); // a deletion (or control characters alone) is never refused
        // The first character that would come in, when only one fits.
        QString first = in;
        if (rules.chars != FieldChars::Any)
            first = core;
        else if (allBlank(prefix))
            first = in.mid(leadingBlanks(in));
        const bool noRoom =
            rules.max >= 0 && (room <= 0 || (room == 1 && !first.isEmpty() && first.front().isHighSurrogate()));
        FUZZ_REQUIRE(badChars || badCodePage || noRoom);
        return;
    }

    const QString &text = result->text;
    const QString &came = result->came;
    // Outside the replaced range nothing changed but what trimming removes and
    // the capitals of an upper-case field; the text is settled whole.
    FUZZ_REQUIRE(text == tidy(prefix + came + suffix));
    FUZZ_REQUIRE(core::settledText(rules, text) == text);
    FUZZ_REQUIRE(result->cursor >= 0 && result->cursor <= text.size());
    if (!rules.trim)
        FUZZ_REQUIRE(result->cursor == prefix.size() + came.size());
    if (rules.trim)
        FUZZ_REQUIRE(text == records::trimText(text));
    // A text the program set over the limit may shrink, never grow.
    if (rules.max >= 0)
        FUZZ_REQUIRE(text.size() <= rules.max || text.size() <= before.size());

    if (came.isEmpty()) {
        // Nothing came in: a deletion, or blanks that trimming takes away.
        FUZZ_REQUIRE(in.isEmpty() || (allBlank(in) && (allBlank(prefix) || (rules.trim && allBlank(suffix)))));
        return;
    }
    // A save trims blanks at the start: none comes in there to take room.
    FUZZ_REQUIRE(!allBlank(prefix) || !isBlank(came.front()));
    // One character the rules refuse refuses the whole entry.
    FUZZ_REQUIRE(!badChars && !badCodePage);
    for (const QChar c : came) {
        FUZZ_REQUIRE(!isControl(c) || (rules.lines && c == QLatin1Char('\n')));
        FUZZ_REQUIRE(core::allowedChar(rules.chars, c));
        FUZZ_REQUIRE(!rules.upper || !(c >= QLatin1Char('a') && c <= QLatin1Char('z')));
    }
    FUZZ_REQUIRE(!rules.record || records::fitsCp1252(came));
    if (rules.max >= 0)
        FUZZ_REQUIRE(prefix.size() + came.size() + suffix.size() <= rules.max);

    // What came in is the start of the entry (past blanks trimmed away)...
    const QString entry = rules.upper ? upperAZ(in) : in;
    qsizetype from = 0;
    while (from <= leadingBlanks(entry) && !QStringView(entry).mid(from).startsWith(came))
        ++from;
    FUZZ_REQUIRE(from <= leadingBlanks(entry));
    // ...never half a character, and cut only where the room ends.
    const QString rest = entry.mid(from + came.size());
    FUZZ_REQUIRE(!came.back().isHighSurrogate() || rest.isEmpty() || !rest.front().isLowSurrogate());
    if (rules.max >= 0 && !allBlank(rest)) {
        const qsizetype length = prefix.size() + came.size() + suffix.size();
        FUZZ_REQUIRE(length == rules.max || (length == rules.max - 1 && rest.front().isHighSurrogate()));
    }
}

// A value copied from another record keeps the characters a record can hold,
// in order and as they are; it is trimmed and cut only where the limit ends,
// never inside a character.
void checkCopied(const FieldRules &rules, const QString &value)
{
    const QString copied = core::copiedValue(rules, value);
    QString held;
    for (const QChar c : core::withoutControls(value, rules.lines)) {
        if (!rules.record || records::cp1252Byte(c.unicode()) >= 0)
            held += c;
    }
    held = records::trimText(held);
    FUZZ_REQUIRE(copied == records::trimText(copied));
    FUZZ_REQUIRE(copied.isEmpty() || held.startsWith(copied)); // a null text starts with no empty one
    FUZZ_REQUIRE(rules.max < 0 || copied.size() <= rules.max);
    const QString rest = held.mid(copied.size());
    if (!rest.isEmpty()) {
        // The blanks before the cut were trimmed; a character of two halves
        // that straddled the limit went whole.
        const qsizetype cut = copied.size() + leadingBlanks(rest);
        FUZZ_REQUIRE(rules.max >= 0);
        FUZZ_REQUIRE(cut >= rules.max || (cut == rules.max - 1 && rest.at(leadingBlanks(rest)).isHighSurrogate()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    FieldRules rules;
    const std::uint8_t limit = bytes.next();
    rules.max = limit >= 224 ? -1 : limit % 32;
    const std::uint8_t kind = bytes.next();
    rules.chars = FieldChars(kind % 3);
    rules.upper = kind & 4;
    rules.trim = kind & 8;
    rules.record = kind & 16;
    rules.lines = kind & 32;

    QString text;
    qsizetype cursor = 0;
    for (int step = 0; step < 64 && !bytes.empty(); ++step) {
        FieldEdit edit;
        switch (bytes.next() % 8) {
        case 0: // the program shows a text: no rule cuts it
            text = textOf(bytes);
            cursor = text.size();
            continue;
        case 1: // Backspace
            if (cursor == 0)
                continue;
            edit = {cursor - 1, 1, QString()};
            break;
        case 2: // a key
            edit = {cursor, 0, QString::fromUtf16(kPieces[bytes.next() % std::size(kPieces)])};
            break;
        default: { // a selection replaced by a paste, a drop or nothing
            const qsizetype at = bytes.next() % (text.size() + 1);
            const qsizetype replaced = bytes.next() % (text.size() - at + 1);
            edit = {at, replaced, textOf(bytes)};
            break;
        }
        }
        // The line edit holds the raw change when it asks its validator; the
        // place of the change is remembered from before it.
        checkCopied(rules, edit.inserted);
        const QString after = text.left(edit.at) + edit.inserted + text.mid(edit.at + edit.replaced);
        const FieldEdit found = core::editBetween(text, after, core::FieldRange{edit.at, edit.at + edit.replaced});
        FUZZ_REQUIRE(found == edit);
        const std::optional<core::FieldText> result = core::applyEdit(rules, text, found);
        check(rules, text, edit, result);
        // An input method's change goes by the guess, which accounts for every
        // character and under which the rules hold too.
        const FieldEdit guess = core::editBetween(text, after);
        FUZZ_REQUIRE(guess.at >= 0 && guess.replaced >= 0 && guess.at + guess.replaced <= text.size());
        FUZZ_REQUIRE(text.left(guess.at) + guess.inserted + text.mid(guess.at + guess.replaced) == after);
        check(rules, text, guess, core::applyEdit(rules, text, guess));
        if (result) {
            text = result->text;
            cursor = result->cursor;
        }
    }
    return 0;
}
