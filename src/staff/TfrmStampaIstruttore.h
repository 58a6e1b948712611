#pragma once
// The two small dialogs in front of the staff card's printout: one prints the
// card, the other shows it in the preview. Going ahead fills the printout from
// the card as the workspace showed it when the dialog opened.

#include "core/StaffCard.h"
#include "report/PrintDialog.h"

class TfrmStampaIstruttore : public report::PrintDialog {
    Q_OBJECT
public:
    TfrmStampaIstruttore(const staff::StaffCard &card, QWidget *owner);
};

class TfrmAnteprimaIstruttore : public report::PrintDialog {
    Q_OBJECT
public:
    TfrmAnteprimaIstruttore(const staff::StaffCard &card, QWidget *owner);
};
