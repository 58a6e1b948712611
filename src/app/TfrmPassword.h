#pragma once
// The login window and the password change window.

#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class FocusRect;
class Picture;
} // namespace ui

// The stored form of a password: trimmed, with a to z turned into A to Z only.
QString storedPasswordForm(const QString &entry);

class TfrmPassword : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget *parent = nullptr);
    // The main menu a correct password shows and the password change window.
    void setWindows(QWidget *mainMenu, QWidget *passwordChange)
    {
        m_mainMenu = mainMenu;
        m_passwordChange = passwordChange;
    }
    // Shown again with an empty entry (the password change returns here).
    void showEmpty();

    QLineEdit *txtPassword;
    ui::FocusRect *effPassword;
    QPushButton *cmdOK, *cmdEsci, *btnCambiaPassword;
    QLabel *lblMemory;

    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void txtPasswordChange();

    QWidget *m_mainMenu = nullptr;
    QWidget *m_passwordChange = nullptr;
};

class TfrmCambiaPassword : public ui::Form {
    Q_OBJECT
public:
    // `login` is shown again when the window closes.
    explicit TfrmCambiaPassword(TfrmPassword *login = nullptr, QWidget *parent = nullptr);

    // Made when the window is first shown.
    QLineEdit *txtPasswordOld = nullptr, *txtPasswordNew = nullptr, *txtConferma = nullptr;
    ui::FocusRect *effPasswordOld = nullptr, *effPasswordNew = nullptr, *effConferma = nullptr;
    QPushButton *cmdOK = nullptr, *cmdEsci = nullptr;
    QLabel *lblMemory = nullptr;

    void cmdOKClick();
    void cmdEsciClick();

protected:
    void build() override;
    void FormShow() override;
    void FormClose() override;

private:
    void fieldsChange();

    TfrmPassword *m_login;
};
