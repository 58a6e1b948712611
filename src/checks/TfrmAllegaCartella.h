#pragma once
// The attachments dialog of the customer, staff and quote cards: up to three
// file paths with their descriptions. It stores nothing itself: "Applica e
// chiudi" hands the six values to the card it was made for, and that card's
// save stores them with the record.

#include "core/AttachmentPath.h"
#include "ui/CardReceivers.h"
#include "ui/Form.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class Picture;
}

class TfrmAllegaCartella : public ui::Dialog {
    Q_OBJECT
public:
    // A dialog whose "Applica e chiudi" writes into `card`, which must outlive it.
    explicit TfrmAllegaCartella(ui::AttachmentReceiver &card, QWidget *owner = nullptr);

    // The opening of every card workspace: a new dialog owned by `owner` for
    // `card`, the slots filled from the card's attachments, shown modally, destroyed.
    static void open(ui::AttachmentReceiver &card, QWidget *owner);

    static const QString kTitle;  // of the file-open dialog
    static const QString kFilter; // every file, with or without an extension

    std::array<QLineEdit *, 3> txtFile{};
    std::array<QLineEdit *, 3> txtDesc{};
    std::array<QPushButton *, 3> btnSfoglia{};
    std::array<QPushButton *, 3> btnApri{};
    std::array<ui::Picture *, 3> imgCancella{};
    QPushButton *btnApplica;
    QPushButton *btnAnnulla;
    // Hidden and empty: the dialog is handed the card it writes to.
    QLabel *lblMemory;
    QLabel *lblRigo01, *lblRigo02, *lblRigo03;

    // Slots counted from 0.
    void btnSfogliaClick(int slot);
    void imgCancellaClick(int slot);
    void txtFileChange(int slot);
    void btnApriClick(int slot);
    void btnApplicaClick();
    void btnAnnullaClick();

private:
    ui::AttachmentReceiver &m_card;
};
