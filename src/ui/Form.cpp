/*
 * Implements the program's two window shapes: Form, a long-lived top-level window whose controls
 * are built only just before its first showing, and Dialog, a fixed-size modal window placed over
 * the screen or its owner. Both keep their single Panel centred by recomputing its position at
 * every resize, and both paint a two-colour vertical gradient over their whole rectangle. A Form
 * runs build() once through ensureBuilt() and then calls FormShow() on every showing the program
 * makes. A Dialog positions itself before the base show and then calls FormShow().
 */
#include "ui/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace ui {

void setFormatSettings()
{
    // Dates as "dd/mm/yyyy" and amounts with a decimal comma, whatever the
    // workstation's locale says: stored day records are found by their date
    // text, so the separator must never change between workstations.
    QLocale italian(QLocale::Italian, QLocale::Italy);
    // The Italian group separator is a dot, so without this option an amount formatted through the
    // default locale would read 1.234,50 instead of 1234,50.
    italian.setNumberOptions(QLocale::OmitGroupSeparator);
    // Only QLocale objects made after this call take the setting, which is why each window calls
    // it when it is created.
    QLocale::setDefault(italian);
}

void paintGradient(QWidget *widget, const Gradient &gradient)
{
    QPainter painter(widget);
    // The gradient runs from y 0 to the widget's height, so the colour changes only vertically: in
    // a 560-high dialog, top sits at row 0 and bottom at row 560.
    QLinearGradient fill(0, 0, 0, widget->height());
    fill.setColorAt(0, gradient.top);
    fill.setColorAt(1, gradient.bottom);
    painter.fillRect(widget->rect(), fill);
}

static void centrePanel(QWidget *window, QWidget *panel)
{
    // The panel is null until makePanel. qMax keeps it at the left and top edges when the window
    // is smaller: a 700-wide window and an 837-wide panel give (700 - 837) / 2 = -68, clamped to
    // 0, so only the right side is cut off.
    if (panel)
        panel->move(qMax(0, (window->width() - panel->width()) / 2), qMax(0, (window->height() - panel->height()) / 2));
}

Panel::Panel(QWidget *parent, int width, int height) : QWidget(parent)
{
    setObjectName(QStringLiteral("panContainer"));
    setFixedSize(width, height);
}

Form::Form(const QString &name, const QString &caption, int width, int height, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(width, height);
    setMinimumSize(200, 150);
}

Panel *Form::makePanel(int width, int height)
{
    // Centred at once, since no resize event may follow when the window already has its final
    // size.
    m_panel = new Panel(this, width, height);
    centrePanel(this, m_panel);
    return m_panel;
}

void Form::setGradient(const QColor &top, const QColor &bottom)
{
    m_gradient = {top, bottom};
    update();
}

void Form::setFixedBorder()
{
    // Read by setVisible to centre the window on the screen at its first showing. The size frozen
    // is the current one, so resize must come first. setWindowFlags hides a visible window, so
    // this belongs before the first show.
    m_centred = true;
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}

void Form::ensureBuilt()
{
    if (m_built)
        return;
    // Set before build() so that a build which itself shows the window does not build twice.
    m_built = true;
    build();
}

void Form::setVisible(bool visible)
{
    if (visible) {
        // The controls must exist before the show event reaches FormShow().
        ensureBuilt();
        // A fixed-border window comes up in the middle of the screen.
        if (m_centred && !isVisible())
            if (QScreen *screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::setVisible(visible);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as un-minimising, so FormShow()
    // runs only when the program shows the window.
    if (!event->spontaneous())
        FormShow();
}

void Form::closeEvent(QCloseEvent *event)
{
    // The window is hidden, never destroyed: it lives until the program ends.
    event->accept();
    FormClose();
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centrePanel(this, m_panel);
}

void Form::paintEvent(QPaintEvent *) { paintGradient(this, m_gradient); }

Dialog::Dialog(const QString &name, const QString &caption, int width, int height, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(width, height);
    setModal(true);
}

Panel *Dialog::makePanel(int width, int height)
{
    m_panel = new Panel(this, width, height);
    centrePanel(this, m_panel);
    return m_panel;
}

void Dialog::setGradient(const QColor &top, const QColor &bottom)
{
    m_gradient = {top, bottom};
    update();
}

void Dialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        QRect area;
        // The frame of the owner's top-level window is used, so the dialog centres over the whole
        // owner window even when the owner is a child widget.
        if (m_centreOnOwner && parentWidget())
            area = parentWidget()->window()->frameGeometry();
        else if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        // With neither an owner nor a screen the area stays invalid, and the position is left to
        // the system.
        if (area.isValid())
            move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Dialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    centrePanel(this, m_panel);
}

void Dialog::paintEvent(QPaintEvent *) { paintGradient(this, m_gradient); }

} // namespace ui
