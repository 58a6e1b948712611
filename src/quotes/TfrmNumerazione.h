#pragma once
// The numbering dialog of the quotes: the number the automatic numbering
// starts from, and whether the current year follows the number. It reads and
// writes the settings file only when its caller is the quote editor (the word
// "preventivi", shown in lblMemory).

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
    QLabel *lblMemory;

    // The caller's word, before the dialog is shown.
    void setCaller(const QString &keyword);

    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool forQuotes() const;

    QString m_caller;
};
