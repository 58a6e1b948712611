#pragma once
// The customer search: ten filters over "Clienti.pro", then the sorted list
// of the matching customers. The customer register's search loads the chosen
// card into the register; the quotes' customer picker hands the chosen card to
// the quote editor, which takes nine of its values.

#include "core/CustomerCard.h"
#include "ui/ListDialog.h"

#include <functional>

// What the customer picker does with the chosen customer.
using CustomerChoice = std::function<void(const customers::CustomerCard &card)>;

class TfrmTrovaFornitori : public ui::ListDialog {
    Q_OBJECT
public:
    // The register's search: a chosen card loads into `card`.
    TfrmTrovaFornitori(ui::CardReceiver &card, QWidget *owner);
    // The picker: a chosen customer goes to `choice`.
    TfrmTrovaFornitori(CustomerChoice choice, QWidget *owner);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;
};
