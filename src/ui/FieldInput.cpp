// What text may enter a field. A line edit gets one validator, which Qt
// applies to every change the user makes (keys, paste, drop, input methods)
// and not to the text the program sets. A memo has no validator: one event
// filter takes every road by which the user's text comes in.

#include "ui/Fields.h"

#include "core/FieldRules.h"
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

using core::FieldChars;
using core::FieldRules;

// Lets `filter` see the events of `edit`, and the keys typed into it: an
// editable combo box takes the keys and hands them to its edit past the
// edit's filters.
void watchKeysOf(QLineEdit *edit, QObject *filter)
{
    edit->installEventFilter(filter);
    if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit)
        combo->installEventFilter(filter);
}

// --- line edits -------------------------------------------------------------

class LineRules : public QValidator {
public:
    explicit LineRules(QLineEdit *edit) : QValidator(edit), m_edit(edit), m_last(edit->text())
    {
        // The argument may be stale when a slot changed the text meanwhile.
        connect(edit, &QLineEdit::textChanged, this, [this] { settled(); });
        connect(edit, &QLineEdit::selectionChanged, this, [this] { remember(); });
        connect(edit, &QLineEdit::cursorPositionChanged, this, [this] { remember(); });
        remember();
        edit->setValidator(this);
        watchKeysOf(edit, this);
    }

    FieldRules rules;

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
        // Qt validates before it tells of the change, so the remembered range is
        // the one the change replaced: keys, pastes (keys, menu, middle button)
        // and drops. An input method or an undo tells of its cursor first, with
        // the new text already in place: then the change is guessed.
        const std::optional<core::FieldRange> where =
            m_where.text == m_last ? std::optional(m_where.range) : std::nullopt;
        const core::FieldEdit edit = core::editBetween(m_last, input, where);
        const std::optional<core::FieldText> change = core::applyEdit(rules, m_last, edit);
        if (change && change->text == input)
            return Acceptable;
        // Qt restores the previous text after Invalid, except when it already
        // holds a text it took as invalid (after an undo); then the repaired
        // text is handed back instead. An edit the rules keep nothing of (a
        // blank a save would trim) is refused too: handing back a repaired
        // text would wipe the undo history.
        const bool nothingCame = !change || (where && change->text == m_last);
        if (nothingCame && !m_keptInvalid) {
            m_refused = input;
            return Invalid;
        }
        input = change ? change->text : m_last;
        pos = int(change ? change->cursor : edit.at);
        return Acceptable;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At every key released in the field its whole text takes the form the
        // rules give it, also a text the program set (a loaded record, a
        // picked value) and whatever key it was.
        if (event->type() == QEvent::KeyRelease && (rules.upper || rules.trim) && !m_edit->isReadOnly())
            settleField(m_edit);
        return watched == m_edit && event->type() == QEvent::Drop && !m_dropping
               && drop(static_cast<QDropEvent *>(event));
    }

private:
    // A drop goes to the edit's own handling from here, so that the outcome
    // can be told to the drag's source.
    bool drop(QDropEvent *drop)
    {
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

    void settled()
    {
        const QString now = m_edit->text();
        m_keptInvalid = m_refused && *m_refused == now;
        m_refused.reset();
        m_last = now;
        remember();
    }

    // The selection (or the cursor) and the text it belongs to.
    void remember()
    {
        m_where.text = m_edit->text();
        if (m_edit->hasSelectedText())
            m_where.range = {m_edit->selectionStart(), m_edit->selectionEnd()};
        else
            m_where.range = {m_edit->cursorPosition(), m_edit->cursorPosition()};
    }

    QLineEdit *m_edit;
    QString m_last; // the text before the change being validated
    struct {
        QString text;
        core::FieldRange range;
    } m_where;                                // where the next change takes place
    mutable std::optional<QString> m_refused; // the change last answered Invalid
    mutable bool m_keptInvalid = false;       // Qt kept a text it took as invalid
    bool m_dropping = false;
    bool m_moving = false; // text moved within the field: nothing comes in
};

// --- memos -------------------------------------------------------------------

class MemoRules : public QObject {
public:
    explicit MemoRules(QAbstractScrollArea *memo)
        : QObject(memo), m_memo(memo), m_plain(qobject_cast<QPlainTextEdit *>(memo)),
          m_rich(qobject_cast<QTextEdit *>(memo))
    {
        rules.lines = true;
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
    }

    FieldRules rules;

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

    // What the rules keep of `text` brought in at `at`.
    std::optional<QString> admit(const QString &text, const QTextCursor &at) const
    {
        const QString all = withMemo([](auto *m) { return m->toPlainText(); });
        return core::admitBetween(rules, QStringView(all).left(at.selectionStart()),
                                  QStringView(all).mid(at.selectionEnd()), text);
    }

    // Inserts what the rules keep of `text` at `at`, in place of its selection;
    // the characters taken, or -1 when nothing changes. Blanks a save would
    // trim bring nothing, yet the selection they were brought over gives way,
    // as in a line edit; an entry refused whole leaves it.
    qsizetype insert(const QString &text, QTextCursor at)
    {
        const std::optional<QString> kept = admit(text, at);
        if (!kept || (kept->isEmpty() && !at.hasSelection()))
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
        // A line break takes room too; the editing keys keep their meaning.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return rules.max >= 0 && room(cursor()) <= 0;
        // The memo would insert a tab character: it gets what a tab becomes.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && !withMemo([](auto *m) { return m->tabChangesFocus(); })) {
            insert(QStringLiteral("\t"), cursor());
            return true;
        }
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const std::optional<QString> kept = admit(text, cursor());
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
        const std::optional<QString> kept = admit(im->commitString(), cursor());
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
        drop->setDropAction(taken == core::withoutControls(text, true).size() ? drop->proposedAction()
                                                                              : Qt::CopyAction);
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
FieldRules &rulesOf(QWidget *field)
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
    KeyFilterObject(QLineEdit *field, Fn fn) : QObject(field), m_fn(std::move(fn)) { watchKeysOf(field, this); }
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
bool swallowOnDigitField(const QKeyEvent *key, FieldChars chars)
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
        if (!core::allowedChar(chars, c))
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
    FieldRules &rules = rulesOf(field);
    switch (filter) {
    case KeyFilter::Digits:
    case KeyFilter::DigitsComma: {
        const FieldChars chars = filter == KeyFilter::Digits ? FieldChars::Digits : FieldChars::DigitsComma;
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

void setPlainField(QWidget *field) { rulesOf(field); }

void settleField(QLineEdit *field)
{
    const core::FieldRules rules = fieldRules(field);
    const QString before = field->text();
    const QString settled = core::settledText(rules, before);
    if (settled == before)
        return;
    // Trimming takes blanks from the start: the cursor and the selection stay
    // on the same characters.
    qsizetype lead = 0;
    while (rules.trim && lead < before.size() && records::trimmedAway(before.at(lead)))
        ++lead;
    const auto place = [&](int at) { return int(qBound<qsizetype>(0, at - lead, settled.size())); };
    const bool selected = field->hasSelectedText();
    const int start = place(field->selectionStart());
    const int end = place(field->selectionEnd());
    const int cursor = place(field->cursorPosition());
    field->setText(settled);
    if (selected)
        field->setSelection(cursor == start ? end : start, cursor == start ? start - end : end - start);
    else
        field->setCursorPosition(cursor);
}

core::FieldRules fieldRules(QWidget *field)
{
    if (QLineEdit *line = lineOf(field)) {
        if (const auto *rules = ownRules<LineRules>(line))
            return rules->rules;
        return {};
    }
    if (const auto *rules = ownRules<MemoRules>(field))
        return rules->rules;
    return {.lines = qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field)};
}

} // namespace ui
