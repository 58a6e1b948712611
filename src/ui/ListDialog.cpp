/*
 * Builds the shared list dialog and fills it from a record archive. A search first shows the
 * filter panel, and its Cerca button calls fill. A list with no filters calls fill as soon as it
 * is shown. fill scans the archive and keeps the records that match every filled filter and that
 * pick takes. showEntries sorts those lines and keeps each row's record number in m_records, in
 * the same order as the widget's rows, so a double-click or Return hands exactly that record to
 * m_choice. Find-next keeps its last key per dialog name in a table that lasts while the program
 * runs.
 */
#include "ui/ListDialog.h"

#include "records/Archive.h"
#include "records/Text.h"
#include "ui/ArchiveAction.h"
#include "ui/ClosedByButton.h"
#include "ui/Fields.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace ui {

// Shown by btnTrovaClick when the list has no rows to search.
const QString ListDialog::kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// Only ASCII capitals change, by adding 32 to their code; accented letters stay as they are, so
// matching ignores case only for A to Z. Example: "ROSSI È" becomes "rossi È".
QString lowerAZ(const QString &text)
{
    QString t = text;
    for (QChar &c : t) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return t;
}

namespace {

// Folds the other way for sorting: a to z become A to Z, and every other code unit keeps its raw
// value. So digits (48–57) sort before letters and '_' (95) after them.
ushort foldAZ(QChar c)
{
    const ushort u = c.unicode();
    return u >= 'a' && u <= 'z' ? ushort(u - 32) : u;
}

// The key of the last find-next, one per dialog class, kept while the program runs.
QHash<QString, QString> &lastSearchKeys()
{
    // A function-local static, built on first use and keyed by ListShape::name; FormShow removes
    // this dialog's entry each time it is shown.
    static QHash<QString, QString> keys;
    return keys;
}

QFont verdana(int size, bool bold = false) { return ui::font(QStringLiteral("Verdana"), size, bold); }

QLabel *textLine(const char *name, const QString &text, QWidget *parent, int x, int y)
{
    QLabel *label = makeLabel(QString::fromLatin1(name), text, parent, x, y);
    return label;
}

} // namespace

// Compares folded code units up to the shorter length, and the first difference decides. Example:
// "ab" against "AB c" matches for two characters, and then the shorter "ab" comes first. Lines
// that differ only in the case of a to z compare as equal.
bool listLineLess(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort x = foldAZ(a.at(i));
        const ushort y = foldAZ(b.at(i));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// stable_sort keeps lines that compare equal in the order the archive scan delivered them.
void sortEntries(QVector<ListEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ListEntry &a, const ListEntry &b) { return listLineLess(a.line, b.line); });
}

// The lambda captures card by reference, so card must outlive the returned choice.
RecordChoice loadInto(CardReceiver &card)
{
    return [&card](qint64 number) { card.loadCard(number); };
}

ListDialog::ListDialog(const ListShape &shape, QWidget *owner, RecordChoice choice)
    : Dialog(shape.name, shape.caption, 862, 560, owner), m_shape(shape), m_choice(std::move(choice))
{
    setFormatSettings();
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    // The filter panel is built only when the shape has filters; the list panel is always built.
    if (isSearch())
        buildFilterPanel();
    buildListPanel();
    closeOnlyByButton(this);
}

void ListDialog::buildFilterPanel()
{
    auto *pan = new Panel(this, 833, 529);
    pan->setObjectName(QStringLiteral("panAvvio"));
    pan->move(14, 15);
    panAvvio = pan;

    textLine("lblRigo04",
             QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
                            "trovare e premere il pulsante Cerca."),
             pan, 12, 10);
    textLine("lblRigo05", QStringLiteral("Lasciare in bianco tutti gli altri campi."), pan, 12, 30);
    textLine("lblRigo06", QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
             pan, 12, 50);

    QList<QWidget *> chain;
    for (int i = 0; i < m_shape.filters.size(); ++i) {
        const ListFilter &f = m_shape.filters.at(i);
        // Each filter row sits 38 pixels below the previous one. Filter 0 gets "lblCampo01" at y
        // 88, and filter 9 gets "lblCampo10" at y 430.
        const int y = 88 + i * 38;
        QLabel *caption = makeLabel(QStringLiteral("lblCampo%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                    QString::fromUtf8(f.caption), pan, 12, y + 4, QStringLiteral("Verdana"), 12);
        caption->setFixedWidth(300);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = new QLineEdit(pan);
        const QString name = QString::fromLatin1(f.control);
        edit->setObjectName(name);
        edit->setFont(verdana(12, true));
        edit->setGeometry(324, y, 490, 26);
        // The default name drops the control's first three characters: "txtDitta" gives
        // "effDitta".
        const QString eff = f.highlight ? QString::fromLatin1(f.highlight) : QStringLiteral("eff") + name.mid(3);
        attachHighlight(edit, new FocusRect(eff, edit));
        filters << edit;
        chain << edit;
    }
    setReturnChain(chain, true);

    lblAttendere = makeLabel(QStringLiteral("lblAttendere"), QStringLiteral("Ricerca schede in corso. Attendere..."),
                             pan, 12, 490, QStringLiteral("Verdana"), 14, true);
    lblAttendere->setStyleSheet(QStringLiteral("color: #008B8B;"));
    lblAttendere->hide();
    // Starts at "0"; fill writes the number of non-empty filters here.
    lblConta = makeHiddenLabel(QStringLiteral("lblConta"), pan);
    lblConta->setText(QStringLiteral("0"));
    lblMemory = makeHiddenLabel(QStringLiteral("lblMemory"), pan);

    btnCerca = makeButton(QStringLiteral("btnCerca"), QStringLiteral("Cerca"), pan, 574, 484, 116, 34);
    btnAnnulla = makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Chiudi"), pan, 700, 484, 116, 34);
    // The wait message shows as soon as the mouse goes down, before the search runs.
    connect(btnCerca, &QPushButton::pressed, lblAttendere, &QWidget::show);
    connect(btnCerca, &QPushButton::clicked, this, &ListDialog::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &ListDialog::btnAnnullaClick);
}

void ListDialog::buildListPanel()
{
    panContainer = makePanel(833, 529);
    QWidget *pan = panContainer;

    textLine("lblRigo01",
             QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
                            "premere il pulsante Trova."),
             pan, 12, 8);
    textLine("lblRigo02",
             QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di "
                            "nuovo clic su Trova."),
             pan, 12, 26);
    QLabel *rigo3 =
        textLine("lblRigo03", QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."),
                 pan, 12, 44);
    rigo3->setStyleSheet(QStringLiteral("color: #DC143C;"));

    txtTrova = new QLineEdit(pan);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setFont(verdana(12, true));
    txtTrova->setGeometry(12, 70, 560, 28);
    btnTrova = makeButton(QStringLiteral("btnTrova"), QStringLiteral("Trova"), pan, 582, 67, 116, 34);
    // Return in the find field moves focus to Trova; it does not search by itself.
    onReturn(txtTrova, [this] { btnTrova->setFocus(); });

    lstRecords = new QListWidget(pan);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    lstRecords->setGeometry(12, 110, 809, 366);
    lstRecords->setFont(ui::font(QStringLiteral("Courier New"), 12));
    lstRecords->setStyleSheet(QStringLiteral("QListWidget { color: black; }"));
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setUniformItemSizes(true); // a long list is laid out without measuring every line
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport receives the mouse double-clicks and the list widget receives the key presses;
    // eventFilter tells them apart by the watched object.
    lstRecords->viewport()->installEventFilter(this);
    lstRecords->installEventFilter(this);

    // lblTrovate exists only for a search; btnCercaClick, which writes it, is reachable only from
    // the filter panel.
    if (isSearch()) {
        lblTrovate = makeLabel(QStringLiteral("lblTrovate"), QStringLiteral("Il presente elenco contiene 0 schede."),
                               pan, 12, 494, QStringLiteral("Verdana"), 12, true);
        lblTrovate->setStyleSheet(QStringLiteral("color: #008B8B;"));
        lblTrovate->setFixedWidth(540);
    }
    btnStampa = makeButton(QStringLiteral("btnStampa"), QStringLiteral("Stampa"), pan, 582, 487, 116, 34);
    btnChiudi = makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), pan, 705, 487, 116, 34);

    connect(btnTrova, &QPushButton::clicked, this, &ListDialog::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &ListDialog::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &ListDialog::btnChiudiClick);
    // A search keeps the list panel hidden until btnCercaClick fills it successfully.
    if (isSearch())
        panContainer->hide();
}

void ListDialog::FormShow()
{
    // Forgetting the key makes the first Trova of each showing start from the top.
    lastSearchKeys().remove(m_shape.name);
    txtTrova->clear();
    if (isSearch()) {
        // filters cannot be empty here, because isSearch means the shape has filters.
        filters.first()->setFocus();
        return;
    }
    if (!fill()) {
        // A list that is not whole is neither shown nor printed: its failure
        // said, it closes.
        leaveAfterShowing(this, [this] { closeList(); });
        return;
    }
    txtTrova->setFocus();
}

bool ListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click anywhere in the list, on a line or not, loads the selected line's record.
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    // Return on the list is the keyboard's double-click.
    if (watched == lstRecords && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstRecordsDblClick();
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

QByteArray ListDialog::readRecord(qint64 number) const
{
    return records::Archive(archivePath(), m_shape.record.size()).read(number);
}

bool ListDialog::fill()
{
    struct Active {
        std::size_t field;
        QString key;
    };
    QVector<Active> active;
    // The i-th text field pairs with the i-th ListFilter. Only filters with non-blank trimmed text
    // take part, each key made small by lowerAZ.
    for (int i = 0; i < filters.size(); ++i) {
        const QString key = records::trimText(filters.at(i)->text());
        if (!key.isEmpty())
            active.push_back({m_shape.filters.at(i).field, lowerAZ(key)});
    }
    if (lblConta)
        lblConta->setText(QString::number(active.size()));

    // The old rows and numbers go before the read, so a failed read leaves the list empty.
    lstRecords->clear();
    m_records.clear();
    QVector<ListEntry> entries;
    const records::LayoutView &codec = m_shape.record;
    const bool whole = archiveAction(this, FailurePolicy::ArchivePlain, [&] {
        records::Archive archive(archivePath(), codec.size());
        archive.scan([&](qint64 number, const QByteArray &record) {
            // A record must contain every active key in its own field. Example: the key "ross"
            // matches the field "ROSSI SRL", because it becomes "rossi srl". A list with no
            // filters sends every record straight to pick.
            for (const Active &f : active) {
                if (!lowerAZ(codec.value(record, f.field)).contains(f.key))
                    return true;
            }
            switch (pick(record)) {
            // Returning false from the scan callback ends the scan, so no record after this one is
            // examined.
            case Pick::Stop:
                return false;
            case Pick::Skip:
                return true;
            case Pick::Take:
                break;
            }
            entries.push_back({line(record), number});
            return true;
        });
    });
    // Stored for btnStampaClick, which prints only after a whole read.
    m_readWhole = whole;
    // Lines read before a failure are not shown: a list cut short would be
    // taken, and printed, for the whole one.
    if (whole)
        showEntries(std::move(entries));
    return whole;
}

void ListDialog::showEntries(QVector<ListEntry> entries)
{
    sortEntries(entries);
    QStringList texts;
    texts.reserve(entries.size());
    m_records.clear();
    // texts and m_records are filled in the same sorted order, so row i and m_records[i] come from
    // one entry.
    m_records.reserve(entries.size());
    for (const ListEntry &e : entries) {
        texts << e.line;
        m_records << e.record;
    }
    // All lines in one insertion; with uniform item sizes the first line's
    // size, wider than the list, serves every line and gives the sideways scroll.
    lstRecords->clear();
    lstRecords->addItems(texts);
    if (QListWidgetItem *first = lstRecords->item(0))
        first->setSizeHint(QSize(1600, lstRecords->fontMetrics().height() + 2));
    // No row is left selected, so the first Trova selects row 0 itself before searching.
    lstRecords->setCurrentRow(-1);
    lstRecords->clearSelection();
}

QStringList ListDialog::lines() const
{
    QStringList all;
    all.reserve(lstRecords->count());
    for (int i = 0; i < lstRecords->count(); ++i)
        all << lstRecords->item(i)->text();
    return all;
}

// An out-of-range row gives 0; real record numbers start at 1.
qint64 ListDialog::recordAt(int row) const { return row >= 0 && row < m_records.size() ? m_records.at(row) : 0; }

int ListDialog::selectedRow() const
{
    const QList<QListWidgetItem *> selected = lstRecords->selectedItems();
    // The list allows single selection only, so the first selected item is the only one.
    return selected.isEmpty() ? -1 : lstRecords->row(selected.first());
}

// ---------------------------------------------------------------------------
// Handlers

void ListDialog::btnCercaClick()
{
    // Shown and painted before the archive is read, however the button was pressed.
    lblAttendere->show();
    lblAttendere->repaint();
    if (!fill())
        return; // the filter panel stays, with the filters as they were
    // The count is the rows actually listed after filters and pick, not the size of the archive.
    lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(lstRecords->count()));
    panContainer->show();
    panAvvio->hide();
    txtTrova->clear();
    txtTrova->setFocus();
}

void ListDialog::btnTrovaClick()
{
    const int n = lstRecords->count();
    if (n == 0) {
        plain(kEmptyList, this);
        return;
    }
    // With nothing selected, row 0 becomes current. A repeated key therefore starts at row 1, and
    // a new key still starts at row 0.
    if (selectedRow() < 0)
        lstRecords->setCurrentRow(0);
    const QString key = lowerAZ(txtTrova->text());
    // operator[] inserts an empty entry the first time, so the first non-empty key always counts
    // as new.
    QString &last = lastSearchKeys()[m_shape.name];
    // The same key again goes on from the line after the current one, round
    // to the current line itself; a new key starts from the top.
    const bool again = key == last;
    // Example: with n = 5, row 2 selected and the same key, the search checks rows 3, 4, 0, 1, 2.
    // With a new key it checks rows 0 to 4.
    const int first = again ? (selectedRow() + 1) % n : 0;
    // The key is stored even when empty, so the next non-empty key starts from the top.
    last = key;
    if (key.isEmpty())
        return; // an empty key matches no line
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (lowerAZ(lstRecords->item(i)->text()).contains(key)) {
            lstRecords->setCurrentRow(i);
            lstRecords->scrollToItem(lstRecords->item(i));
            return;
        }
    }
}

void ListDialog::lstRecordsDblClick()
{
    const int row = selectedRow();
    // Without a selection, or without a choice, nothing is loaded; the list closes all the same.
    if (row >= 0 && m_choice) {
        const qint64 number = recordAt(row);
        // A record that cannot be read is simply not loaded; the list closes.
        archiveAction(this, FailurePolicy::Silent, [&] { m_choice(number); });
    }
    closeList();
}

void ListDialog::btnStampaClick()
{
    // lines() reads the widget's rows, so the printout follows the order on screen.
    if (m_readWhole && m_shape.print)
        m_shape.print(this, m_shape.printTitle, lines());
}

void ListDialog::btnChiudiClick() { closeList(); }

// Clears the rows and their numbers together, so a later showing cannot pair stale numbers with
// new lines; reject then ends the dialog.
void ListDialog::closeList()
{
    lstRecords->clear();
    m_records.clear();
    if (lblAttendere)
        lblAttendere->hide();
    reject();
}

} // namespace ui
