#pragma once
// The year chooser between the main menu and the quote editor: the user types
// the calendar year whose quotes to work on and presses Apri. When it closes,
// the main menu comes next, or the quote editor once a year was opened; its
// hidden lblMemory shows which by its word ("avvio" or "preventivi").

#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmPrescrizioni;
namespace ui {
class Picture;
}

class TfrmMenuPreventivi : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmMenuPreventivi(QWidget *parent = nullptr);
    // The quote editor the chooser opens on the chosen year (the shell pairs them at start-up).
    void setEditor(TfrmPrescrizioni *editor) { m_editor = editor; }

    QLabel *lblInfo = nullptr;
    QLabel *intAnnoPreventivi = nullptr;
    QLabel *titAnnoPreventivi = nullptr;
    QLineEdit *txtAnnoPreventivi = nullptr;
    QPushButton *btnApriPreventivi = nullptr;
    ui::Picture *imgGuida = nullptr;
    ui::Picture *imgEsci = nullptr;
    QLabel *lblMemory = nullptr;

    void btnApriPreventiviClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    // The pictures are made when the chooser is first shown.
    void build() override;
    void FormShow() override;
    void FormClose() override;

private:
    TfrmPrescrizioni *m_editor = nullptr;
    bool m_openEditor = false; // the editor, not the main menu, comes next
};
