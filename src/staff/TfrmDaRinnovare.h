#pragma once
// The contracts due for renewal: every staff card whose next expiry, brought
// forward by its days of notice, is today or earlier. The list fills itself
// when shown; a double-click loads the chosen card into the staff register.
// A card whose expiry or notice cannot be read is left out and named once
// when the list is filled; the cards after it are still listed.

#include "ui/ListDialog.h"

#include <QDate>
#include <QVector>

class TfrmDaRinnovare : public ui::ListDialog {
    Q_OBJECT
public:
    // A chosen card loads into `card`.
    TfrmDaRinnovare(ui::CardReceiver &card, QWidget *owner);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;
    Pick pick(const QByteArray &record) const override;
    void FormShow() override;

private:
    QDate m_today;
    // A list reads every record in archive order, so the records seen so far
    // number the one being read.
    mutable qint64 m_seen = 0;
    mutable QVector<qint64> m_unreadable;
};
