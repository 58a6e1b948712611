#pragma once
// The check windows: one shape (an instruction, an edit, "Controlla" and
// "Chiudi") shown for the VAT number, the tax code, the credit card and the
// IBAN. A card workspace opens one with the trimmed text of its field; the
// window shows a verdict and writes nothing back.

#include "core/Checks.h"
#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class Picture;
}

namespace checks {

// What makes one check window differ from the others.
struct CheckShape {
    QString name;        // the window's objectName
    QString caption;     // with its leading blank
    QString heading;     // the words of the decorative heading
    QString instruction; // lblTitolo
    QString editName;
    int maxLength;    // limits typing only
    bool digitsOnly;  // the digits, Backspace, Delete, Left and Right; nothing else is typed
    bool tidyOnKeyUp; // after each key release the text becomes its trimmed text upper-cased
    Verdict (*verdict)(const QString &editText);
};

class CheckWindow : public ui::Dialog {
    Q_OBJECT
public:
    CheckWindow(const CheckShape &shape, QWidget *owner);

    QLineEdit *edit() const { return m_edit; }

    ui::Picture *imgIntestazione;
    QLabel *lblTitolo;
    QPushButton *btnControlla;
    QPushButton *btnChiudi;

    void btnControllaClick();
    void btnChiudiClick();

protected:
    void FormShow() override;

private:
    QLineEdit *m_edit;
    Verdict (*m_verdict)(const QString &);
};

} // namespace checks

class TfrmPartitaIva : public checks::CheckWindow {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget *owner = nullptr);
    QLineEdit *txtPartitaIva;
};

class TfrmCodFisc : public checks::CheckWindow {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *owner = nullptr);
    QLineEdit *txtCodFisc;
};

class TfrmCarta : public checks::CheckWindow {
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget *owner = nullptr);
    QLineEdit *txtNumero;
};

class TfrmIban : public checks::CheckWindow {
    Q_OBJECT
public:
    explicit TfrmIban(QWidget *owner = nullptr);
    QLineEdit *txtIban;
};

namespace checks {

// How a card workspace opens a check: a new window owned by the workspace,
// the field's trimmed text in its edit, shown modally, destroyed when it closes.
void openPartitaIva(QWidget *owner, const QString &fieldText);
void openCarta(QWidget *owner, const QString &fieldText);
void openIban(QWidget *owner, const QString &fieldText);
// The tax-code button: a code of digits only is a company's VAT number and goes
// to the VAT check; anything else (the empty code too) to the tax-code check.
void openCodFisc(QWidget *owner, const QString &fieldText);

} // namespace checks
