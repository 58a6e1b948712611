#pragma once
// The list dialog shared by the searches (customers, staff, quotes) and the
// lists that fill themselves (call-back, renewals): records of one archive as
// sorted fixed-width lines in a monospaced font, find-next with wrap-around,
// a double-click that loads the record of the line, and the list printout.
//
// Every line keeps the number of the record it was built from, so a
// double-click loads exactly that record, whatever other line looks alike.
//
// An instance gives its shape (filters, titles, the archive's codec, the list
// printer), what a double-click does with the chosen record (its opener hands
// it the window that receives the record) and three hooks: the archive's
// path, the line of a record and, for a list, which records it takes. A search
// also gets a filter panel with ten filters.

#include "records/RecordLayout.h"
#include "ui/CardReceivers.h"
#include "ui/Form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

// The text with the letters A to Z made small; every other character kept.
QString lowerAZ(const QString &text);
// The list's order: character by character, a to z taken as A to Z, then by
// character code; a line that begins a longer one comes first.
bool listLineLess(const QString &a, const QString &b);

struct ListEntry {
    QString line;
    qint64 record = 0; // 1-based number in the archive
    bool operator==(const ListEntry &) const = default;
};
// Sorts the entries in the list's order; equal lines stay in archive order.
void sortEntries(QVector<ListEntry> &entries);

// One filter of a search: a text field tied to a field of the record.
struct ListFilter {
    const char *control = nullptr;   // "txtDitta"
    const char *caption = "";        // shown in lblCampo01..10
    std::size_t field = 0;           // the record's field, as the card's control shows it (ui::ControlOf)
    const char *highlight = nullptr; // the yellow rectangle's name; by default "eff" + the rest of control
};

// Prints the lines under a title (the list printout of the report layer).
using ListPrinter = void (*)(QWidget *owner, const QString &title, const QStringList &lines);

struct ListShape {
    QString name;              // objectName ("frmTrovaFornitori")
    QString caption;           // with its leading blank
    QString printTitle;        // the printout's title ("Riepilogo Clienti abituali")
    QList<ListFilter> filters; // a search's ten filters; none for a list that fills itself when shown
    records::LayoutView record;
    ListPrinter print = nullptr;
};

// What a double-click does with the chosen record, given its 1-based number.
// A records::FileError it throws closes the list without a word.
using RecordChoice = std::function<void(qint64 number)>;
// The choice of a list whose records load into the card workspace `card`.
RecordChoice loadInto(CardReceiver &card);

class ListDialog : public Dialog {
    Q_OBJECT
public:
    static const QString kEmptyList;

    ListDialog(const ListShape &shape, QWidget *owner, RecordChoice choice);

    const ListShape &shape() const { return m_shape; }
    bool isSearch() const { return !m_shape.filters.isEmpty(); }

    // The filter panel (searches only) and the list panel.
    QWidget *panAvvio = nullptr;
    QWidget *panContainer = nullptr;
    QList<QLineEdit *> filters;
    QPushButton *btnCerca = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QLabel *lblAttendere = nullptr;
    QLabel *lblConta = nullptr;
    // Hidden and empty: the search is handed the window it writes to.
    QLabel *lblMemory = nullptr;
    QLabel *lblTrovate = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QListWidget *lstRecords = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;

    void btnCercaClick();
    void btnTrovaClick();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnChiudiClick();
    void btnAnnullaClick() { btnChiudiClick(); }

    // The list's lines in order, and the record a row was built from.
    QStringList lines() const;
    qint64 recordAt(int row) const;
    // The selected row (the line last clicked or found), or -1.
    int selectedRow() const;
    // Whether the last fill read the archive to the end. A list that fills
    // itself and could not closes after saying so; a search keeps its
    // filters. Neither shows nor prints the lines read before the failure.
    bool readWhole() const { return m_readWhole; }

protected:
    enum class Pick { Take, Skip, Stop };

    virtual QString archivePath() const = 0;
    virtual QString line(const QByteArray &record) const = 0;
    // Which records a list takes (a search takes those its filters match);
    // Stop ends the fill at this record.
    virtual Pick pick(const QByteArray &record) const
    {
        Q_UNUSED(record);
        return Pick::Take;
    }
    // Record `number` of the archive; throws records::FileError.
    QByteArray readRecord(qint64 number) const;
    // The choice of a picker: the chosen record of `list`, read as a `Card`,
    // handed to `take`. Static, so that a constructor can pass it on.
    template <class Card>
    static RecordChoice handRecordTo(const ListDialog *list, std::function<void(const Card &)> take)
    {
        return [list, take = std::move(take)](qint64 number) { take(Card::read(list->readRecord(number))); };
    }

    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilterPanel();
    void buildListPanel();
    // Reads the archive into the list; false (after the archive text in a
    // plain box) when it could not be read to the end: the list stays empty.
    bool fill();
    void showEntries(QVector<ListEntry> entries);
    void closeList();

    ListShape m_shape;
    RecordChoice m_choice;
    QVector<qint64> m_records; // the record of each row, in list order
    bool m_readWhole = true;
};

} // namespace ui
