#pragma once
// The customer register: the card workspace over "Clienti.pro", with the
// call-back tick, the duplicate, the search, the call-back list, the checks,
// the e-mail, the attachments, the card's printout, preview and PDF, and the
// export of the whole register.

#include "report/Document.h"
#include "ui/CardWorkspace.h"

#include <QMap>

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

    // The card's texts as the printout takes them, by control name.
    QMap<QString, QString> printValues();

protected:
    void buildExtra(ui::Panel *panel) override;
    void cardCleared() override;
    void loadExtra(const QStringList &values) override;
    void storeExtra(QStringList &values) override;
    bool readyToSave() override;
};
