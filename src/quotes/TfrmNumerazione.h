#pragma once
// The numbering dialog of the quotes: the number the automatic numbering
// starts from, and whether the current year follows the number, read from the
// settings file when it is shown and written there when applied.

#include "ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmNumerazione : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmNumerazione(QWidget *owner = nullptr);

    QGroupBox *grpNumerazione;
    QLineEdit *txtInizio;
    QCheckBox *chkTipo;
    QPushButton *btnAnnulla;
    QPushButton *btnApplica;
    // Hidden and empty: only the quote editor opens the dialog.
    QLabel *lblMemory;

    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
