#pragma once
// The staff register: the card workspace over "Dipendenti.pro", with the
// contract preset on a new card, the checks before saving, the two money
// fields normalised when left, and the search, the contracts due for renewal,
// the export, the card's preview and printout, the checks, the e-mail and the
// attachments.

#include "core/StaffCard.h"
#include "ui/CardWorkspace.h"

#include <QString>
#include <optional>
#include <utility>

class TfrmIstruttori : public ui::CardWorkspace {
    Q_OBJECT
public:
    explicit TfrmIstruttori(QWidget *parent = nullptr);

    // The card as the window shows it, untrimmed: what a save stores and the
    // printout prints.
    staff::StaffCard card();

    void cmdTrovaClick();
    void cmdScadutiClick();
    void cmdEsportaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdFileClick();
    void btnEmailClick();
    void btnCodFiscClick();
    void btnIvaClick();
    void btnCartaClick();
    void btnIbanClick();

protected:
    void buildExtra(ui::Panel *panel) override;
    void cardCleared() override;
    void storeExtra(QStringList &values) override;
    bool readyToSave() override;
    void fieldLeft(const QString &control) override;

private:
    // The two contract dates as checked, stored in their canonical form by the save under way.
    std::optional<std::pair<QString, QString>> m_checkedDates;
};
