#pragma once
// The staff search: ten filters over "Dipendenti.pro", then the sorted list
// of the matching staff. The staff register's search loads the chosen card
// into the register; the table register's waiter picker hands the chosen
// person to the table card on screen, writing nothing to disk.

#include "tables/WaiterChoice.h"
#include "ui/ListDialog.h"

class TfrmTrovaIstruttori : public ui::ListDialog {
    Q_OBJECT
public:
    // The register's search: a chosen card loads into `card`.
    TfrmTrovaIstruttori(ui::CardReceiver &card, QWidget *owner);
    // The waiter picker: a chosen person goes to `choice`.
    TfrmTrovaIstruttori(WaiterChoice choice, QWidget *owner);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;
};
