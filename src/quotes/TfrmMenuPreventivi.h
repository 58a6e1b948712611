#pragma once
// The year chooser between the main menu and the quote editor: the user types
// the calendar year whose quotes to work on and presses Apri. Its hidden
// lblMemory holds the word that decides, when it closes, whether the main
// menu ("avvio") or the quote editor ("preventivi") comes next.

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
};
