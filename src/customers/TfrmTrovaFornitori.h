#pragma once
// The customer search: ten filters over "Clienti.pro", then the sorted list
// of the matching customers. Opened with "fornitori" it loads the chosen card
// into the customer register; opened with "preventivi" it is the quotes'
// customer picker and hands nine of the card's values to the quote editor.

#include "ui/ListDialog.h"

class TfrmTrovaFornitori : public ui::ListDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaFornitori(QWidget *owner = nullptr);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;
    void loadElsewhere(const QString &keyword, qint64 number, const QByteArray &record) override;
};
