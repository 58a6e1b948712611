#pragma once
// The table register: one description card per table, kept in the settings file.

#include "core/StaffCard.h"
#include "core/TableCard.h"
#include "tables/WaiterChoice.h"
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

    // Shows the table whose card is on screen.
    QLabel *titTavolo = nullptr;
    QListWidget *lstTavoli = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtCapienza = nullptr;
    QLineEdit *txtCollocazione = nullptr;
    QLineEdit *txtUtilizzo = nullptr;
    QLineEdit *txtDifetti = nullptr;
    QLineEdit *txtCameriere = nullptr;
    QLineEdit *txtTelCasa = nullptr;
    QLineEdit *txtTelCel = nullptr;
    QLineEdit *txtGiorni = nullptr;
    QLineEdit *txtRecapito = nullptr;
    QLineEdit *txtEquipaggiamento = nullptr;
    QLineEdit *txtAllestimento = nullptr;
    QLineEdit *txtNote = nullptr;
    ui::Picture *imgGuida = nullptr;
    ui::Picture *impCameriere = nullptr;
    ui::Picture *icoRiepilogo = nullptr;
    QPushButton *btnRiepilogo = nullptr;
    QPushButton *btnSalva = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *panInfo = nullptr;

    // The thirteen fields in key order.
    const QList<QLineEdit *> &fields() const { return m_fields; }

    // The picker `impCameriere` opens; without one the icon does nothing.
    void setWaiterPicker(WaiterPickerFactory picker) { m_waiterPicker = picker; }

    void lstTavoliClick();
    void btnSalvaClick();
    void impCameriereClick();
    void btnRiepilogoClick();
    void imgGuidaClick();
    void btnChiudiClick();

    // The waiter picker: the six waiter fields of the card on screen take the
    // chosen person's values; nothing else changes and nothing is saved.
    void receiveWaiter(const staff::StaffCard &card);

protected:
    // The card's controls are made when the register is first shown.
    void build() override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields(QWidget *pan);
    // The card on screen is table `n`'s (0: none), as the title shows.
    void showTable(int n);

    QList<QLineEdit *> m_fields;
    int m_table = 0; // the table whose card is on screen, 0 when none
    WaiterPickerFactory m_waiterPicker = nullptr;
};
