#pragma once
// The quote's preview and print dialogs. Going ahead brings the editor's
// totals up to date, fills the quote report from the editor as it is shown,
// saved or not, with the logo read when the dialog was shown, and previews or
// prints it.

#include "core/QuoteRecord.h"
#include "report/PrintDialog.h"

#include <QImage>
#include <functional>
#include <optional>
namespace ui {
class Picture;
}

class QuotePrintDialog : public report::PrintDialog {
    Q_OBJECT
public:
    ui::Picture *imgLogo; // hidden: the logo for the report, loaded when the dialog is shown
    ui::Picture *imgTemp; // hidden: the built-in logo

protected:
    // The quote as the editor shows it, with its totals brought up to date;
    // nothing when it cannot be printed (the editor has said why).
    using QuoteSource = std::function<std::optional<quotes::QuoteRecord>()>;
    QuotePrintDialog(const report::PrintDialogShape &shape, QWidget *owner, QuoteSource quote);
    void FormShow() override;

private:
    std::optional<report::Document> quoteDocument();

    QuoteSource m_quote;
    QImage m_logo;
};

class TfrmAnteprimaPresc : public QuotePrintDialog {
    Q_OBJECT
public:
    TfrmAnteprimaPresc(QWidget *owner, QuoteSource quote);
};

class TfrmStampaPresc : public QuotePrintDialog {
    Q_OBJECT
public:
    TfrmStampaPresc(QWidget *owner, QuoteSource quote);
};
