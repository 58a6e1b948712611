/*
 * Designs the customer card's one-page printout and fills it from a card. cardDesign places named
 * memos, two lines and a painted folder picture on the page. cardReport starts from that design
 * and replaces the text of the title, of the 24 label and value pairs taken in order from kRows,
 * and of the footer. The names built by rowName link the design to the filling, so both must use
 * the same prefixes and numbers.
 */
#include "customers/CustomerPrintout.h"

#include "customers/CustomerCardFields.h"
#include "records/Text.h"
#include "report/ListReport.h"

#include <QPainter>
#include <QPainterPath>

namespace customers {

namespace {

// Fill of the title and footer bars.
const QColor kDarkOrange(0xFF, 0x8C, 0x00);
// Fill of the 24 label cells.
const QColor kTeal(0x00, 0x80, 0x80);

// Row n of the printout: its label and the record field it prints. The order
// and four labels differ from the card's on purpose: the sheet reads as an
// address record (city before province, VAT number before the card).
struct Row {
    const char *label;
    // Index into the card's values, read with card.at in cardReport.
    std::size_t field;
};
// The row of what the card's control shows.
consteval Row row(const char *label, CustomerControl control) { return {label, control.field}; }

// Exactly 24 entries: cardReport reads kRows[n - 1] for n from 1 to 24. The call-back row names
// its record field directly rather than going through a control.
constexpr Row kRows[24] = {
    row("Cognome e nome Cliente:", "txtDitta"),
    row("Denominazione Ditta:", "txtTitolare"),
    row("Recapito preferenziale:", "txtRecapito"),
    row("Indirizzo:", "txtIndirizzoRes"),
    row("Città:", "txtComuneRes"),
    row("Provincia:", "txtProvRes"),
    row("CAP:", "txtCapRes"),
    row("Modalità pagamento:", "txtPagamento"),
    row("Tel. casa:", "txtTelCasa"),
    row("Tel. ufficio:", "txtTelUff"),
    row("Tel. cellulare:", "txtTelCel"),
    row("Fax:", "txtFax"),
    row("E-mail:", "txtEmail"),
    row("Codice fiscale:", "txtCodFisc"),
    row("Partita IVA:", "txtPartitaIva"),
    row("Carta di credito n.", "txtCarta"),
    row("Scadenza carta di credito:", "txtScadeCarta"),
    row("IBAN:", "txtIban"),
    row("Segnalazioni del Cliente:", "txtArticoli"),
    row("Intolleranze alimentari:", "txtOfferte"),
    row("Preferenze:", "txtOrdine"),
    row("Questioni in sospeso:", "txtQuestioni"),
    {"Da ricontattare:", CustomerField("Ricontatta").index}, // the tick's "Sì" or "No"
    row("Note:", "txtNote"),
};

// Prefix plus n in two digits: ("txtCampo", 3) gives "txtCampo03".
QString rowName(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QImage folderPicture()
{
    // A transparent 170 by 130 image: first the folder's back with its tab, then the lighter front
    // drawn over it, slanted.
    QImage image(170, 130, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB8, 0x86, 0x0B), 3));
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    QPainterPath back;
    back.moveTo(8, 24);
    back.lineTo(60, 24);
    back.lineTo(72, 38);
    back.lineTo(162, 38);
    back.lineTo(162, 122);
    back.lineTo(8, 122);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xFF, 0xD7, 0x40));
    p.drawPolygon(QPolygonF({QPointF(8, 122), QPointF(26, 52), QPointF(168, 52), QPointF(162, 122)}));
    return image;
}

report::Document cardDesign()
{
    report::Document card(QStringLiteral("Scheda informativa"));
    card.addPicture(QStringLiteral("imgLogo"), {3, 3, 17, 13}, folderPicture());
    card.addMemo(QStringLiteral("txtTitolo"), {23, 3, 165, 9}, QStringLiteral("Titolo Scheda"),
                 {.font = {.family = QStringLiteral("Arial"), .points = 16},
                  .colour = Qt::white,
                  .fill = kDarkOrange,
                  .align = Qt::AlignCenter});
    card.addLine(QStringLiteral("linSepara01"), {23, 16, 165, 0});
    const report::MemoLook label{.font = {.family = QStringLiteral("Arial"), .points = 9},
                                 .colour = Qt::white,
                                 .fill = kTeal,
                                 .align = Qt::AlignLeft | Qt::AlignVCenter};
    const report::MemoLook value{.font = {.family = QStringLiteral("Arial"), .points = 10},
                                 .align = Qt::AlignLeft | Qt::AlignVCenter};
    for (int n = 1; n <= 24; ++n) {
        // Rows are 10 units apart, starting at 24: row 24 starts at 254 and ends at 260, above the
        // separator at 265.
        const double top = 24 + 10 * (n - 1);
        const QString design = QStringLiteral("Campo %1").arg(n);
        // A label memo on the left and a value memo to its right, both numbered by row and both
        // showing the design text until they are filled.
        card.addMemo(rowName("titCampo", n), {3, top, 52, 6}, design, label);
        card.addMemo(rowName("txtCampo", n), {60, top, 128, 6}, design, value);
    }
    card.addLine(QStringLiteral("linSepara02"), {3, 265, 185, 0});
    card.addMemo(QStringLiteral("txtCalce"), {3, 269, 185, 6}, QStringLiteral("Termine scheda"),
                 {.font = {.family = QStringLiteral("Arial"), .points = 10},
                  .colour = Qt::white,
                  .fill = kDarkOrange,
                  .align = Qt::AlignCenter});
    return card;
}

report::Document cardReport(const CustomerCard &card)
{
    report::Document doc = cardDesign();
    doc.setOrientation(report::Orientation::Portrait);
    doc.setText(QStringLiteral("txtTitolo"), QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
    for (int n = 1; n <= 24; ++n) {
        const Row &r = kRows[n - 1];
        // Labels are read as UTF-8 because some hold accented letters, such as "Città:".
        doc.setText(rowName("titCampo", n), QString::fromUtf8(r.label));
        // The value comes from card.at(r.field) and has the blanks at either end removed.
        doc.setText(rowName("txtCampo", n), records::trimText(card.at(r.field)));
    }
    // printedAt is taken when the report is built, so a preview and a later print can differ.
    doc.setText(QStringLiteral("txtCalce"), report::printedAt());
    return doc;
}

} // namespace customers
