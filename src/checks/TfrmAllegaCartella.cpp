/*
 * Builds the three-slot attachments dialog, fills it from a card and, on Applica e chiudi, hands
 * every slot back to that card. A slot's path edit is read-only. Only Sfoglia, after
 * attachmentPathProblem accepts the chosen file, and the cross picture, which clears the path,
 * change it. Each change enables or disables that slot's Apri button. Annulla closes without
 * calling receiveAttachments.
 */
#include "checks/TfrmAllegaCartella.h"

#include "records/Text.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>
#include <memory>

const QString TfrmAllegaCartella::kTitle = QStringLiteral("Selezionare il file da allegare:");
const QString TfrmAllegaCartella::kFilter = QStringLiteral("Tutti i file (*)");

namespace {

// Object names of a slot are counted from 1 with a leading zero: slot 0 of "txtFile" gives
// "txtFile01". The fixed zero fits only slots 0 to 8.
QString slotName(const char *prefix, int slot)
{
    return QString::fromLatin1(prefix) + QStringLiteral("0%1").arg(slot + 1);
}

// Two paragraphs for a message box, separated by one empty line in Windows line endings.
QString twoLines(const QString &first, const QString &second) { return first + QStringLiteral("\r\n\r\n") + second; }

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(ui::AttachmentReceiver &card, QWidget *owner)
    : ui::Dialog(QStringLiteral("frmAllegaCartella"), QStringLiteral(" Allega file"), 720, 500, owner), m_card(card)
{
    setGradient(Qt::white, QColor(0xBF, 0xD8, 0xEF));
    ui::Panel *pan = makePanel(700, 480);

    lblRigo01 = ui::makeLabel(QStringLiteral("lblRigo01"),
                              QStringLiteral("Selezionare i file da allegare alla scheda corrente servendosi del "
                                             "pulsante Sfoglia."),
                              pan, 16, 12);
    lblRigo02 = ui::makeLabel(QStringLiteral("lblRigo02"),
                              QStringLiteral("Quindi fare clic su Applica e chiudi e poi sul pulsante Salva per "
                                             "salvare le modifiche."),
                              pan, 16, 32);
    lblRigo03 =
        ui::makeLabel(QStringLiteral("lblRigo03"),
                      QStringLiteral("Per aprire un file è sufficiente premere il pulsante Apri."), pan, 16, 52);

    QFont pathFont = font();
    pathFont.setBold(true);
    // Each slot takes 116 pixels starting at y 88, so the slots start at 88, 204 and 320. The
    // third description therefore ends at 424, above the buttons at 436.
    for (int i = 0; i < 3; ++i) {
        const int y = 88 + i * 116;
        const QString n = QString::number(i + 1);
        ui::makeLabel(slotName("lblPercorso", i), QStringLiteral("Percorso %1° file allegato:").arg(n), pan, 16, y);
        txtFile[i] = new QLineEdit(pan);
        txtFile[i]->setObjectName(slotName("txtFile", i));
        txtFile[i]->setGeometry(16, y + 20, 470, 28);
        // Read-only so that a path reaches the slot only through the checks in btnSfogliaClick.
        txtFile[i]->setReadOnly(true);
        txtFile[i]->setFont(pathFont);
        QPalette grey = txtFile[i]->palette();
        grey.setColor(QPalette::Text, Qt::gray);
        txtFile[i]->setPalette(grey);

        imgCancella[i] = new ui::Picture(slotName("imgCancella", i), pan, 492, y + 26, 16, 16, pictures::cross(16, 16));
        imgCancella[i]->setClickable(true);
        btnSfoglia[i] =
            ui::makeButton(slotName("btnSfoglia", i), QStringLiteral("Sfoglia..."), pan, 516, y + 18, 88, 32);
        btnApri[i] = ui::makeButton(slotName("btnApri", i), QStringLiteral("Apri"), pan, 610, y + 18, 74, 32);
        // Starts disabled; txtFileChange enables it once the slot holds a path.
        btnApri[i]->setEnabled(false);

        ui::makeLabel(slotName("lblDescrizione", i), QStringLiteral("Descrizione %1° file allegato:").arg(n), pan, 16,
                      y + 56);
        txtDesc[i] = new QLineEdit(pan);
        txtDesc[i]->setObjectName(slotName("txtDesc", i));
        txtDesc[i]->setGeometry(16, y + 76, 668, 28);
        // The card stores a description of 250 characters: a longer one is cut
        // as it is entered, never silently when the card is saved.
        ui::setTypingLimit(txtDesc[i], 250);
        ui::setRecordField(txtDesc[i]);

        // Each lambda captures the slot index by value, so one handler of each kind serves all
        // three slots.
        connect(txtFile[i], &QLineEdit::textChanged, this, [this, i] { txtFileChange(i); });
        connect(btnSfoglia[i], &QPushButton::clicked, this, [this, i] { btnSfogliaClick(i); });
        connect(btnApri[i], &QPushButton::clicked, this, [this, i] { btnApriClick(i); });
        connect(imgCancella[i], &ui::Picture::clicked, this, [this, i] { imgCancellaClick(i); });
    }

    btnApplica =
        ui::makeButton(QStringLiteral("btnApplica"), QStringLiteral("Applica e chiudi"), pan, 388, 436, 160, 36);
    btnAnnulla = ui::makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), pan, 556, 436, 128, 36);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);

    lblMemory = ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
}

void TfrmAllegaCartella::open(ui::AttachmentReceiver &card, QWidget *owner)
{
    // Read before the dialog exists; the values at indexes 0 to 2 are trimmed as they fill the
    // slots.
    const ui::Attachments values = card.attachments();
    auto dialog = std::make_unique<TfrmAllegaCartella>(card, owner);
    for (int i = 0; i < 3; ++i) {
        // setText emits textChanged, so each slot opened with a path gets its Apri button enabled.
        dialog->txtFile[i]->setText(records::trimText(values[i].file));
        dialog->txtDesc[i]->setText(records::trimText(values[i].description));
    }
    // When showModal returns, the unique_ptr destroys the dialog, after any write to the card.
    ui::showModal(dialog.get());
}

void TfrmAllegaCartella::btnSfogliaClick(int slot)
{
    const QString chosen = ui::openFileName(this, kTitle, QString(), kFilter);
    if (chosen.isEmpty())
        return; // cancelled: the slot stays as it was
    // The path is checked before it is shown, so a rejected file leaves the slot's earlier path in
    // place.
    switch (checks::attachmentPathProblem(chosen)) {
    case checks::PathProblem::TooLong:
        ui::warning(twoLines(QStringLiteral("Attenzione: il percorso del file selezionato supera i 250 caratteri "
                                            "e non può essere memorizzato nella scheda."),
                             QStringLiteral("Spostare il file in una cartella con un percorso più breve e "
                                            "selezionarlo di nuovo.")),
                    this);
        return;
    case checks::PathProblem::Unstorable:
        ui::warning(twoLines(QStringLiteral("Attenzione: il percorso del file selezionato contiene caratteri che "
                                            "non possono essere memorizzati nella scheda."),
                             QStringLiteral("Rinominare il file o la cartella che lo contiene e selezionarlo di "
                                            "nuovo.")),
                    this);
        return;
    case checks::PathProblem::None:
        break;
    }
    txtFile[slot]->setText(chosen);
}

// Clearing fires txtFileChange, which disables Apri; the card loses the file only once Applica e
// chiudi hands the empty slot over.
void TfrmAllegaCartella::imgCancellaClick(int slot) { txtFile[slot]->clear(); }

void TfrmAllegaCartella::txtFileChange(int slot)
{
    // A path of blanks alone counts as empty and keeps Apri off.
    btnApri[slot]->setEnabled(!records::trimText(txtFile[slot]->text()).isEmpty());
}

void TfrmAllegaCartella::btnApriClick(int slot)
{
    // Apri is disabled while the trimmed path is empty, so no empty path reaches TMisc::Open from
    // here; the path is passed between double quotes.
    TMisc::Open(QLatin1Char('"') + records::trimText(txtFile[slot]->text()) + QLatin1Char('"'));
}

void TfrmAllegaCartella::btnApplicaClick()
{
    ui::Attachments values;
    for (int i = 0; i < 3; ++i)
        values[i] = {records::trimText(txtFile[i]->text()), records::trimText(txtDesc[i]->text())};
    m_card.receiveAttachments(values);
    close();
}

// Closes without calling receiveAttachments, so the card keeps its values.
void TfrmAllegaCartella::btnAnnullaClick() { close(); }
