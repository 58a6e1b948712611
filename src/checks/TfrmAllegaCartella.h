#pragma once
// The attachments dialog of the customer, staff and quote cards: up to three
// file paths with their descriptions. It stores nothing itself: "Applica e
// chiudi" hands the six values to the workspace named by its caller's word
// (shown in lblMemory), and that workspace's save stores them with the card.

#include "core/AttachmentPath.h"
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
    explicit TfrmAllegaCartella(QWidget *owner = nullptr);

    // The opening of every card workspace: a new dialog owned by `workspace`,
    // `keyword` ("fornitori", "istruttori", "preventivi") its caller, the
    // slots filled from the workspace's attachments, shown modally, destroyed.
    static void open(QWidget *workspace, const QString &keyword);

    // The word of the workspace the attachments go back to.
    void setCaller(const QString &keyword);

    static const QString kTitle;  // of the file-open dialog
    static const QString kFilter; // every file, with or without an extension

    std::array<QLineEdit *, 3> txtFile{};
    std::array<QLineEdit *, 3> txtDesc{};
    std::array<QPushButton *, 3> btnSfoglia{};
    std::array<QPushButton *, 3> btnApri{};
    std::array<ui::Picture *, 3> imgCancella{};
    QPushButton *btnApplica;
    QPushButton *btnAnnulla;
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
    QString m_caller;
};
