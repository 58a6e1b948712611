#pragma once
// The two small dialogs in front of the staff card's printout: one prints the
// card, the other shows it in the preview. Each says what will happen and
// offers to go ahead or cancel; going ahead fills the printout from the card
// as the workspace showed it when the dialog opened.

#include "staff/StaffCard.h"
#include "ui/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;

// What makes the print dialog and the preview dialog differ.
struct StaffPrintShape {
    QString name;
    QString caption;
    QString title;
    QStringList explanation; // seven lines
    QString goAhead;         // the caption of btnStampa
    bool preview = false;
};

class StaffPrintDialog : public ui::Dialog {
    Q_OBJECT
public:
    StaffPrintDialog(const StaffPrintShape &shape, const staff::StaffCard &card, QWidget *owner);

    QLabel *lblTitolo = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;

    // Prints or previews the card, then closes; after a failure, which the
    // user has been told of, the dialog stays open.
    void btnStampaClick();
    void btnAnnullaClick();

private:
    StaffPrintShape m_shape;
    staff::StaffCard m_card;
};

class TfrmStampaIstruttore : public StaffPrintDialog {
    Q_OBJECT
public:
    TfrmStampaIstruttore(const staff::StaffCard &card, QWidget *owner);
};

class TfrmAnteprimaIstruttore : public StaffPrintDialog {
    Q_OBJECT
public:
    TfrmAnteprimaIstruttore(const staff::StaffCard &card, QWidget *owner);
};
