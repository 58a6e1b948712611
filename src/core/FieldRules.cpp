#include "core/FieldRules.h"

#include "records/Cp1252.h"
#include "records/Text.h"

namespace core {

namespace {

bool isBlank(QChar c) { return c.unicode() <= 0x20; } // what trimming removes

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

bool allBlank(QStringView text) { return leadingBlanks(text) == text.size(); }

} // namespace

bool allowedChar(FieldChars chars, QChar c)
{
    if (chars == FieldChars::Any)
        return true;
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (chars == FieldChars::DigitsComma && c == QLatin1Char(','));
}

std::optional<QString> admitInserted(const FieldRules &rules, QString inserted, qsizetype room)
{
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
    if (rules.record && !records::fitsCp1252(inserted))
        return std::nullopt;
    if (rules.upper) {
        for (QChar &c : inserted) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    if (rules.max >= 0 && inserted.size() > room) {
        inserted.truncate(qMax<qsizetype>(room, 0));
        if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
            inserted.chop(1);
        if (inserted.isEmpty())
            return std::nullopt;
    }
    return inserted;
}

std::optional<FieldText> applyEdit(const FieldRules &rules, const QString &before, const FieldEdit &edit)
{
    const qsizetype at = qBound<qsizetype>(0, edit.at, before.size());
    const qsizetype end = qBound<qsizetype>(at, at + edit.replaced, before.size());
    const QString prefix = before.left(at);
    const QString suffix = before.mid(end);

    QString inserted = edit.inserted;
    if (rules.trim) {
        // Blanks brought to either end of the text would vanish: they take no room.
        if (allBlank(prefix))
            inserted.remove(0, leadingBlanks(inserted));
        if (allBlank(suffix))
            inserted.chop(trailingBlanks(inserted));
    }
    if (!inserted.isEmpty()) {
        std::optional<QString> kept = admitInserted(rules, inserted, rules.max - prefix.size() - suffix.size());
        if (!kept)
            return std::nullopt;
        inserted = std::move(*kept);
    }

    FieldText result{prefix + inserted + suffix, at + inserted.size(), inserted};
    if (rules.trim) {
        const qsizetype lead = leadingBlanks(result.text);
        result.text = records::trimText(result.text);
        result.cursor = qBound<qsizetype>(0, result.cursor - lead, result.text.size());
    }
    return result;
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
    const qsizetype shortest = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return {head, before.size() - head - tail, after.mid(head, after.size() - head - tail)};
}

} // namespace core
