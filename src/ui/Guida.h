#pragma once
// The help window shared by the fourteen windows that have a help button.

#include "ui/Form.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class LinkText;
class Picture;
} // namespace ui

class TfrmGuida : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget *owner);

    QLabel *lblTitolo;
    QPlainTextEdit *txtGuida;
    ui::Picture *imgLogo;
    ui::Picture *imgPDF;
    ui::LinkText *lnkWeb;
    QPushButton *btnChiudi;

    void btnChiudiClick();
    void lnkWebClick();
};

// Paragraphs joined by an empty line (CR LF CR LF), nothing before or after.
QString joinHelp(const QStringList &paragraphs);
// The fill protocol: create the window owned by `owner`, write title and text,
// show it modally, destroy it.
void showHelp(QWidget *owner, const QString &title, const QStringList &paragraphs);
