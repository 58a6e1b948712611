#pragma once
// The card workspace shared by the customer, staff and quote registers: a card
// of fields over a record archive. The window holds the card itself, the shown
// record's number and the record as it was loaded; lblPosizione shows the
// number (empty for a new card, whose save appends).
//
// A register is a table of fields, buttons and sections (CardShape) and a few
// hooks. The workspace makes the controls from the tables and does what is the
// same everywhere: clearing, first/previous/next/last, save (overwrite or
// append), duplicate, the three attachments (AttachmentReceiver), loading a
// record by its number (CardReceiver), e-mail, help, the status line, the
// focus highlights, the Return chain, the typing rules and the return to the
// main menu. The buttons named cmdNuovo, cmdSalva, cmdDuplica, cmdPrimo,
// cmdIndietro, cmdAvanti, cmdUltimo, cmdGuida and cmdEsci are wired here; the
// register wires every other button with onClick() (search, checks,
// attachments, printouts, export), since those windows live in layers above.

#include "records/RecordLayout.h"
#include "ui/CardReceivers.h"
#include "ui/Form.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

enum class FieldKind {
    Edit,
    Province, // editable combo with the 112 province codes
    ReadOnly, // takes the focus and the highlight, not the typing
};

enum class FieldRule {
    Plain,
    Digits,      // the digits, Backspace, Delete, Left and Right only
    DigitsComma, // as Digits, and the comma
    Upper,       // at every change and every key released, the whole text is trimmed and a-z made capitals
    Trim,        // at every change and every key released, the whole text is trimmed
};

// One field of the card, in the order of the Return chain and the tab order.
// Tables of them use designated initialisers; `field` names the record's field
// at compile time: `.field = records::FieldOf<kLayout>("Ditta").index`.
struct CardField {
    const char *control = nullptr; // objectName ("txtDitta"); its highlight is "eff" + the rest ("effDitta")
    const char *label = "";        // shown above the field
    std::size_t field = 0;         // the record's field it loads from and saves to
    FieldRule rule = FieldRule::Plain;
    int x = 0, y = 0, width = 0; // the field's place on the panel
    FieldKind kind = FieldKind::Edit;
    int typingLimit = 0;      // 0: the field's capacity; limits typing only, text the program sets is never cut
    bool tidyOnLeave = false; // an Upper or Trim rule is applied again when the field is left
    bool keepOnClear = false; // a new card keeps the text (the quote's restaurant heading)
    Qt::Alignment align = Qt::AlignLeft;
};

// A register's card as the program is built with it: its fields in the order
// of the card (the shape's fields are made from it). It is the register's one
// tie between controls and record fields: its searches, grids and printouts
// find a control's field here, so none of them can tie a control otherwise.
template <std::size_t N>
struct CardTable {
    std::array<CardField, N> fields;

    // The record field that the card's control `control` shows; a control the
    // card lacks fails the build.
    consteval std::size_t field(std::string_view control) const
    {
        for (const CardField &f : fields) {
            if (std::string_view(f.control) == control)
                return f.field;
        }
        throw std::logic_error("control not on its card");
    }
    QList<CardField> list() const { return QList<CardField>(fields.begin(), fields.end()); }
};
// Written out for compilers that do not deduce an aggregate's arguments (clang 14).
template <std::size_t N>
CardTable(std::array<CardField, N>) -> CardTable<N>;

// A control of the card `table`, as an argument: its record field is found
// when the program is built, so only a control the card has gets through.
template <const auto &table>
struct ControlOf {
    consteval ControlOf(const char *name) : control(name), field(table.field(name)) {}
    const char *control;
    std::size_t field;
};

// A button. Names beginning with "btn" are push buttons with `caption` as
// their text; the others are pictures bearing `caption`.
struct CardButton {
    const char *name;
    const char *caption;
    const char *hint; // the status line's text while the pointer is over it
    int x, y, width, height;
};

// A grey section frame behind a group of fields; the pointer over it empties the status line.
struct CardSection {
    const char *name;
    int x, y, width, height;
};

struct CardShape {
    QString name;        // objectName of the window ("frmFornitori")
    QString caption;     // " Velmora 2.0 - Clienti Abituali"
    QString archiveFile; // in the program folder ("Clienti.pro"); a register may override archivePath()
    records::LayoutView record;
    // The first of the six attachment fields (three paths, then three
    // descriptions); none for a record that keeps no attachments.
    std::optional<std::size_t> attachments;
    QList<CardField> fields;
    QList<CardButton> buttons;
    QList<CardSection> sections;
    QString firstFocus;               // the field focused after clearing and duplicating; empty: the first field
    QString returnEnd;                // Return in the last field moves here; empty: back to the first field
    QString status;                   // the status line's first text
    QRect statusArea;                 // where the status line stands
    QRect positionArea;               // where lblPosizione stands
    bool positionIsBackground = true; // the pointer over lblPosizione empties the status line
    QString helpTitle;
    QStringList help; // paragraphs
    QColor top = QColor(0xBF, 0xD8, 0xEF);
    QColor bottom = Qt::white;
};

// The 112 two-letter province codes of the province combos, in list order.
const QStringList &provinceCodes();

class CardWorkspace : public Form, public AttachmentReceiver, public CardReceiver {
    Q_OBJECT
public:
    static const QString kEmptyArchive;
    static const QString kInserted;
    static const QString kChanged;
    static const QString kDuplicateNew;
    static const QString kDuplicated;
    static const QString kChangedElsewhere;

    CardWorkspace(const CardShape &shape, QWidget *parent);
    ~CardWorkspace() override;

    const CardShape &shape() const { return m_shape; }

    // The card's fields, their highlights and the buttons by objectName (built
    // first when needed); nullptr when missing.
    QWidget *control(const QString &name);
    QLineEdit *edit(const QString &name); // the field's line edit (a combo's own edit)
    QComboBox *combo(const QString &name);
    QWidget *button(const QString &name);
    QString text(const QString &name); // a field's text as shown, untrimmed
    void setText(const QString &name, const QString &value);
    // Runs `action` when the button named `name` is clicked.
    void onClick(const QString &name, std::function<void()> action);

    // The position and the attachments as the card shows them; the
    // workspace keeps the values themselves.
    QLabel *lblPosizione = nullptr;
    QLabel *panInfo = nullptr;
    std::array<QLabel *, 3> lblFile{};
    std::array<QLabel *, 3> lblDesc{};

    // The archive's full path; by default the program folder and archiveFile
    // (the quote editor keeps the archive of the year the chooser opened).
    virtual QString archivePath() const;

    // The handlers every card workspace shares.
    virtual void cmdNuovoClick();
    virtual void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    // The card's control that shows record field `field` (empty when none
    // does), and the record field that control `control` shows.
    QString controlOf(std::size_t field) const;
    std::optional<std::size_t> fieldOf(const QString &control) const;
    // Shows `value`, copied from another record, in the control of record
    // field `field` with its characters as they are, but for what a record
    // cannot hold, cut to the field's room and trimmed (core::copiedValue):
    // the control shows what a save will store.
    void copyIntoField(std::size_t field, const QString &value);
    // Hands "mailto:" and the field's trimmed text to the opener.
    void sendMail(const QString &field);

    // Empties the card for a new record (window shown, new).
    void clearCard();

    // AttachmentReceiver: the card's three attachments, which the six hidden labels show.
    Attachments attachments() const override;
    void receiveAttachments(const Attachments &values) override;
    // CardReceiver: shows record `number` of the archive; a file failure
    // throws records::FileError and leaves the card as it was.
    void loadCard(qint64 number) override;

protected:
    // The register's own controls (a check box, a calculate button), after the table's.
    virtual void buildExtra(Panel *panel) { Q_UNUSED(panel); }
    // The card has just been emptied: presets and the register's own controls.
    virtual void cardCleared() {}
    // Fills the register's own controls from a record's values (record order).
    virtual void loadExtra(const QStringList &values) { Q_UNUSED(values); }
    // Puts the register's own controls into a record's values before saving.
    virtual void storeExtra(QStringList &values) { Q_UNUSED(values); }
    // The checks before a save; false stops it (the hook shows its own message).
    virtual bool readyToSave() { return true; }
    // A field of the table has lost the focus (an amount to normalise).
    virtual void fieldLeft(const QString &control) { Q_UNUSED(control); }

    // The card as a record's values, in record order, untrimmed.
    QStringList cardValues();
    // Shows record `number` as read from the archive.
    void showRecord(const QByteArray &record, qint64 number);
    QWidget *firstFocusField();

    void build() override;
    void FormShow() override;
    void FormClose() override;

private:
    enum class Step { First, Previous, Next, Last };
    void navigate(Step step);
    void buildField(Panel *panel, const CardField &field);
    void buildButton(Panel *panel, const CardButton &button);
    void wireStandardButtons();
    void clearAttachments();
    // The card now stands for record `number` (0: a new card), loaded as `record`.
    void setCard(qint64 number, const std::optional<QByteArray> &record);

    CardShape m_shape;
    QList<QWidget *> m_fields; // in table order
    QHash<QString, QWidget *> m_buttons;
    QHash<QString, QWidget *> m_controls; // fields, highlights and buttons
    QList<QObject *> m_leaveHooks;
    // The shown record's number, 0 for a new card.
    qint64 m_position = 0;
    Attachments m_attachments;
    // The shown record as it was read or written: a save replaces it only
    // while the archive still holds it so. None for a new card.
    std::optional<QByteArray> m_loaded;
};

} // namespace ui
