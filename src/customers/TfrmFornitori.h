#pragma once
// The customer register: the card workspace over "Clienti.pro", with the
// call-back tick, the duplicate, the search, the call-back list, the checks,
// the e-mail, the attachments, the card's printout, preview and PDF, and the
// export of the whole register.

#include "core/CustomerCard.h"
#include "report/Document.h"
#include "ui/CardWorkspace.h"

class QCheckBox;

class TfrmFornitori : public ui::CardWorkspace {
    Q_OBJECT
public:
    static const QString kNameRequired;
    static const QString kPdfDone;

    explicit TfrmFornitori(QWidget *parent = nullptr);

    QCheckBox *chkRicontatta = nullptr;

    void cmdTrovaClick();
    void cmdRicontattaClick();
    void cmdEsportaClick();
    void cmdFileClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPDFClick();
    void btnEmailClick();
    void btnCodFiscClick();
    void btnPartitaIvaClick();
    void btnCartaClick();
    void btnIbanClick();

    // The card as the window shows it, saved or not, the tick as "Sì" or
    // "No": what the printout prints.
    customers::CustomerCard printedCard();

protected:
    void buildExtra(ui::Panel *panel) override;
    void cardCleared() override;
    void loadExtra(const QStringList &values) override;
    void storeExtra(QStringList &values) override;
    bool readyToSave() override;
};
