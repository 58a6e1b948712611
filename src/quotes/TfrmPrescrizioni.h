#pragma once
// The quote editor: the card workspace over the archive of the year the
// chooser opened (its path shown in the hidden lblFile). Above the card stands the
// restaurant heading, read from the settings file when the editor is shown,
// written back when it closes, and kept when the card is cleared; new gives
// the quote its automatic number and today's date; the calculate button and
// the save work out the menu total, the quote total and the balance.

#include "core/CustomerCard.h"
#include "core/QuoteRecord.h"
#include "core/QuoteTotals.h"
#include "ui/CardWorkspace.h"

#include <array>
#include <optional>

class QLabel;
class QLineEdit;

class TfrmPrescrizioni : public ui::CardWorkspace {
    Q_OBJECT
public:
    explicit TfrmPrescrizioni(QWidget *parent = nullptr);

    // txtRistorante, txtIntRigo02, txtIntRigo03, txtIntRigo04 (made with the card).
    std::array<QLineEdit *, 4> headingEdits{};

    // The open year's archive, chosen by the year chooser.
    void setArchive(const QString &path);
    QString archivePath() const override { return m_archive; }

    void cmdNuovoClick() override;
    void btnCalcolaClick();
    void cmdTrovaClick();
    void impClienteClick();
    void impDataClick();
    void cmdFileClick();
    void btnLogoClick();
    void cmdNumerazioneClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void btnCodFiscClick();
    void btnPartitaIvaClick();

    // The quote as shown, with its totals brought up to date for printing; the
    // editor shows the totals too. Nothing when an amount is no number: the
    // warning has been shown and the focus is on that field.
    std::optional<quotes::QuoteRecord> quoteForPrinting();

    // The nine values the customer picker brings into the quote.
    void receiveCustomer(const customers::CustomerCard &card);

protected:
    void build() override;
    void buildExtra(ui::Panel *panel) override;
    void cardCleared() override;
    bool readyToSave() override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fieldLeft(const QString &control) override;

private:
    void buildMenuTitles(ui::Panel *panel);
    // The card as a quote, texts as shown.
    quotes::QuoteRecord shownQuote();
    // Shows what a totals step left in `quote` (guests, deposit and totals).
    void showTotals(const quotes::QuoteRecord &quote);
    // A refused step: the warning, and the focus on the control of the field it names.
    void refuse(std::optional<std::size_t> field, const QString &message);
    void setIfChanged(const QString &control, const QString &value);

    QStringList m_amountFields; // the seven prices and the deposit
    // Whether the heading was read when the editor was last shown, and what
    // the edits held then: a heading that could not be read and was not
    // touched is not written over the stored one.
    bool m_headingRead = false;
    QStringList m_headingAtShow;
    QString m_archive;
    // The hidden "lblFile", showing m_archive's full path (CardWorkspace::lblFile shows the attachments).
    QLabel *m_archiveLabel = nullptr;
};
