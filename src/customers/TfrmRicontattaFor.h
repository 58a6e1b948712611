#pragma once
// The call-back list: the customers whose card is ticked "Da ricontattare",
// each line ending with the open issues. It fills itself when shown; a
// double-click loads the chosen card into the customer register.

#include "ui/ListDialog.h"

class TfrmRicontattaFor : public ui::ListDialog {
    Q_OBJECT
public:
    // A chosen card loads into `card`.
    TfrmRicontattaFor(ui::CardReceiver &card, QWidget *owner);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;
    Pick pick(const QByteArray &record) const override;
};
