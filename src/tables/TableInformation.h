#pragma once
// The table-information window every booking dialog opens from its icon
// `infTavolo`: six values of one table's card, read-only.

#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace records {
class TIniFile;
}

class TfrmInfoTavoloPranzo : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmInfoTavoloPranzo(QWidget *owner);

    QLabel *titTitolo;
    QLabel *lblInfo;
    QLineEdit *txtNome;
    QLineEdit *txtCollocazione;
    QLineEdit *txtCapienza;
    QLineEdit *txtCameriere;
    QLineEdit *txtTelCel;
    QLineEdit *txtNote;
    QPushButton *btnChiudi;

    // Puts the card of the table that `tableNumber` names ("1".."100", trimmed)
    // into the window; any other text leaves it as created.
    void fill(const records::TIniFile &ini, const QString &tableNumber);
    void btnChiudiClick();
};

// The body of every booking dialog's infTavoloClick: reads the card from the
// settings file, shows the window modally over `owner`, destroys it.
void ShowTableInformation(QWidget *owner, const QString &tableNumber);
