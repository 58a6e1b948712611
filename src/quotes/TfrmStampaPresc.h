#pragma once
// The quote's preview and print dialogs: one dialog with two sets of texts.
// Its action button brings the editor's totals up to date, fills the quote
// report from the editor as it is shown, saved or not, and previews or
// prints it; then the dialog closes.

#include "ui/Form.h"

#include <QImage>
#include <QPointer>

class QLabel;
class QPushButton;
class TfrmPrescrizioni;
namespace ui {
class Picture;
}

class QuotePrintDialog : public ui::Dialog {
    Q_OBJECT
public:
    enum class Action { Preview, Print };

    QLabel *lblTitolo;
    QPushButton *btnAnnulla;
    QPushButton *btnStampa;
    ui::Picture *imgLogo; // hidden: the logo for the report, loaded when the dialog is shown
    ui::Picture *imgTemp; // hidden: the built-in logo

    void btnStampaClick();
    void btnAnnullaClick();

protected:
    QuotePrintDialog(Action action, TfrmPrescrizioni *editor);
    void FormShow() override;

private:
    Action m_action;
    QPointer<TfrmPrescrizioni> m_editor;
    QImage m_logo;
};

class TfrmAnteprimaPresc : public QuotePrintDialog {
    Q_OBJECT
public:
    explicit TfrmAnteprimaPresc(TfrmPrescrizioni *editor);
};

class TfrmStampaPresc : public QuotePrintDialog {
    Q_OBJECT
public:
    explicit TfrmStampaPresc(TfrmPrescrizioni *editor);
};
