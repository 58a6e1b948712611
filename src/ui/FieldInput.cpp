// What text may enter a field. A line edit gets one validator, which Qt
// applies to every change the user makes (keys, paste, drop, input methods)
// and not to the text the program sets. A memo has no validator: one event
// filter takes every road by which the user's text comes in.

#include "ui/Fields.h"

#include "records/Cp1252.h"
#include "records/Text.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QValidator>
#include <optional>

namespace ui {

namespace {

enum class Chars { Any, Digits, DigitsComma };

struct Rules {
    int max = -1; // no limit
    Chars chars = Chars::Any;
    bool upper = false;  // a..z entered become capitals
    bool trim = false;   // the whole text is trimmed after every change of the user
    bool record = false; // only what Windows-1252 holds
};

bool allowedChar(Chars chars, QChar c)
{
    if (chars == Chars::Any)
        return true;
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (chars == Chars::DigitsComma && c == QLatin1Char(','));
}

// What is kept of `inserted` in a field with `room` characters left, or
// nothing when the entry is refused whole.
std::optional<QString> admit(const Rules &rules, QString inserted, qsizetype room)
{
    if (rules.chars != Chars::Any) {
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
            inserted.chop(1); // never half a character
        if (inserted.isEmpty())
            return std::nullopt;
    }
    return inserted;
}

// Blanks and control characters at the start or the end of a text: what trimming removes.
qsizetype leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n).unicode() <= 0x20)
        ++n;
    return n;
}
qsizetype trailingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n).unicode() <= 0x20)
        ++n;
    return n;
}

struct Change {
    QString text;
    int cursor;
    bool refused = false;
};

// The user turned `before` into `after`: the part that came in obeys the rules.
Change admitChange(const Rules &rules, const QString &before, const QString &after, int cursor)
{
    const qsizetype shortest = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    Change change{after, cursor};
    QString inserted = after.mid(head, after.size() - head - tail);
    if (rules.trim) {
        // Blanks brought to either end of the text would vanish: they take no room.
        if (head == 0)
            inserted.remove(0, leadingBlanks(inserted));
        if (tail == 0)
            inserted.chop(trailingBlanks(inserted));
        change.text = after.left(head) + inserted + after.right(tail);
        change.cursor = int(qMin<qsizetype>(cursor, change.text.size()));
    }
    if (!inserted.isEmpty()) {
        const std::optional<QString> kept = admit(rules, inserted, rules.max - head - tail);
        if (!kept)
            return {before, int(head), true};
        if (*kept != inserted || change.text != after) {
            change.text = after.left(head) + *kept + after.right(tail);
            change.cursor = int(head + kept->size());
        }
    }
    if (rules.trim) {
        const QString trimmed = records::trimText(change.text);
        if (trimmed != change.text) {
            const qsizetype lead = leadingBlanks(change.text);
            change.cursor = int(qBound<qsizetype>(0, change.cursor - lead, trimmed.size()));
            change.text = trimmed;
        }
    }
    return change;
}

// --- line edits -------------------------------------------------------------

class LineRules : public QValidator {
public:
    explicit LineRules(QLineEdit *edit) : QValidator(edit), m_edit(edit), m_last(edit->text())
    {
        // The argument may be stale when a slot changed the text meanwhile.
        connect(edit, &QLineEdit::textChanged, this, [this] { settled(); });
        edit->setValidator(this);
        edit->installEventFilter(this);
    }

    Rules rules;

    State validate(QString &input, int &pos) const override
    {
        if (m_refused) {
            // Qt took the refused change back without a word.
            m_refused.reset();
            m_keptInvalid = false;
        }
        // setText clears the undo history: with nothing to undo the text is the
        // program's (or the user undid back to it), and it is kept as it is.
        if (input == m_last || !m_edit->isUndoAvailable() || m_moving)
            return Acceptable;
        const Change change = admitChange(rules, m_last, input, pos);
        if (change.text == input)
            return Acceptable;
        // Qt restores the previous text after Invalid, except when it already
        // holds a text it took as invalid (after an undo); then the repaired
        // text is handed back instead.
        if (change.refused && !m_keptInvalid) {
            m_refused = input;
            return Invalid;
        }
        input = change.text;
        pos = change.cursor;
        return Acceptable;
    }

    // A drop goes to the edit's own handling from here, so that the outcome
    // can be told to the drag's source.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Drop || m_dropping)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        // The edit inserts moved text before it removes the original: a full
        // field would refuse the copy and lose the original.
        m_moving = drop->source() == m_edit && drop->dropAction() == Qt::MoveAction;
        const qsizetype before = m_edit->text().size();
        m_dropping = true;
        QCoreApplication::sendEvent(m_edit, drop);
        m_dropping = false;
        if (m_moving) {
            m_moving = false;
            return true;
        }
        // What the field refused or cut off stays at its source.
        const qsizetype taken = m_edit->text().size() - before;
        if (taken <= 0)
            drop->ignore();
        else if (taken < drop->mimeData()->text().size())
            drop->setDropAction(Qt::CopyAction);
        return true;
    }

private:
    void settled()
    {
        const QString now = m_edit->text();
        m_keptInvalid = m_refused && *m_refused == now;
        m_refused.reset();
        m_last = now;
    }

    QLineEdit *m_edit;
    QString m_last;                           // the text before the change being validated
    mutable std::optional<QString> m_refused; // the change last answered Invalid
    mutable bool m_keptInvalid = false;       // Qt kept a text it took as invalid
    bool m_dropping = false;
    bool m_moving = false; // text moved within the field: nothing comes in
};

// --- memos -------------------------------------------------------------------

QString oneLineEnd(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class MemoRules : public QObject {
public:
    explicit MemoRules(QAbstractScrollArea *memo)
        : QObject(memo), m_memo(memo), m_plain(qobject_cast<QPlainTextEdit *>(memo)),
          m_rich(qobject_cast<QTextEdit *>(memo))
    {
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
    }

    Rules rules;

    // Only the events that bring text are looked at: the memo receives others
    // while it is being destroyed.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
            return !readOnly() && entry(event);
        default:
            return false;
        }
    }

private:
    bool entry(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            inputMethod(static_cast<QInputMethodEvent *>(event));
            return false;
        case QEvent::Drop:
            return drop(static_cast<QDropEvent *>(event));
        case QEvent::ContextMenu:
            contextMenu(static_cast<QContextMenuEvent *>(event));
            return true;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            insert(QGuiApplication::clipboard()->text(QClipboard::Selection), cursorAt(mouse->position().toPoint()));
            return true;
        }
        default:
            return false;
        }
    }

    // Calls `f` with the memo as its own type.
    template <class F>
    auto withMemo(F f) const
    {
        return m_plain ? f(m_plain) : f(m_rich);
    }
    bool readOnly() const
    {
        return withMemo([](auto *m) { return m->isReadOnly(); });
    }
    QTextCursor cursor() const
    {
        return withMemo([](auto *m) { return m->textCursor(); });
    }
    QTextCursor cursorAt(QPoint viewportPos) const
    {
        return withMemo([viewportPos](auto *m) { return m->cursorForPosition(viewportPos); });
    }
    qsizetype room(const QTextCursor &at) const
    {
        const qsizetype length = withMemo([](auto *m) { return m->toPlainText().size(); });
        return rules.max - (length - (at.selectionEnd() - at.selectionStart()));
    }

    // Inserts what the rules keep of `text` at `at`; the characters taken, or
    // -1 when the entry is refused.
    qsizetype insert(const QString &text, QTextCursor at)
    {
        const QString entry = oneLineEnd(text);
        const std::optional<QString> kept = entry.isEmpty() ? std::nullopt : admit(rules, entry, room(at));
        if (!kept)
            return -1;
        at.insertText(*kept);
        withMemo([&at](auto *m) { m->setTextCursor(at); });
        return kept->size();
    }

    bool keyPress(QKeyEvent *key)
    {
        if (key->matches(QKeySequence::Paste)) {
            insert(QGuiApplication::clipboard()->text(), cursor());
            return true;
        }
        // A line break takes room too; Tab and the editing keys keep their meaning.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return rules.max >= 0 && room(cursor()) <= 0;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const std::optional<QString> kept = admit(rules, text, room(cursor()));
        if (kept == text)
            return false;
        if (kept)
            insert(*kept, cursor());
        return true;
    }

    void inputMethod(QInputMethodEvent *im)
    {
        if (im->commitString().isEmpty())
            return;
        const std::optional<QString> kept = admit(rules, oneLineEnd(im->commitString()), room(cursor()));
        im->setCommitString(kept.value_or(QString()), im->replacementStart(), im->replacementLength());
    }

    bool drop(QDropEvent *drop)
    {
        // Text moved within the memo: the memo removes it before it inserts it.
        const bool own = drop->source() == m_memo || drop->source() == m_memo->viewport();
        if (own && drop->dropAction() == Qt::MoveAction)
            return false;
        const QMimeData *data = drop->mimeData();
        QString text = data->text();
        if (text.isEmpty() && data->hasHtml())
            text = QTextDocumentFragment::fromHtml(data->html()).toPlainText();
        // Ends the drop marker the memo showed while the text was dragged over it.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_memo->viewport(), &leave);
        const qsizetype taken = text.isEmpty() ? -1 : insert(text, cursorAt(drop->position().toPoint()));
        if (taken < 0) {
            drop->ignore();
            return true;
        }
        // What was cut off stays at its source.
        drop->setDropAction(taken == oneLineEnd(text).size() ? drop->proposedAction() : Qt::CopyAction);
        drop->accept();
        return true;
    }

    void contextMenu(QContextMenuEvent *event)
    {
        QMenu *menu = withMemo([](auto *m) { return m->createStandardContextMenu(); });
        for (QAction *action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste"))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { insert(QGuiApplication::clipboard()->text(), cursor()); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    QAbstractScrollArea *m_memo;
    QPlainTextEdit *m_plain; // one of the two
    QTextEdit *m_rich;
};

// --- the rules of a field ---------------------------------------------------

QLineEdit *lineOf(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return nullptr;
}

// The child of `owner` of type T (these classes carry no meta-object of their own).
template <class T>
T *ownRules(QObject *owner)
{
    for (QObject *child : owner->children()) {
        if (auto *rules = dynamic_cast<T *>(child))
            return rules;
    }
    return nullptr;
}

// The rules of `field`, made on first use.
Rules &rulesOf(QWidget *field)
{
    if (QLineEdit *line = lineOf(field)) {
        auto *rules = ownRules<LineRules>(line);
        return (rules ? rules : new LineRules(line))->rules;
    }
    Q_ASSERT_X(qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field), "ui::rulesOf",
               "a line edit, an editable combo box or a memo");
    auto *memo = static_cast<QAbstractScrollArea *>(field);
    auto *rules = ownRules<MemoRules>(memo);
    return (rules ? rules : new MemoRules(memo))->rules;
}

// Runs a function for key presses in one field.
class KeyFilterObject : public QObject {
public:
    using Fn = std::function<bool(QKeyEvent *)>;
    KeyFilterObject(QWidget *field, Fn fn) : QObject(field), m_fn(std::move(fn)) { field->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && m_fn(static_cast<QKeyEvent *>(event));
    }

private:
    Fn m_fn;
};

bool isClipboardOrUndoKey(const QKeyEvent *key)
{
    for (const auto standard : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll,
                                QKeySequence::Undo, QKeySequence::Redo}) {
        if (key->matches(standard))
            return true;
    }
    return false;
}

// A numeric field swallows every key but its characters and a few editing keys.
bool swallowOnDigitField(const QKeyEvent *key, Chars chars)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: // keyboard users must be able to leave the field
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    if (isClipboardOrUndoKey(key))
        return false; // the validator decides what a paste brings
    const QString text = key->text();
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        if (!allowedChar(chars, c))
            return true;
    }
    return false;
}

// Re-sends a typed lower-case letter as its capital, so that the edit's own
// handling (and its undo history) sees the capital.
bool typeUpper(QLineEdit *field, const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    if (upper == text)
        return false;
    QKeyEvent shifted(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(), key->count());
    QApplication::sendEvent(field, &shifted);
    return true;
}

} // namespace

void setKeyFilter(QLineEdit *field, KeyFilter filter)
{
    Rules &rules = rulesOf(field);
    switch (filter) {
    case KeyFilter::Digits:
    case KeyFilter::DigitsComma: {
        const Chars chars = filter == KeyFilter::Digits ? Chars::Digits : Chars::DigitsComma;
        rules.chars = chars;
        new KeyFilterObject(field, [chars](QKeyEvent *key) { return swallowOnDigitField(key, chars); });
        break;
    }
    case KeyFilter::Upper:
    case KeyFilter::Code:
        rules.upper = true;
        rules.trim = rules.trim || filter == KeyFilter::Code;
        new KeyFilterObject(field, [field](QKeyEvent *key) { return typeUpper(field, key); });
        break;
    case KeyFilter::Trimmed:
        rules.trim = true;
        break;
    }
}

void setTypingLimit(QWidget *field, int max) { rulesOf(field).max = max; }

void setRecordField(QWidget *field) { rulesOf(field).record = true; }

void setRecordFields(const QList<QWidget *> &fields)
{
    for (QWidget *field : fields)
        setRecordField(field);
}

} // namespace ui
