#pragma once
// The quote's preview and print dialogs. Going ahead brings the editor's
// totals up to date, fills the quote report from the editor as it is shown,
// saved or not, with the logo read when the dialog was shown, and previews or
// prints it.

#include "report/PrintDialog.h"

#include <QImage>
#include <QPointer>

class TfrmPrescrizioni;
namespace ui {
class Picture;
}

class QuotePrintDialog : public report::PrintDialog {
    Q_OBJECT
public:
    ui::Picture *imgLogo; // hidden: the logo for the report, loaded when the dialog is shown
    ui::Picture *imgTemp; // hidden: the built-in logo

protected:
    QuotePrintDialog(const report::PrintDialogShape &shape, TfrmPrescrizioni *editor);
    void FormShow() override;

private:
    std::optional<report::Document> quoteDocument();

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
