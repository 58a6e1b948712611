/*
 * Builds the staff printout as a report document. staffDesign lays out the fixed page,
 * staffPrintValues turns a card into the text of each value memo keyed by memo name, and
 * staffReport joins the two and stamps the footer. Rows are laid out from kPrintRows in order, so
 * row n's frame, label and value memo share one height.
 */
#include "staff/StaffPrintout.h"

#include "records/Text.h"
#include "report/ListReport.h"

namespace staff {

namespace {

// The labels hold UTF-8 text such as "Modalità", so they are decoded as UTF-8. The size is passed
// because a string_view need not end in a zero.
QString fromView(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Zero-padded to two digits: row 1 is "titRiga01" and row 41 is "titRiga41".
QString labelName(int n) { return QStringLiteral("titRiga%1").arg(n, 2, 10, QLatin1Char('0')); }

const QColor kLightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor kGold(0xFF, 0xD7, 0x00);

} // namespace

QMap<QString, QString> staffPrintValues(const StaffCard &card)
{
    QMap<QString, QString> values;
    for (const PrintRow &row : kPrintRows) {
        // Values are keyed by memo name, so two rows sharing a memo name would keep only the later
        // row's text.
        QString text = records::trimText(card.at(row.field));
        if (row.joined)
            text += QLatin1Char(' ') + records::trimText(card.at(*row.joined));
        values.insert(fromView(row.memo), text);
    }
    return values;
}

report::Document staffDesign()
{
    report::Document doc(QStringLiteral("Scheda Dipendente"));
    const report::BoxLook band{.fill = kLightSteelBlue, .frame = QColor()};
    doc.addBox(QStringLiteral("shpTitolo"), {1, 1, 188, 5.8}, band);
    doc.addMemo(QStringLiteral("titArcataSup"), {2, 2, 185.8, 4.2}, QStringLiteral("SCHEDA INFORMATIVA DIPENDENTE"),
                {.font = {.family = QStringLiteral("Arial"), .points = 9}, .align = Qt::AlignCenter});
    const report::MemoLook small{.font = {.family = QStringLiteral("Arial"), .points = 7},
                                 .align = Qt::AlignLeft | Qt::AlignVCenter};
    for (int n = 1; n <= int(kPrintRows.size()); ++n) {
        const PrintRow &row = kPrintRows[std::size_t(n - 1)];
        // Row n starts at 7 + 5(n−1): row 1 at 7, row 41 at 207, and its 4.6-high frame ends at
        // 211.6, before the footer band at 217.
        const double top = 7 + 5 * (n - 1);
        doc.addBox(QStringLiteral("shpRiga%1").arg(n, 2, 10, QLatin1Char('0')), {1, top, 188, 4.6}, {.frameMm = 0.1});
        doc.addMemo(labelName(n), {2, top + 0.5, 37.8, 3.5}, fromView(row.label), small);
        doc.addMemo(fromView(row.memo), {44, top + 0.5, 144, 3.5}, QString(), small);
    }
    // The line runs 204.6 down from 7 to 211.6, the bottom of row 41's frame. It sits between the
    // labels, which end at 39.8, and the values, which start at 44.
    doc.addLine(QStringLiteral("linColonna"), {42, 7, 0, 204.6});
    doc.addBox(QStringLiteral("shpCalce"), {1, 217, 188, 5.8}, {.fill = kGold, .frame = QColor()});
    doc.addMemo(QStringLiteral("txtCalce"), {2, 218, 185.8, 4.2}, QStringLiteral("Data e ora stampa"),
                {.font = {.family = QStringLiteral("Arial"), .points = 8}, .align = Qt::AlignCenter});
    return doc;
}

report::Document staffReport(const StaffCard &card)
{
    report::Document doc = staffDesign();
    doc.setOrientation(report::Orientation::Portrait);
    const QMap<QString, QString> values = staffPrintValues(card);
    // Every memo named in kPrintRows gets a text, empty fields included.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        doc.setText(it.key(), it.value());
    // Set last, with the time of this call.
    doc.setText(QStringLiteral("txtCalce"), report::printedAt());
    return doc;
}

} // namespace staff
