#pragma once
// Helpers to drive windows as a person would.

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

// The child named `name`; fails the test when it is missing.
template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no control named " << name;
    return widget;
}

inline void clickOn(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Types the text key by key; characters the test keyboard has no key for
// (accented letters, the euro sign) are inserted as a keyboard layout would.
inline void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void pressReturn(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }

// The widget that has the keyboard focus inside its window (also when the
// window is not active, as in headless runs).
inline QWidget *focused(QWidget *window) { return window->focusWidget(); }

// The names of the visible controls beside `widget` (same parent) that cover
// part of it; the backgrounds it stands on, wholly inside them, are not counted.
inline std::string overlapping(const QWidget *widget)
{
    QStringList names;
    for (const QObject *o : widget->parentWidget()->children()) {
        const auto *other = qobject_cast<const QWidget *>(o);
        if (other && other != widget && other->isVisibleTo(widget->window())
            && other->geometry().intersects(widget->geometry()) && !other->geometry().contains(widget->geometry()))
            names << other->objectName();
    }
    return names.join(QStringLiteral(", ")).toStdString();
}
