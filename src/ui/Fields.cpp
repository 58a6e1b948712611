#include "ui/Fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "ui/Form.h"

namespace ui {

namespace {

bool isReturn(const QKeyEvent *key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Runs a function for events of one watched object.
class Filter : public QObject {
public:
    using Fn = std::function<bool(QObject *, QEvent *)>;
    Filter(QObject *watched, Fn fn) : QObject(watched), m_fn(std::move(fn)) { watched->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override { return m_fn(watched, event); }

private:
    Fn m_fn;
};

// Return handling must see the key before a combo box's own line edit does.
QObject *keyTarget(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        return combo->lineEdit();
    return field;
}

} // namespace

void attachHighlight(QWidget *field, QWidget *eff)
{
    QPointer<QWidget> target(eff);
    new Filter(field, [target](QObject *, QEvent *event) {
        if (!target)
            return false;
        if (event->type() == QEvent::FocusIn)
            target->show();
        else if (event->type() == QEvent::FocusOut)
            target->hide();
        return false;
    });
}

void onReturn(QWidget *field, std::function<void()> action)
{
    new Filter(keyTarget(field), [action = std::move(action)](QObject *, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isReturn(key))
            return false;
        action();
        return true;
    });
}

void setReturnChain(const QList<QWidget *> &chain, bool wrap)
{
    for (int i = 0; i < chain.size(); ++i) {
        QWidget *next = i + 1 < chain.size() ? chain[i + 1] : (wrap ? chain.first() : nullptr);
        if (!next)
            continue;
        QPointer<QWidget> target(next);
        onReturn(chain[i], [target] {
            if (target)
                target->setFocus(Qt::TabFocusReason);
        });
    }
}

void enableButtonKeys(QWidget *window)
{
    auto *filter = new Filter(qApp, [window](QObject *watched, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || button->window() != window || !button->isEnabled())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isReturn(key) && key->key() != Qt::Key_Space)
            return false;
        // With a modifier held the key presses nothing (nor does the button's own handling).
        if (!(key->modifiers() & ~Qt::KeypadModifier) && !key->isAutoRepeat())
            button->click();
        return true;
    });
    filter->setParent(window);
}

namespace {
const char *kHint = "velmoraHint";
const char *kBackground = "velmoraBackground";

// The control the pointer is over: internal parts of a compound control (a
// list's viewport, a combo's edit) count as the control itself.
QWidget *ownControl(QWidget *widget, QWidget *window)
{
    while (widget != window && widget->parentWidget()
           && (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
           && !widget->property(kHint).isValid())
        widget = widget->parentWidget();
    return widget;
}
} // namespace

void setHint(QWidget *control, const QString &hint)
{
    control->setProperty(kHint, hint);
    control->setToolTip(QString());
}

void setBackground(QWidget *widget) { widget->setProperty(kBackground, true); }

void attachStatusLine(QWidget *window, QLabel *status)
{
    // A control with a hint shows it; the window's background (the window, its
    // panel and what is marked as background) clears the line; any other control
    // leaves it as it is.
    // The filter sees every event of the program, the label's own while it is
    // being destroyed: it is held as a plain object and taken as a label only
    // through its meta-object, which no longer says QLabel at that time.
    QPointer<QObject> line(status);
    auto *filter = new Filter(qApp, [window, line](QObject *watched, QEvent *event) {
        if (event->type() != QEvent::Enter && event->type() != QEvent::MouseMove)
            return false;
        auto *label = qobject_cast<QLabel *>(line.data());
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!label || !widget || widget->window() != window)
            return false;
        // A move that a child (a check box, a label) did not take reaches its
        // parent too: it belongs to the control under the pointer, not to the panel.
        if (event->type() == QEvent::MouseMove) {
            if (QWidget *child = widget->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
                widget = child;
        }
        QWidget *control = ownControl(widget, window);
        const QVariant hint = control->property(kHint);
        if (hint.isValid())
            label->setText(hint.toString());
        else if (control == window || qobject_cast<Panel *>(control) || control->property(kBackground).toBool())
            label->clear();
        return false;
    });
    filter->setParent(window);
}

} // namespace ui
