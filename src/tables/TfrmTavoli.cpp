/*
 * Runs the table description register: a list of 100 tables on the left and 13 text fields that
 * make up one table's card. The constructor only sets up the form; build() makes the widgets, and
 * buildFields() makes the edits from kFields in key order. A click on the list reads the selected
 * table's card from the settings file into the fields and records the table's number in m_table.
 * Salva requires a selected table and a filled name and capacity, then writes the card. The waiter
 * arrow opens the picker held in m_waiterPicker and copies the chosen person's values into the
 * fields.
 */
#include "tables/TfrmTavoli.h"

#include "core/FieldRules.h"
#include "records/IniFile.h"
#include "records/Text.h"
#include "tables/ExpTavoli.h"
#include "tables/TablePictures.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/Guida.h"
#include "ui/HelpTexts.h"
#include "ui/MessageBox.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <memory>
#include <optional>

namespace {

// Title shown when no table is chosen. showTable appends the table number to it.
const QString kNoTable = QStringLiteral("SCHEDA TAVOLO");
const QColor kBlue(0x30, 0x30, 0xDD);

// Where a field's label and edit stand, the edit's width, and the limit passed to setTypingLimit.
// Every edit is 22 high, and every label in kFields sits 18 pixels above its edit.
struct FieldDef {
    const char *name;
    const char *label;
    int labelX, labelY, x, y, width, limit;
};

// Key order: the order of the card's values, of the tab order and of the Return chain.
const FieldDef kFields[tables::kCardValues] = {
    {"txtNome", "Nome identificativo:", 352, 124, 352, 142, 420, 50},
    {"txtCapienza", "Capienza persone n.", 788, 124, 788, 142, 180, 3},
    {"txtCollocazione", "Collocazione:", 270, 180, 270, 198, 698, 250},
    {"txtUtilizzo", "Utilizzo:", 270, 236, 270, 254, 342, 250},
    {"txtDifetti", "Difetti:", 628, 236, 628, 254, 340, 250},
    {"txtCameriere", "Cameriere responsabile:", 326, 308, 326, 326, 258, 50},
    {"txtTelCasa", "Tel. casa:", 628, 308, 628, 326, 162, 30},
    {"txtTelCel", "Tel. cellulare:", 806, 308, 806, 326, 162, 30},
    {"txtGiorni", "Giorni e orari disponibilità:", 326, 364, 326, 382, 464, 250},
    {"txtRecapito", "Recapito preferenziale:", 806, 364, 806, 382, 162, 50},
    {"txtEquipaggiamento", "Equipaggiamento assegnato:", 270, 420, 270, 438, 698, 250},
    {"txtAllestimento", "Allestimento:", 348, 488, 348, 506, 620, 250},
    {"txtNote", "Note:", 270, 538, 270, 556, 698, 250},
};

QFont verdana(int size, bool bold) { return ui::font(QStringLiteral("Verdana"), size, bold); }

} // namespace

TfrmTavoli::TfrmTavoli(QWidget *parent)
    : ui::Form(QStringLiteral("frmTavoli"), QStringLiteral(" Velmora 2.0 - Descrizione Tavoli"), 1016, 713, parent)
{
    ui::setFormatSettings();
    setWorkspace(); // opens maximised
    setGradient(QColor(0x9D, 0xB5, 0xCA), Qt::white);
}

void TfrmTavoli::build()
{
    ui::Panel *pan = makePanel(995, 692);

    auto *shpContainer = new ui::Shape(QStringLiteral("shpContainer"), pan, 8, 8, 978, 675, QColor(0xC8, 0xD6, 0xE3),
                                       QColor(0xC8, 0xD6, 0xE3), QColor(0xC8, 0xD6, 0xE3));
    auto *shpIstruzioni = new ui::Rect(QStringLiteral("shpIstruzioni"), pan, 16, 16, 962, 57);
    new ui::Picture(QStringLiteral("icoCameriera"), pan, 18, 18, 46, 53, tables::waitress(46, 53));
    QLabel *info1 =
        ui::makeLabel(QStringLiteral("lblInfo01"),
                      QStringLiteral("In questo ambiente è possibile creare una scheda descrittiva per ogni "
                                     "tavolo del proprio ristorante."),
                      pan, 76, 20, QStringLiteral("Verdana"), 12);
    info1->setStyleSheet(QStringLiteral("color: #A52A2A;"));
    ui::makeLabel(QStringLiteral("lblInfo02"),
                  QStringLiteral("Selezionare i tavoli uno alla volta dall'elenco sottostante, compilare i campi di "
                                 "testo e premere il pulsante Salva."),
                  pan, 76, 38);
    ui::makeLabel(QStringLiteral("lblInfo03"),
                  QStringLiteral("Fare clic su Visualizza riepilogo per ottenere l'elenco delle schede descrittive di "
                                 "tutti i tavoli in archivio."),
                  pan, 76, 52);
    imgGuida = new ui::Picture(QStringLiteral("imgGuida"), pan, 944, 22, 29, 28, pictures::question(29, 28));
    imgGuida->setClickable(true);

    auto *shpListaTavoli = new ui::Rect(QStringLiteral("shpListaTavoli"), pan, 16, 80, 236, 554);
    // One pixmap serves as the logo and as the icon of all 100 list items. It is drawn once at
    // 74x57 and shown at the list's 48x37 icon size.
    const QPixmap tablePicture = pictures::laidTable(74, 57);
    lstTavoli = new QListWidget(pan);
    lstTavoli->setObjectName(QStringLiteral("lstTavoli"));
    lstTavoli->setGeometry(24, 88, 220, 537);
    lstTavoli->setCursor(Qt::PointingHandCursor);
    lstTavoli->setFont(verdana(12, true));
    lstTavoli->setStyleSheet(QStringLiteral("QListWidget { color: #DC143C; }"));
    lstTavoli->setIconSize(QSize(48, 37));
    lstTavoli->setSelectionMode(QAbstractItemView::SingleSelection);
    // Updates are switched off while the 100 items are added, so the list repaints once at the end
    // instead of after every item.
    lstTavoli->setUpdatesEnabled(false);
    for (int n = 1; n <= tables::kTableCount; ++n)
        lstTavoli->addItem(new QListWidgetItem(QIcon(tablePicture), QStringLiteral("Tavolo ") + QString::number(n)));
    lstTavoli->setUpdatesEnabled(true);
    // The filter watches the viewport, because mouse clicks land there and not on the list widget
    // itself.
    lstTavoli->viewport()->installEventFilter(this);

    auto *shpDatiTavolo = new ui::Rect(QStringLiteral("shpDatiTavolo"), pan, 260, 80, 718, 210);
    new ui::Shape(QStringLiteral("shpTitolo"), pan, 264, 84, 710, 32, kBlue, kBlue, kBlue);
    titTavolo = ui::makeLabel(QStringLiteral("titTavolo"), kNoTable, pan, 270, 92, QStringLiteral("Verdana"), 12);
    titTavolo->setStyleSheet(QStringLiteral("color: yellow;"));
    titTavolo->setFixedWidth(690);
    new ui::Picture(QStringLiteral("icoLogo"), pan, 270, 122, 74, 57, tablePicture);
    auto *shpDatiCameriere = new ui::Rect(QStringLiteral("shpDatiCameriere"), pan, 260, 296, 718, 178);
    new ui::Picture(QStringLiteral("icoCameriere"), pan, 270, 304, 39, 110, tables::waiter(39, 110));
    impCameriere = new ui::Picture(QStringLiteral("impCameriere"), pan, 590, 326, 22, 22, tables::arrowLeft(22, 22));
    impCameriere->setClickable(true);
    auto *shpNote = new ui::Rect(QStringLiteral("shpNote"), pan, 260, 480, 718, 112);
    new ui::Picture(QStringLiteral("icoAllestimento"), pan, 270, 488, 68, 49, tables::cutlery(68, 49));

    buildFields(pan);

    auto *shpRiepilogo = new ui::Rect(QStringLiteral("shpRiepilogo"), pan, 260, 600, 33, 33);
    icoRiepilogo =
        new ui::Picture(QStringLiteral("icoRiepilogo"), pan, 261, 602, 30, 30, pictures::spreadsheet(30, 30));
    icoRiepilogo->setClickable(true);
    btnRiepilogo =
        ui::makeButton(QStringLiteral("btnRiepilogo"), QStringLiteral("Visualizza riepilogo"), pan, 296, 600, 160, 33);
    btnSalva = ui::makeButton(QStringLiteral("btnSalva"), QStringLiteral("Salva"), pan, 690, 600, 140, 33);
    btnChiudi = ui::makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), pan, 839, 600, 140, 33);
    for (QPushButton *b : {btnRiepilogo, btnSalva, btnChiudi})
        b->setCursor(Qt::PointingHandCursor);

    auto *shpInfo = new ui::Shape(QStringLiteral("shpInfo"), pan, 16, 642, 962, 32, kBlue, kBlue, kBlue);
    panInfo = ui::makeLabel(QStringLiteral("panInfo"), QStringLiteral("Pronto per archiviare una nuova scheda..."), pan,
                            22, 650, QStringLiteral("Tahoma"), 12);
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setFixedSize(950, 20);

    // Tab continues from the last field, Note, to the list and then to the Riepilogo, Salva and
    // Chiudi buttons. The order among the fields is set in buildFields. The summary icon is not in
    // the tab chain.
    QWidget *previous = m_fields.last();
    for (QWidget *w : {static_cast<QWidget *>(lstTavoli), static_cast<QWidget *>(btnRiepilogo),
                       static_cast<QWidget *>(btnSalva), static_cast<QWidget *>(btnChiudi)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    connect(btnSalva, &QPushButton::clicked, this, &TfrmTavoli::btnSalvaClick);
    connect(impCameriere, &ui::Picture::clicked, this, &TfrmTavoli::impCameriereClick);
    connect(btnRiepilogo, &QPushButton::clicked, this, &TfrmTavoli::btnRiepilogoClick);
    // The spreadsheet icon and the Visualizza riepilogo button both open the summary.
    connect(icoRiepilogo, &ui::Picture::clicked, this, &TfrmTavoli::btnRiepilogoClick);
    connect(imgGuida, &ui::Picture::clicked, this, &TfrmTavoli::imgGuidaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmTavoli::btnChiudiClick);
    ui::enableButtonKeys(this);

    ui::attachStatusLine(this, panInfo);
    ui::setHint(lstTavoli, QStringLiteral("Seleziona la scheda descrittiva di un tavolo del ristorante."));
    ui::setHint(impCameriere, QStringLiteral("Importa i dati dall'archivio del personale interno."));
    const QString summary = QStringLiteral("Visualizza un elenco riepilogativo di tutti i tavoli del ristorante.");
    ui::setHint(btnRiepilogo, summary);
    ui::setHint(icoRiepilogo, summary);
    ui::setHint(btnSalva, QStringLiteral("Salva la scheda corrente."));
    ui::setHint(btnChiudi, QStringLiteral("Chiudi questa schermata di lavoro."));
    ui::setHint(imgGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    for (QWidget *w : {static_cast<QWidget *>(shpContainer), static_cast<QWidget *>(shpIstruzioni),
                       static_cast<QWidget *>(shpListaTavoli), static_cast<QWidget *>(shpDatiTavolo),
                       static_cast<QWidget *>(shpDatiCameriere), static_cast<QWidget *>(shpNote),
                       static_cast<QWidget *>(shpRiepilogo), static_cast<QWidget *>(shpInfo)})
        ui::setHint(w, QString());
}

void TfrmTavoli::buildFields(QWidget *pan)
{
    int n = 1;
    for (const FieldDef &d : kFields) {
        const QString name = QLatin1String(d.name);
        // Labels are named lblCampo001 to lblCampo013, three digits zero-padded, numbered in key
        // order.
        ui::makeLabel(QStringLiteral("lblCampo%1").arg(n++, 3, 10, QLatin1Char('0')), QString::fromUtf8(d.label), pan,
                      d.labelX, d.labelY);
        auto *field = new QLineEdit(pan);
        field->setObjectName(name);
        field->setGeometry(d.x, d.y, d.width, 22);
        field->setFont(verdana(12, true));
        ui::setTypingLimit(field, d.limit);
        // The focus rectangle takes the edit's name without its first three letters, so txtNome
        // gives effNome. The rectangle extends 4 pixels beyond the edit on every side.
        auto *eff = new ui::FocusRect(QStringLiteral("eff") + name.mid(3), field);
        eff->setGeometry(field->geometry().adjusted(-4, -4, 4, 4)); // 30 high around a 22-high edit
        ui::attachHighlight(field, eff);
        // Each edit follows the previous one in the tab order, so Tab walks the fields in key
        // order.
        if (!m_fields.isEmpty())
            setTabOrder(m_fields.last(), field);
        m_fields << field;
    }
    // The named members point into m_fields in key order, so card index k and m_fields[k] always
    // refer to the same value.
    txtNome = m_fields[0];
    txtCapienza = m_fields[1];
    txtCollocazione = m_fields[2];
    txtUtilizzo = m_fields[3];
    txtDifetti = m_fields[4];
    txtCameriere = m_fields[5];
    txtTelCasa = m_fields[6];
    txtTelCel = m_fields[7];
    txtGiorni = m_fields[8];
    txtRecapito = m_fields[9];
    txtEquipaggiamento = m_fields[10];
    txtAllestimento = m_fields[11];
    txtNote = m_fields[12];
    txtCapienza->setAlignment(Qt::AlignCenter);
    // The capacity field accepts digits only and, with its 3-character limit, holds at most 999.
    ui::setKeyFilter(txtCapienza, ui::KeyFilter::Digits);
    ui::setReturnChain(QList<QWidget *>(m_fields.begin(), m_fields.end()), true);
}

// An m_table of 0 means no table is chosen. For example, showTable(12) shows "SCHEDA TAVOLO 12",
// while showTable(0) shows the bare title.
void TfrmTavoli::showTable(int n)
{
    m_table = n;
    titTavolo->setText(n == 0 ? kNoTable : kNoTable + QLatin1Char(' ') + QString::number(n));
}

void TfrmTavoli::FormShow()
{
    // Each showing starts with no selection and empty fields and sets m_table to 0. Salva
    // therefore refuses to save until a table is clicked again.
    lstTavoli->scrollToTop();
    lstTavoli->setCurrentItem(nullptr);
    lstTavoli->clearSelection();
    showTable(0);
    for (QLineEdit *field : m_fields)
        field->clear();
    txtNome->setFocus();
    // Every table click reads the settings file: one that is no file the
    // register can read is said now, not at the first click.
    ui::openingRead(this, [] { const records::TIniFile settings(tables::settingsPath()); });
}

void TfrmTavoli::FormClose() { ui::returnToMainMenu(this); }

bool TfrmTavoli::eventFilter(QObject *watched, QEvent *event)
{
    // Every click on the list, also one that selects nothing, reloads.
    if (watched == lstTavoli->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        lstTavoliClick();
    // The base result is returned, so the list still receives the click; the filter only adds the
    // reload.
    return ui::Form::eventFilter(watched, event);
}

void TfrmTavoli::lstTavoliClick()
{
    // The settings file is opened before the selection is looked at, so even a click on empty
    // space needs a readable file. If the open fails, nothing on screen changes.
    std::optional<records::TIniFile> ini;
    if (!ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] { ini.emplace(tables::settingsPath()); }))
        return;
    const QList<QListWidgetItem *> selected = lstTavoli->selectedItems();
    // Row i holds table i + 1. A click that selects nothing leaves i at -1, so the title, m_table
    // and the fields keep the previous table.
    const int i = selected.isEmpty() ? -1 : lstTavoli->row(selected.first());
    if (i >= 0 && i < tables::kTableCount) {
        const int n = i + 1;
        showTable(n);
        const tables::TableCard card = tables::ReadTableCard(*ini, n);
        for (int k = 0; k < tables::kCardValues; ++k)
            m_fields[k]->setText(card[k]);
    }
    // The file is closed for reading whether or not a table was loaded.
    ini->closeAfterReading();
}

void TfrmTavoli::btnSalvaClick()
{
    // m_table stays 0 until a list click loads a table, and FormShow resets it to 0.
    if (m_table == 0) {
        ui::warning(QStringLiteral("Attenzione: non è stato selezionato nessun tavolo dall'elenco."), this);
        lstTavoli->setFocus();
        return;
    }
    // Name and capacity must be non-empty after trimming, so a field holding only blanks does not
    // count.
    if (records::trimText(txtNome->text()).isEmpty()) {
        ui::warning(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome identificativo "
                                   "assegnato al tavolo."),
                    this);
        txtNome->setFocus();
        return;
    }
    if (records::trimText(txtCapienza->text()).isEmpty()) {
        ui::warning(QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la capienza del tavolo."),
                    this);
        txtCapienza->setFocus();
        return;
    }
    // Here m_table is between 1 and 100. WriteTableCard therefore writes all thirteen values,
    // trimming each one, so the values can go out exactly as typed.
    const int n = m_table;
    tables::TableCard card;
    for (int k = 0; k < tables::kCardValues; ++k)
        card[k] = m_fields[k]->text();
    // The card reaches the disk before the user is told so; on failure the
    // fields keep what was typed, so that the user can save again.
    const bool saved = ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] {
        records::TIniFile ini(tables::settingsPath());
        tables::WriteTableCard(ini, n, card);
        // close() is what puts the card on disk; nothing is written before it.
        ini.close();
    });
    if (!saved)
        return;
    ui::information(QStringLiteral("La scheda corrente è stata inserita in archivio."), this);
}

void TfrmTavoli::impCameriereClick()
{
    // If no picker was given, the arrow does nothing.
    if (!m_waiterPicker)
        return; // no staff register to pick from
    // The picker is owned here and destroyed when the modal loop ends. A chosen card arrives
    // through the callback, which hands it to receiveWaiter.
    std::unique_ptr<QDialog> picker(
        m_waiterPicker(this, [this](const staff::StaffCard &card) { receiveWaiter(card); }));
    ui::showModal(picker.get());
}

void TfrmTavoli::receiveWaiter(const staff::StaffCard &card)
{
    // ensureBuilt() runs first, because the fields must exist before they are written.
    ensureBuilt();
    // The member's six values, each trimmed, written whole also past the
    // fields' typing limits (the card keeps them in the settings file, not in
    // a record). A control character an old staff record may hold does not
    // come in: a tab becomes a blank, as in a paste.
    const auto put = [this](std::size_t index, const QString &value) {
        m_fields[index]->setText(core::withoutControls(value, false));
    };
    using records::trimText;
    // Staff values map onto card keys by name: for example, the staff Familiari value fills Giorni
    // and Prodotti fills Equipaggiamento. The full name is passed through without a separate trim.
    put(tables::cardIndex("Cameriere"), staff::staffFullName(card));
    put(tables::cardIndex("Casa"), trimText(card["TelCasa"]));
    put(tables::cardIndex("Cellulare"), trimText(card["TelCel"]));
    put(tables::cardIndex("Giorni"), trimText(card["Familiari"]));
    put(tables::cardIndex("Recapito"), trimText(card["Recapito"]));
    put(tables::cardIndex("Equipaggiamento"), trimText(card["Prodotti"]));
}

void TfrmTavoli::btnRiepilogoClick()
{
    // The summary reads the saved cards from the settings file, so edits in the fields that have
    // not been saved do not appear in it.
    TfrmExpTavoli frm(this);
    ui::showModal(&frm);
}

void TfrmTavoli::imgGuidaClick() { showHelp(this, QStringLiteral("Applicazione Descrizione Tavoli."), help::tavoli()); }

void TfrmTavoli::btnChiudiClick() { close(); }
