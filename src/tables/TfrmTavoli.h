#pragma once
// The table register: one description card per table, kept in the settings file.

#include "tables/TableCard.h"
#include "ui/Form.h"

#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace ui {
class Picture;
}

class TfrmTavoli : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmTavoli(QWidget *parent = nullptr);

    QLabel *titTavolo;
    QListWidget *lstTavoli;
    QLineEdit *txtNome;
    QLineEdit *txtCapienza;
    QLineEdit *txtCollocazione;
    QLineEdit *txtUtilizzo;
    QLineEdit *txtDifetti;
    QLineEdit *txtCameriere;
    QLineEdit *txtTelCasa;
    QLineEdit *txtTelCel;
    QLineEdit *txtGiorni;
    QLineEdit *txtRecapito;
    QLineEdit *txtEquipaggiamento;
    QLineEdit *txtAllestimento;
    QLineEdit *txtNote;
    ui::Picture *imgGuida;
    ui::Picture *impCameriere;
    ui::Picture *icoRiepilogo;
    QPushButton *btnRiepilogo;
    QPushButton *btnSalva;
    QPushButton *btnChiudi;
    QLabel *panInfo;

    // The thirteen fields in key order.
    const QList<QLineEdit *> &fields() const { return m_fields; }

    void lstTavoliClick();
    void btnSalvaClick();
    void impCameriereClick();
    void btnRiepilogoClick();
    void imgGuidaClick();
    void btnChiudiClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields(QWidget *pan);
    // The table the title names, 0 when none.
    int currentTable() const;

    QList<QLineEdit *> m_fields;
};
