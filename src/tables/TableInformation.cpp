/*
 * Shows six values of one table's card in a small read-only window. The constructor lays out the
 * purple panel, the title and labels, six read-only edits and the Chiudi button, then sets the tab
 * order and the Return chain. fill() works out which table the text names, reads that card from an
 * already open settings file, and puts the six values in. ShowTableInformation() ties the steps
 * together: it creates the window, opens the file, fills the window, closes the file and shows the
 * window modally.
 */
#include "tables/TableInformation.h"

#include "core/TableCard.h"
#include "records/IniFile.h"
#include "tables/TablePictures.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace {

const QColor kPurple(0x31, 0x22, 0x34);

// Every value edit is 22 high, read-only, and in bold 12-point Verdana coloured brown. Only its
// position and width vary.
QLineEdit *makeEdit(const QString &name, QWidget *parent, int x, int y, int w)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, w, 22);
    edit->setReadOnly(true);
    edit->setFont(ui::font(QStringLiteral("Verdana"), 12, true));
    edit->setStyleSheet(QStringLiteral("color: #A52A2A;"));
    return edit;
}

QLabel *makeWhiteLabel(const QString &name, const QString &text, QWidget *parent, int x, int y)
{
    QLabel *label = ui::makeLabel(name, text, parent, x, y);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

} // namespace

TfrmInfoTavoloPranzo::TfrmInfoTavoloPranzo(QWidget *owner)
    : ui::Dialog(QStringLiteral("frmInfoTavoloPranzo"), QStringLiteral(" Informazioni Tavolo"), 470, 334, owner)
{
    ui::setFormatSettings();
    centreOnOwner();
    setGradient(Qt::white, kPurple);
    ui::Panel *pan = makePanel(454, 317);

    new ui::Shape(QStringLiteral("shpSfondo"), pan, 4, 4, 446, 309, kPurple, kPurple, Qt::white);
    new ui::Rect(QStringLiteral("bkgUtente"), pan, 8, 8, 48, 47);
    new ui::Picture(QStringLiteral("icoTavolo"), pan, 12, 12, 38, 40, pictures::info(38, 40));
    new ui::Shape(QStringLiteral("sfoUtente"), pan, 61, 8, 386, 25, kPurple, kPurple, Qt::white);
    titTitolo = makeWhiteLabel(QStringLiteral("titTitolo"), QStringLiteral("INFORMAZIONI TAVOLO"), pan, 68, 12);
    titTitolo->setFixedWidth(370);
    lblInfo = ui::makeLabel(QStringLiteral("lblInfo"),
                            QStringLiteral("Dati registrati nell'archivio Descrizione Tavoli:"), pan, 61, 36);
    lblInfo->setStyleSheet(QStringLiteral("color: yellow;"));
    new ui::Shape(QStringLiteral("shpCampi"), pan, 8, 58, 438, 250, kPurple, Qt::white, Qt::white);

    makeWhiteLabel(QStringLiteral("lblCampo01"), QStringLiteral("Nome identificativo:"), pan, 20, 68);
    txtNome = makeEdit(QStringLiteral("txtNome"), pan, 20, 88, 414);
    makeWhiteLabel(QStringLiteral("lblCampo08"), QStringLiteral("Collocazione:"), pan, 20, 116);
    txtCollocazione = makeEdit(QStringLiteral("txtCollocazione"), pan, 22, 136, 260);
    makeWhiteLabel(QStringLiteral("lblCampo09"), QStringLiteral("Capienza persone n."), pan, 288, 116);
    txtCapienza = makeEdit(QStringLiteral("txtCapienza"), pan, 288, 136, 146);
    txtCapienza->setAlignment(Qt::AlignCenter);
    makeWhiteLabel(QStringLiteral("lblCampo02"), QStringLiteral("Cameriere responsabile:"), pan, 20, 164);
    txtCameriere = makeEdit(QStringLiteral("txtCameriere"), pan, 20, 184, 260);
    makeWhiteLabel(QStringLiteral("lblCampo03"), QStringLiteral("Tel. cellulare:"), pan, 288, 164);
    txtTelCel = makeEdit(QStringLiteral("txtTelCel"), pan, 288, 184, 146);
    makeWhiteLabel(QStringLiteral("lblCampo04"), QStringLiteral("Note:"), pan, 20, 212);
    txtNote = makeEdit(QStringLiteral("txtNote"), pan, 20, 232, 414);
    btnChiudi = ui::makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), pan, 164, 264, 125, 30);

    // Tab runs through the six edits from top-left down to Note and then to Chiudi. The Return
    // chain covers the six edits only, not the button.
    const QList<QWidget *> chain{txtNome, txtCollocazione, txtCapienza, txtCameriere, txtTelCel, txtNote};
    QWidget *previous = nullptr;
    for (QWidget *w : chain + QList<QWidget *>{btnChiudi}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    ui::setReturnChain(chain, true);
    ui::enableButtonKeys(this);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfoTavoloPranzo::btnChiudiClick);
    txtNome->setFocus();
}

void TfrmInfoTavoloPranzo::fill(const records::TIniFile &ini, const QString &tableNumber)
{
    // tableNumber() gives 1 to 100 for a trimmed numeric text and 0 for anything else. For
    // example, " 7 " gives 7, while "101" or "abc" give 0.
    const int n = tables::tableNumber(tableNumber);
    if (n == 0)
        return; // a text that names no table leaves the window as created
    // The title gains the number only for a valid table, for example INFORMAZIONI TAVOLO 7.
    titTitolo->setText(QStringLiteral("INFORMAZIONI TAVOLO ") + QString::number(n));
    const tables::TableCard card = tables::ReadTableCard(ini, n);
    using tables::cardIndex;
    // Values are looked up by key name, so the order of the window's fields does not have to match
    // the card's order.
    txtNome->setText(card[cardIndex("Nome")]);
    txtCapienza->setText(card[cardIndex("Capienza")]);
    txtCollocazione->setText(card[cardIndex("Collocazione")]);
    txtCameriere->setText(card[cardIndex("Cameriere")]);
    txtTelCel->setText(card[cardIndex("Cellulare")]);
    txtNote->setText(card[cardIndex("Note")]);
    // Long values are held whole; show their beginning.
    for (QLineEdit *e : {txtNome, txtCapienza, txtCollocazione, txtCameriere, txtTelCel, txtNote})
        e->setCursorPosition(0);
}

void TfrmInfoTavoloPranzo::btnChiudiClick() { close(); }

void ShowTableInformation(QWidget *owner, const QString &tableNumber)
{
    // The window is created before the file is opened. If the open fails, the window is destroyed
    // on return without ever being shown.
    TfrmInfoTavoloPranzo frm(owner);
    std::optional<records::TIniFile> ini;
    if (!ui::archiveAction(owner, ui::FailurePolicy::ArchiveError, [&] { ini.emplace(tables::settingsPath()); }))
        return; // unreadable: nothing to show
    // The window is filled while the file is open, and closeAfterReading runs before the modal
    // loop, so the file is not held open while the window is on screen.
    frm.fill(*ini, tableNumber);
    ini->closeAfterReading();
    ui::showModal(&frm);
}
