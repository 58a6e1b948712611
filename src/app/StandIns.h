#pragma once
// The customer, staff and quote workspaces as they stand until their own
// registers land: each shows an empty card, and returns to the main menu.

#include "ui/Form.h"
#include "ui/Receivers.h"

class QLabel;
class QLineEdit;
namespace ui {
class Picture;
}

// A card workspace: an empty card whose first field takes the focus.
class CardStandIn : public ui::Form, public ui::AttachmentReceiver {
    Q_OBJECT
public:
    CardStandIn(const QString &name, const QString &caption, const QString &firstField, const QString &firstLabel,
                QWidget *parent);
    QLineEdit *firstField() const { return m_first; }
    ui::Attachments attachments() const override;
    void receiveAttachments(const ui::Attachments &attachments) override;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QLineEdit *m_first;
};

class TfrmFornitori : public CardStandIn {
    Q_OBJECT
public:
    explicit TfrmFornitori(QWidget *parent = nullptr);
};

class TfrmIstruttori : public CardStandIn {
    Q_OBJECT
public:
    explicit TfrmIstruttori(QWidget *parent = nullptr);
};

class TfrmPrescrizioni : public CardStandIn {
    Q_OBJECT
public:
    explicit TfrmPrescrizioni(QWidget *parent = nullptr);
    QLineEdit *txtRistorante, *txtIntRigo02, *txtIntRigo03, *txtIntRigo04;

protected:
    void FormClose() override;
};

class TfrmMenuPreventivi : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmMenuPreventivi(QWidget *parent = nullptr);
    QLineEdit *txtAnnoPreventivi;
    QLabel *lblMemory;
    ui::Picture *imgEsci;
    void btnApriPreventiviClick();

protected:
    void FormShow() override;
    void FormClose() override;
};
