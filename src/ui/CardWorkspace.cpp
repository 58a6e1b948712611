/*
 * Builds a register's card from its CardShape tables and runs the handlers every register shares.
 * build() makes the sections, fields, buttons, hidden labels and status line, then the Return
 * chain, the tab order and the standard buttons' wiring. A record goes to the screen through
 * showRecord(): the layout splits it into values for the fields, the attachments and loadExtra().
 * It comes back through cardValues(), storeExtra() and the layout's write(). The shown number and
 * the record as loaded change only in setCard(), and save and navigation read them. Every archive
 * access runs inside archiveAction(), so a file failure ends the handler before any success
 * message.
 */
#include "ui/CardWorkspace.h"

#include "records/Archive.h"
#include "records/Text.h"
#include "ui/ArchiveAction.h"
#include "ui/Fields.h"
#include "ui/Guida.h"
#include "ui/MessageBox.h"
#include "ui/Misc.h"
#include "ui/Navigation.h"
#include "ui/Pictures.h"
#include "ui/Widgets.h"
#include "ui/World.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

// The handlers' messages: kEmptyArchive from navigate(), kInserted and kChanged after a save,
// kDuplicateNew and kDuplicated from duplicate, and kChangedElsewhere as the question in the save
// loop.
const QString CardWorkspace::kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString CardWorkspace::kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString CardWorkspace::kChanged =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString CardWorkspace::kDuplicateNew =
    QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
                   "inserita in archivio.");
const QString CardWorkspace::kChangedElsewhere =
    QStringLiteral("Attenzione: la scheda è stata appena modificata da un'altra postazione.\n\r\n\r"
                   "Si vuole sostituirla con i dati indicati in questa scheda?");
const QString CardWorkspace::kDuplicated =
    QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                   "Al termine premere Salva per inserire la scheda in archivio.");

const QStringList &provinceCodes()
{
    // Made once, on the first call, by splitting at single spaces; two spaces together would add
    // an empty code to every combo.
    static const QStringList codes =
        QStringLiteral(
            "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ EE EN FC FE "
            "FG FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA NO NU OG OR OT PA PC PD "
            "PE PG PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA "
            "VB VC VE VI VR VT VV")
            .split(QLatin1Char(' '));
    return codes;
}

namespace {

// The object names of the six hidden labels; entry k is attachment k's path and description.
const char *const kFileLabels[3] = {"lblFile01", "lblFile02", "lblFile03"};
const char *const kDescLabels[3] = {"lblDesc01", "lblDesc02", "lblDesc03"};

// Runs `fn` for the events of `watched`; true swallows the event.
class Hook : public QObject {
public:
    // The hook is a child of `watched`, so Qt deletes it with that object; Qt runs the filters of
    // one object latest installed first, which the field hooks below rely on.
    Hook(QObject *watched, std::function<bool(QEvent *)> fn) : QObject(watched), m_fn(std::move(fn))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override { return m_fn(event); }

private:
    std::function<bool(QEvent *)> m_fn;
};

// Only a key press counts, Return or the keypad's Enter; the release passes through.
bool isReturn(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QFont fieldFont() { return ui::font(QStringLiteral("Verdana"), 12, true); }

} // namespace

// No control is made here; build() makes them.
CardWorkspace::CardWorkspace(const CardShape &shape, QWidget *parent)
    : Form(shape.name, shape.caption, 1016, 713, parent), m_shape(shape)
{
    setFormatSettings();
    setWorkspace();
    setGradient(shape.top, shape.bottom);
}

CardWorkspace::~CardWorkspace()
{
    // The focus leaves the fields while the window is taken down: by then the
    // register is gone and must not be told.
    qDeleteAll(m_leaveHooks);
}

// Sections come first so they lie under the fields and buttons built after them; buildExtra() runs
// once the table's controls, labels and status line exist.
void CardWorkspace::build()
{
    Panel *pan = makePanel(995, 692);
    for (const CardSection &s : m_shape.sections) {
        auto *frame = new Shape(QString::fromLatin1(s.name), pan, s.x, s.y, s.width, s.height, QColor(0xE4, 0xE4, 0xE4),
                                QColor(0xD6, 0xD6, 0xD6), QColor(0xB0, 0xB0, 0xB0));
        setBackground(frame);
    }
    for (const CardField &f : m_shape.fields)
        buildField(pan, f);
    for (const CardButton &b : m_shape.buttons)
        buildButton(pan, b);

    const QRect pos = m_shape.positionArea;
    lblPosizione = makeLabel(QStringLiteral("lblPosizione"), QString(), pan, pos.x(), pos.y(),
                             QStringLiteral("Verdana"), 14, true);
    lblPosizione->setFixedSize(pos.size());
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setStyleSheet(QStringLiteral("background: white; border: 1px solid #8090A0;"));
    if (m_shape.positionIsBackground)
        setBackground(lblPosizione);
    for (int i = 0; i < 3; ++i) {
        lblFile[i] = makeHiddenLabel(QString::fromLatin1(kFileLabels[i]), pan);
        lblDesc[i] = makeHiddenLabel(QString::fromLatin1(kDescLabels[i]), pan);
    }

    const QRect st = m_shape.statusArea;
    auto *shpInfo =
        new Shape(QStringLiteral("shpInfo"), pan, st.x(), st.y(), st.width(), st.height(), QColor(0x30, 0x30, 0xDD));
    setBackground(shpInfo);
    // The status text is centred in its strip: a 30-pixel strip puts the 20-pixel label 5 pixels
    // down, with 6 pixels of margin at each side.
    panInfo = makeLabel(QStringLiteral("panInfo"), m_shape.status, pan, st.x() + 6, st.y() + (st.height() - 20) / 2,
                        QStringLiteral("Tahoma"), 12);
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setFixedSize(st.width() - 12, 20);

    buildExtra(pan);

    // The chain is the fields in table order, then the returnEnd button when one with that name
    // was built.
    QList<QWidget *> chain = m_fields;
    if (QWidget *end = m_buttons.value(m_shape.returnEnd))
        chain << end;
    setReturnChain(chain, m_shape.returnEnd.isEmpty());
    // A province combo takes its keys itself and hands them to its own edit
    // directly, past any filter there: Return is caught on the combo.
    for (int i = 0; i < chain.size(); ++i) {
        if (!qobject_cast<QComboBox *>(chain.at(i)))
            continue;
        // After the last entry, Return wraps to the first field only when returnEnd is empty; next
        // is nullptr only when returnEnd names a button that was not built, and Return is then
        // swallowed with the focus left where it is.
        QWidget *next = i + 1 < chain.size() ? chain.at(i + 1) : m_shape.returnEnd.isEmpty() ? chain.first() : nullptr;
        new Hook(chain.at(i), [next](QEvent *event) {
            if (!isReturn(event))
                return false;
            if (next)
                next->setFocus(Qt::TabFocusReason);
            return true;
        });
    }
    // Tab moves through the fields in table order; the buttons keep Qt's default order.
    for (int i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields.at(i - 1), m_fields.at(i));

    wireStandardButtons();
    enableButtonKeys(this);
    attachStatusLine(this, panInfo);
}

void CardWorkspace::buildField(Panel *pan, const CardField &f)
{
    const QString name = QString::fromLatin1(f.control);
    // The caption label sits 19 pixels above its field and is named "lbl" plus the control name
    // after its first three characters, so "txtDitta" gives "lblDitta".
    makeLabel(QStringLiteral("lbl") + name.mid(3), QString::fromUtf8(f.label), pan, f.x, f.y - 19);
    QWidget *field = nullptr;
    QLineEdit *line = nullptr;
    // A province field is an editable combo; its own line edit takes the alignment, the typing
    // limit and the key filter below.
    if (f.kind == FieldKind::Province) {
        auto *box = new QComboBox(pan);
        box->setEditable(true);
        box->addItems(provinceCodes());
        // Typed text is neither completed from the list nor added to it.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        // Index -1 leaves the combo empty at first rather than showing the first code.
        box->setCurrentIndex(-1);
        box->setMaxVisibleItems(12);
        field = box;
        line = box->lineEdit();
    } else {
        line = new QLineEdit(pan);
        line->setReadOnly(f.kind == FieldKind::ReadOnly);
        field = line;
    }
    field->setObjectName(name);
    field->setFont(fieldFont());
    field->setGeometry(f.x, f.y, f.width, 22);
    line->setAlignment(f.align | Qt::AlignVCenter);

    // Filters run latest first: on leaving, the rule tidies the text before the register sees it.
    // Left for another control, not when a message box, a dialog or a
    // context menu merely takes the window's focus (a paste may follow).
    m_leaveHooks << new Hook(field, [this, name](QEvent *event) {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                fieldLeft(name);
        }
        // False lets the field still get its focus-out.
        return false;
    });

    // Every rule holds however the text comes in: typed, pasted or dropped.
    setTypingLimit(line, f.typingLimit > 0 ? f.typingLimit : m_shape.record.capacity(f.field));
    setRecordField(line);
    switch (f.rule) {
    case FieldRule::Digits:
        setKeyFilter(line, KeyFilter::Digits);
        break;
    case FieldRule::DigitsComma:
        setKeyFilter(line, KeyFilter::DigitsComma);
        break;
    case FieldRule::Upper:
        // Upper is enforced through the Code key filter.
        setKeyFilter(line, KeyFilter::Code);
        break;
    case FieldRule::Trim:
        setKeyFilter(line, KeyFilter::Trimmed);
        break;
    case FieldRule::Plain:
        break;
    }
    // Leaving the field settles also a text the program set.
    if (f.tidyOnLeave && (f.rule == FieldRule::Upper || f.rule == FieldRule::Trim)) {
        new Hook(field, [line](QEvent *event) {
            if (event->type() == QEvent::FocusOut)
                settleField(line);
            return false;
        });
    }

    // The highlight is 4 pixels larger on each side and is registered too, so control("effDitta")
    // finds it.
    auto *eff = new FocusRect(QStringLiteral("eff") + name.mid(3), field);
    eff->setGeometry(field->geometry().adjusted(-4, -4, 4, 4));
    attachHighlight(field, eff);
    m_fields << field;
    m_controls.insert(name, field);
    m_controls.insert(eff->objectName(), eff);
}

void CardWorkspace::buildButton(Panel *pan, const CardButton &b)
{
    const QString name = QString::fromLatin1(b.name);
    const QString caption = QString::fromUtf8(b.caption);
    QWidget *w = nullptr;
    // The "btn" prefix alone chooses a push button; any other name becomes a clickable picture
    // drawn from the caption.
    if (name.startsWith(QLatin1String("btn"))) {
        QPushButton *push = makeButton(name, caption, pan, b.x, b.y, b.width, b.height);
        push->setCursor(Qt::PointingHandCursor);
        push->setFont(ui::font(QStringLiteral("Verdana"), 11));
        w = push;
    } else {
        auto *picture = new Picture(name, pan, b.x, b.y, b.width, b.height,
                                    pictures::textStrip(caption, b.width, b.height, QColor(0x2A, 0x58, 0x87)));
        picture->setClickable(true);
        w = picture;
    }
    setHint(w, QString::fromUtf8(b.hint));
    m_buttons.insert(name, w);
    m_controls.insert(name, w);
}

void CardWorkspace::wireStandardButtons()
{
    // Only the names the register's table has are wired, so a register without cmdDuplica has no
    // duplicate handler. cmdNuovo and cmdSalva are virtual, so a register's override is what runs.
    const std::pair<const char *, std::function<void()>> standard[] = {
        {"cmdNuovo", [this] { cmdNuovoClick(); }},       {"cmdSalva", [this] { cmdSalvaClick(); }},
        {"cmdDuplica", [this] { cmdDuplicaClick(); }},   {"cmdPrimo", [this] { cmdPrimoClick(); }},
        {"cmdIndietro", [this] { cmdIndietroClick(); }}, {"cmdAvanti", [this] { cmdAvantiClick(); }},
        {"cmdUltimo", [this] { cmdUltimoClick(); }},     {"cmdGuida", [this] { cmdGuidaClick(); }},
        {"cmdEsci", [this] { cmdEsciClick(); }},
    };
    for (const auto &[name, action] : standard) {
        if (m_buttons.contains(QString::fromLatin1(name)))
            onClick(QString::fromLatin1(name), action);
    }
}

QWidget *CardWorkspace::control(const QString &name)
{
    // Builds first, so a register may ask for a control before the window is shown; an unknown
    // name gives nullptr.
    ensureBuilt();
    return m_controls.value(name);
}

QLineEdit *CardWorkspace::edit(const QString &name)
{
    QWidget *w = control(name);
    // A combo answers with its own line edit; a button or a highlight gives nullptr through the
    // failed cast.
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

QComboBox *CardWorkspace::combo(const QString &name) { return qobject_cast<QComboBox *>(control(name)); }

QWidget *CardWorkspace::button(const QString &name)
{
    ensureBuilt();
    return m_buttons.value(name);
}

QString CardWorkspace::text(const QString &name)
{
    QLineEdit *line = edit(name);
    // An unknown name gives an empty string rather than failing.
    return line ? line->text() : QString();
}

void CardWorkspace::setText(const QString &name, const QString &value)
{
    if (QComboBox *box = combo(name)) {
        // A code not in the list is shown as it is, not chosen from the list.
        box->setCurrentIndex(-1);
        box->setEditText(value);
    } else if (QLineEdit *line = edit(name)) {
        line->setText(value);
    }
}

void CardWorkspace::onClick(const QString &name, std::function<void()> action)
{
    QWidget *w = button(name);
    if (auto *picture = qobject_cast<Picture *>(w))
        connect(picture, &Picture::clicked, this, std::move(action));
    else if (auto *push = qobject_cast<QPushButton *>(w))
        connect(push, &QPushButton::clicked, this, std::move(action));
}

QString CardWorkspace::archivePath() const { return programFolder() + m_shape.archiveFile; }

QWidget *CardWorkspace::firstFocusField()
{
    // A named firstFocus is looked up; otherwise the first field, or nullptr when the table has
    // none.
    if (!m_shape.firstFocus.isEmpty())
        return control(m_shape.firstFocus);
    ensureBuilt();
    return m_fields.value(0);
}

// ---------------------------------------------------------------------------
// The card and its record

QStringList CardWorkspace::cardValues()
{
    ensureBuilt();
    // One value per record field; a record field that no control shows stays empty unless
    // storeExtra() fills it.
    QStringList values(m_shape.record.count());
    for (const CardField &f : m_shape.fields)
        values[qsizetype(f.field)] = text(QString::fromLatin1(f.control));
    for (std::size_t k = 0; m_shape.attachments && k < 3; ++k) {
        // Paths sit at the attachment index and the two after it, descriptions three further on;
        // with attachments = 10, paths go to 10–12 and descriptions to 13–15.
        values[qsizetype(*m_shape.attachments + k)] = m_attachments[k].file;
        values[qsizetype(*m_shape.attachments + 3 + k)] = m_attachments[k].description;
    }
    storeExtra(values);
    return values;
}

void CardWorkspace::setCard(qint64 number, const std::optional<QByteArray> &record)
{
    // The one place where the shown number and the loaded record change; number 0 leaves the
    // position label empty.
    m_position = number;
    m_loaded = record;
    lblPosizione->setText(number > 0 ? QString::number(number) : QString());
}

void CardWorkspace::showRecord(const QByteArray &record, qint64 number)
{
    ensureBuilt();
    // values.value() gives an empty string for an index the read list lacks. setCard() runs last,
    // after the fields, attachments and extras are filled.
    const QStringList values = m_shape.record.read(record);
    for (const CardField &f : m_shape.fields)
        setText(QString::fromLatin1(f.control), values.value(qsizetype(f.field)));
    Attachments stored;
    for (std::size_t k = 0; m_shape.attachments && k < 3; ++k)
        stored[k] = {values.value(qsizetype(*m_shape.attachments + k)),
                     values.value(qsizetype(*m_shape.attachments + 3 + k))};
    receiveAttachments(stored);
    loadExtra(values);
    setCard(number, record);
}

void CardWorkspace::clearAttachments() { receiveAttachments({}); }

void CardWorkspace::clearCard()
{
    ensureBuilt();
    for (const CardField &f : m_shape.fields) {
        // A keepOnClear field keeps its text; every other combo loses both its index and its text.
        if (f.keepOnClear)
            continue;
        const QString name = QString::fromLatin1(f.control);
        if (QComboBox *box = combo(name)) {
            box->setCurrentIndex(-1);
            box->clearEditText();
        } else if (QLineEdit *line = edit(name)) {
            line->clear();
        }
    }
    // The attachments and the position are cleared before cardCleared(), so a register's presets
    // see an empty card; the focus moves last.
    clearAttachments();
    setCard(0, std::nullopt);
    cardCleared();
    if (QWidget *first = firstFocusField())
        first->setFocus();
}

Attachments CardWorkspace::attachments() const { return m_attachments; }

void CardWorkspace::receiveAttachments(const Attachments &values)
{
    ensureBuilt();
    // The values are kept, and the hidden labels are made to show them.
    m_attachments = values;
    for (int k = 0; k < 3; ++k) {
        lblFile[k]->setText(values[k].file);
        lblDesc[k]->setText(values[k].description);
    }
}

void CardWorkspace::loadCard(qint64 number)
{
    ensureBuilt();
    // The read runs before showRecord(), so a throwing read leaves every field as it was.
    showRecord(records::Archive(archivePath(), m_shape.record.size()).read(number), number);
}

// ---------------------------------------------------------------------------
// Handlers

void CardWorkspace::FormShow() { clearCard(); }

void CardWorkspace::FormClose() { returnToMainMenu(this); }

void CardWorkspace::cmdNuovoClick() { clearCard(); }

void CardWorkspace::cmdSalvaClick()
{
    ensureBuilt();
    // readyToSave() runs before anything is built or written; a false leaves the card and the
    // archive untouched.
    if (!readyToSave())
        return;
    // The record is built once, so every pass of the loop writes the same bytes.
    const QByteArray record = m_shape.record.write(cardValues());
    const qint64 p = m_position;
    qint64 stored = 0;
    // The record reaches the disk before the card shows its number and the user is told.
    // A card loaded from the archive replaces its record only while the record
    // is still as it was loaded: another workstation's save is not erased unasked.
    // The question is asked with the archive free; "Sì" replaces the record
    // as it stood when asked, so a save made meanwhile is asked about again.
    std::optional<QByteArray> expected = m_loaded;
    // Worked case: record 4 is loaded as A, and another workstation stores B. overwriteIf(4, A, …)
    // fails and reads B; "Sì" makes B the expectation, and the next pass writes unless record 4
    // has meanwhile become C.
    for (;;) {
        std::optional<QByteArray> elsewhere;
        const bool ok = archiveAction(this, FailurePolicy::ArchiveError, [&] {
            records::Archive archive(archivePath(), m_shape.record.size());
            if (p == 0)
                stored = archive.append(record);
            else if (archive.overwriteIf(p, expected, record))
                stored = p;
            else
                elsewhere = archive.read(p);
        });
        // archiveAction() has already said the failure; returning here leaves the number and the
        // loaded record as they were.
        if (!ok)
            return;
        if (!elsewhere)
            break;
        if (!ask(kChangedElsewhere, this))
            return; // nothing written; the typed card stays on screen
        expected = elsewhere;
    }
    // The card now stands for the stored number with the bytes just written. A new card's second
    // save overwrites the record the first appended instead of appending again.
    setCard(stored, record);
    information(p > 0 ? kChanged : kInserted, this);
}

void CardWorkspace::cmdDuplicaClick()
{
    ensureBuilt();
    // Only a card loaded or saved from the archive can be duplicated.
    if (m_position == 0) {
        warning(kDuplicateNew, this);
        return;
    }
    // The fields keep their texts; the card becomes a new one, so its save appends.
    clearAttachments();
    setCard(0, std::nullopt);
    // The count is not used: opening the archive says a file failure here, before the message. The
    // card is already new even when this fails.
    const bool ok = archiveAction(this, FailurePolicy::ArchiveError,
                                  [&] { records::Archive(archivePath(), m_shape.record.size()).count(); });
    if (!ok)
        return;
    if (QWidget *first = firstFocusField())
        first->setFocus();
    information(kDuplicated, this);
}

void CardWorkspace::cmdPrimoClick() { navigate(Step::First); }
void CardWorkspace::cmdIndietroClick() { navigate(Step::Previous); }
void CardWorkspace::cmdAvantiClick() { navigate(Step::Next); }
void CardWorkspace::cmdUltimoClick() { navigate(Step::Last); }

void CardWorkspace::navigate(Step step)
{
    ensureBuilt();
    const qint64 p = m_position;
    // p is the position at the click. Previous from record 1 returns before the empty check, so
    // nothing changes and no message is shown.
    bool empty = false;
    qint64 target = 0;
    QByteArray record;
    const bool ok = archiveAction(this, FailurePolicy::ArchiveError, [&] {
        records::Archive archive(archivePath(), m_shape.record.size());
        const qint64 n = archive.count(); // creates a missing archive, as every handler does
        if (step == Step::Previous && p == 1)
            return;
        if (n == 0) {
            empty = true;
            return;
        }
        // With 5 records: Next from 5 gives 0 and nothing is read; Next or Previous from a new
        // card gives 1; Last gives 5.
        switch (step) {
        case Step::First:
            target = 1;
            break;
        case Step::Previous:
            target = p == 0 ? 1 : p - 1;
            break;
        case Step::Next:
            target = p == 0 ? 1 : (p >= n ? 0 : p + 1);
            break;
        case Step::Last:
            target = n;
            break;
        }
        if (target > 0)
            record = archive.read(target);
    });
    if (!ok)
        return;
    if (empty) {
        // The card shown stays as it was loaded, so a save over a record that
        // comes back is still asked about; Next leaves a new card.
        if (step == Step::Next)
            setCard(0, std::nullopt);
        information(kEmptyArchive, this);
        return;
    }
    // Target 0 (Next past the last record) leaves the card as it is.
    if (target > 0)
        showRecord(record, target);
}

void CardWorkspace::cmdGuidaClick() { showHelp(this, m_shape.helpTitle, m_shape.help); }

void CardWorkspace::cmdEsciClick() { close(); }

QString CardWorkspace::controlOf(std::size_t field) const
{
    // Linear search of the table; the first control tied to `field` wins, and an empty name means
    // none.
    for (const CardField &f : m_shape.fields) {
        if (f.field == field)
            return QString::fromLatin1(f.control);
    }
    return QString();
}

std::optional<std::size_t> CardWorkspace::fieldOf(const QString &control) const
{
    for (const CardField &f : m_shape.fields) {
        if (control == QLatin1String(f.control))
            return f.field;
    }
    return std::nullopt;
}

void CardWorkspace::copyIntoField(std::size_t field, const QString &value)
{
    ensureBuilt();
    const QString name = controlOf(field);
    // A record field that no control shows is ignored.
    if (name.isEmpty())
        return;
    // The value keeps its characters, never past what the record holds: the
    // field then shows what a save stores, and an identifier stays itself.
    core::FieldRules rules = fieldRules(control(name));
    const int capacity = m_shape.record.capacity(field);
    // The field's own limit is cut to the record's room: with capacity 30, a max of 40 or a
    // negative max becomes 30, and a max of 20 stays.
    if (rules.max < 0 || rules.max > capacity)
        rules.max = capacity;
    rules.record = true;
    setText(name, core::copiedValue(rules, value));
}

void CardWorkspace::sendMail(const QString &field)
{
    // The opener takes the link as one URL: no shell ever sees the address.
    TMisc::Open(QStringLiteral("\"mailto:") + records::trimText(text(field)) + QLatin1Char('"'));
}

} // namespace ui
