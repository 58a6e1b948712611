#pragma once
// Window shapes of the program: a long-lived window (shown, hidden, never
// destroyed before exit) and a dialog (fixed border, no title-bar buttons,
// shown modally once). Both paint a vertical gradient and keep their
// controls on one panel that stays centred when the window is resized.

#include <QColor>
#include <QDialog>
#include <QWidget>

class QLabel;

namespace ui {

// Sets the process-wide date and number conventions: "dd/mm/yyyy" and ",".
// Every window that formats dates or amounts calls it when it is created.
void setFormatSettings();

struct Gradient {
    QColor top = Qt::white;
    QColor bottom = Qt::white;
};

// The centred panel every window puts its controls on.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(QWidget *parent, int width, int height);
};

class Form : public QWidget {
    Q_OBJECT
public:
    // A top-level window whose client area is width x height.
    Form(const QString &name, const QString &caption, int width, int height, QWidget *parent = nullptr);
    Panel *panel() const { return m_panel; }
    // The panel, width x height, centred in the window.
    Panel *makePanel(int width, int height);
    void setGradient(const QColor &top, const QColor &bottom);
    void setFixedBorder(); // a fixed single border with no title-bar buttons
    // A workspace: shown maximised every time the program switches to it.
    void setWorkspace() { setProperty("velmoraMaximised", true); }
    // Builds the controls now if the window has not been shown yet.
    void ensureBuilt();
    void setVisible(bool visible) override;

protected:
    // Makes the window's controls. Runs once, just before the first showing, so
    // that start-up creates twelve windows without paying for their contents.
    virtual void build() {}
    // Called each time the program shows the window (not on un-minimising).
    virtual void FormShow() {}
    // Called on every close: the window's own close button or the title bar.
    virtual void FormClose() {}
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Panel *m_panel = nullptr;
    Gradient m_gradient;
    bool m_built = false;
    bool m_centred = false;
};

class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(const QString &name, const QString &caption, int width, int height, QWidget *owner);
    Panel *panel() const { return m_panel; }
    Panel *makePanel(int width, int height);
    void setGradient(const QColor &top, const QColor &bottom);
    // Centre on the owner instead of the screen.
    void centreOnOwner() { m_centreOnOwner = true; }

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Panel *m_panel = nullptr;
    Gradient m_gradient;
    bool m_centreOnOwner = false;
};

// Paints a vertical gradient over a widget's rectangle.
void paintGradient(QWidget *widget, const Gradient &gradient);

} // namespace ui
