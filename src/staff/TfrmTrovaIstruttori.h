#pragma once
// The staff search: ten filters over "Dipendenti.pro", then the sorted list
// of the matching staff. Opened with "istruttori" it loads the chosen card
// into the staff register; opened with "tavoli" it is the table register's
// waiter picker and hands the chosen person's six waiter values to the table
// card on screen, writing nothing to disk.

#include "ui/ListDialog.h"

class TfrmTrovaIstruttori : public ui::ListDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaIstruttori(QWidget *owner = nullptr);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;
    void loadElsewhere(const QString &keyword, qint64 number, const QByteArray &record) override;
};
