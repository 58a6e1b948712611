/*
 * Builds a printed quote in two halves. quotePrintout turns a record into the logo plus a list of
 * named texts. quoteDesign lays out the fixed page as named memos, frames, lines and a picture.
 * quoteReport joins them: it takes the design, sets the logo, then overwrites each memo whose name
 * matches an item. Each item name must therefore equal a memo name in the design for its text to
 * print.
 */
#include "quotes/QuotePrintout.h"

#include "quotes/QuoteCardFields.h"
#include "quotes/QuoteLogo.h"
#include "records/Text.h"

namespace quotes {

namespace {

// The same flag as the memo looks' `tags`. The four heading lines and the footer set it in both
// the item and the design.
constexpr bool kTags = true;

// The report item named after the editor's control whose text, trimmed, it
// prints after `prefix`.
PrintItem item(const QuoteRecord &q, QuoteControl control, const char *prefix = "", bool tags = false)
{
    // The prefix is added even when the trimmed field is empty. An empty price, for example, still
    // prints "€ ".
    return {QString::fromLatin1(control.control), QString::fromUtf8(prefix) + records::trimText(q.at(control.field)),
            tags};
}

} // namespace

QuotePrintout quotePrintout(const QuoteRecord &q, const QDateTime &moment)
{
    QuotePrintout out;
    // The logo file is read again at each printout. A missing or unreadable file gives the
    // built-in logo.
    out.logo = loadLogo();
    // Prefixes such as "N. " come before values whose labels the design already prints beside
    // them. The footer is built from `moment` as dd/MM/yyyy and HH:mm:ss rather than from the
    // record.
    out.items = {
        item(q, "txtRistorante", "", kTags),
        item(q, "txtIntRigo02", "", kTags),
        item(q, "txtIntRigo03", "", kTags),
        item(q, "txtIntRigo04", "", kTags),
        item(q, "txtNumFatt", "Preventivo n. "),
        item(q, "txtData", "Data emissione:  "),
        item(q, "txtTipoEvento"),
        item(q, "txtDataEvento"),
        item(q, "txtOraInizio"),
        item(q, "txtTotPersone", "N. "),
        item(q, "txtTotTavoli", "N. "),
        item(q, "txtCliente", "Cognome e nome:  "),
        item(q, "txtPartitaIva", "Partita IVA:  "),
        item(q, "txtCodFisc", "Codice fiscale:  "),
        item(q, "txtRecapito", "Recapito:  "),
        item(q, "txtIndirizzoRes", "Indirizzo di residenza:  "),
        item(q, "txtComuneRes", "Città:  "),
        item(q, "txtCapRes", "CAP:  "),
        item(q, "txtProvRes", "Prov.  "),
        item(q, "txtPagamento", "Modalità di pagamento:  "),
        item(q, "txtAperitivi"),
        item(q, "txtAntipasti"),
        item(q, "txtPrimi"),
        item(q, "txtSecondi"),
        item(q, "txtContorni"),
        item(q, "txtDessert"),
        item(q, "txtBevande"),
        item(q, "txtPrezzoApe", "€ "),
        item(q, "txtPrezzoAnt", "€ "),
        item(q, "txtPrezzoPri", "€ "),
        item(q, "txtPrezzoSec", "€ "),
        item(q, "txtPrezzoCon", "€ "),
        item(q, "txtPrezzoDes", "€ "),
        item(q, "txtPrezzoBev", "€ "),
        item(q, "txtAcconto", "€ "),
        item(q, "txtSaldo", "€ "),
        item(q, "txtTotale", "€ "),
        item(q, "txtEmittente", "€ "),
        {QStringLiteral("txtCalce"),
         QStringLiteral("Stampa eseguita in data ") + moment.date().toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral(" alle ore ") + moment.time().toString(QStringLiteral("HH:mm:ss")),
         kTags},
    };
    return out;
}

} // namespace quotes

// ---------------------------------------------------------------------------
// The report design

namespace quotes {

namespace {

// Light blue fills the title bars, the number frame and the footer bar. Bisque fills only the
// three payment titles.
const QColor kLightBlue(0xAD, 0xD8, 0xE6);
const QColor kBisque(0xFF, 0xE4, 0xC4);

// Vertical centring is always added to the horizontal alignment. The menu's course memos replace
// it with top alignment.
report::MemoLook look(double points, Qt::Alignment horizontal = Qt::AlignLeft, bool tags = false)
{
    report::MemoLook l;
    l.font = {.family = QStringLiteral("Arial"), .points = points};
    l.align = horizontal | Qt::AlignVCenter;
    l.tags = tags;
    return l;
}

// A fixed title of the design on its coloured bar.
void addTitle(report::Document &doc, const QString &name, const QRectF &mm, const QString &text,
              const QColor &fill = kLightBlue)
{
    // Every title is 9 pt and centred, and is light blue unless another fill is passed.
    report::MemoLook l = look(9, Qt::AlignHCenter);
    l.fill = fill;
    doc.addMemo(name, mm, text, l);
}

void addFrame(report::Document &doc, const QString &name, const QRectF &mm, const QColor &fill = QColor())
{
    // Plain frames pass a default-constructed QColor as their fill.
    report::BoxLook l;
    l.fill = fill;
    doc.addBox(name, mm, l);
}

// kCourseMemos and kPriceMemos are parallel: index i names the course and its price on menu row i.
const char *const kCourseMemos[7] = {"txtAperitivi", "txtAntipasti", "txtPrimi",  "txtSecondi",
                                     "txtContorni",  "txtDessert",   "txtBevande"};
const char *const kPriceMemos[7] = {"txtPrezzoApe", "txtPrezzoAnt", "txtPrezzoPri", "txtPrezzoSec",
                                    "txtPrezzoCon", "txtPrezzoDes", "txtPrezzoBev"};

void addHeading(report::Document &doc)
{
    // The design shows the default logo. quoteReport replaces it through the name "imgLogo".
    doc.addPicture(QStringLiteral("imgLogo"), {1, 1, 79, 39}, defaultLogo());
    // Placeholder texts like this one show only in the bare design. Each has a printout item of
    // the same name that overwrites it.
    doc.addMemo(QStringLiteral("txtRistorante"), {83, 1.5, 106, 6}, QStringLiteral("Denominazione Ristorante"),
                look(12, Qt::AlignLeft, true));
    doc.addMemo(QStringLiteral("txtIntRigo02"), {83, 9, 106, 4}, QStringLiteral("Intestazione (Rigo 2)"),
                look(9, Qt::AlignLeft, true));
    doc.addMemo(QStringLiteral("txtIntRigo03"), {83, 15, 106, 4}, QStringLiteral("Intestazione (Rigo 3)"),
                look(8, Qt::AlignLeft, true));
    doc.addMemo(QStringLiteral("txtIntRigo04"), {83, 19.5, 106, 4}, QStringLiteral("Intestazione (Rigo 4)"),
                look(8, Qt::AlignLeft, true));
    // The frame spans 26 to 39.8 under the number and date memos, which lie 3 to the right of its
    // left edge.
    addFrame(doc, QStringLiteral("shpNumero"), {83, 26, 106, 13.8}, kLightBlue);
    doc.addMemo(QStringLiteral("txtNumFatt"), {86, 27.5, 101, 4}, QStringLiteral("Preventivo n."), look(9));
    doc.addMemo(QStringLiteral("txtData"), {86, 34, 101, 4}, QStringLiteral("Data emissione:"), look(9));
}

void addCustomer(report::Document &doc)
{
    addTitle(doc, QStringLiteral("titCliente"), {2, 46.5, 185.8, 5}, QStringLiteral("DATI CLIENTE"));
    addFrame(doc, QStringLiteral("shpCliente"), {1, 52, 188, 12});
    // The 12-high customer frame from 52 to 64 is split into two rows of 6 at 58. The top row is
    // divided at 116.5 and the bottom row at 55.
    doc.addLine(QStringLiteral("linCliente01"), {1, 58, 188, 0});
    doc.addLine(QStringLiteral("linCliente02"), {116.5, 52, 0, 6});
    doc.addLine(QStringLiteral("linCliente03"), {55, 58, 0, 6});
    doc.addMemo(QStringLiteral("txtCliente"), {2, 53, 113, 4}, QStringLiteral("Cognome e nome:"), look(8));
    doc.addMemo(QStringLiteral("txtCodFisc"), {117.5, 53, 70, 4}, QStringLiteral("Codice fiscale:"), look(8));
    doc.addMemo(QStringLiteral("txtPartitaIva"), {2, 59, 51.8, 4}, QStringLiteral("Partita IVA:"), look(8));
    doc.addMemo(QStringLiteral("txtIndirizzoRes"), {56, 59, 132, 4}, QStringLiteral("Indirizzo di residenza:"),
                look(8));
    // The city row runs from 64 to 70 and is cut at 129 and 152 into city, province and postcode.
    addFrame(doc, QStringLiteral("shpCitta"), {1, 64, 188, 6});
    doc.addLine(QStringLiteral("linCitta01"), {129, 64, 0, 6});
    doc.addLine(QStringLiteral("linCitta02"), {152, 64, 0, 6});
    doc.addMemo(QStringLiteral("txtComuneRes"), {2, 65.2, 125, 4}, QStringLiteral("Città:"), look(8));
    doc.addMemo(QStringLiteral("txtProvRes"), {130, 65.2, 21, 4}, QStringLiteral("Prov."), look(8));
    doc.addMemo(QStringLiteral("txtCapRes"), {153, 65, 35, 4}, QStringLiteral("CAP:"), look(8));
    addFrame(doc, QStringLiteral("shpRecapito"), {1, 70, 188, 6});
    doc.addLine(QStringLiteral("linRecapito"), {55, 70, 0, 6});
    doc.addMemo(QStringLiteral("txtRecapito"), {2, 71.2, 52, 4}, QStringLiteral("Tel."), look(8));
    doc.addMemo(QStringLiteral("txtPagamento"), {56, 71.2, 132, 4}, QStringLiteral("Modalità di pagamento:"), look(8));
}

void addEvent(report::Document &doc)
{
    // The white frame from 78 to 103.8 holds the four boxes. The event memos start empty and sit 1
    // inside their boxes; for example, box x 27 width 159 gives memo x 28 width 157.
    addFrame(doc, QStringLiteral("shpEvento"), {1, 78, 188, 25.8}, Qt::white);
    addFrame(doc, QStringLiteral("shpTipoEvento"), {27, 82, 159, 6});
    addFrame(doc, QStringLiteral("shpDataEvento"), {27, 94, 33, 6});
    addFrame(doc, QStringLiteral("shpOraInizio"), {90, 94, 33, 6});
    addFrame(doc, QStringLiteral("shpTotTavoli"), {156, 94, 30, 6});
    doc.addMemo(QStringLiteral("titTipologia"), {2, 83.2, 24, 4}, QStringLiteral("Tipo evento:"), look(8));
    doc.addMemo(QStringLiteral("titPriorita"), {2, 95.2, 24, 4}, QStringLiteral("Data evento:"), look(8));
    doc.addMemo(QStringLiteral("titOraInizio"), {62, 95.2, 27, 4}, QStringLiteral("Ora inizio:"),
                look(8, Qt::AlignRight));
    doc.addMemo(QStringLiteral("titTotTavoli"), {126, 95.2, 29, 4}, QStringLiteral("Totale tavoli:"),
                look(8, Qt::AlignRight));
    doc.addMemo(QStringLiteral("txtTipoEvento"), {28, 83.2, 157, 4}, {}, look(8));
    doc.addMemo(QStringLiteral("txtDataEvento"), {28, 95.2, 30.8, 4}, {}, look(8, Qt::AlignHCenter));
    doc.addMemo(QStringLiteral("txtOraInizio"), {91, 95.2, 30.8, 4}, {}, look(8, Qt::AlignHCenter));
    doc.addMemo(QStringLiteral("txtTotTavoli"), {157, 95.2, 27.8, 4}, {}, look(8, Qt::AlignHCenter));
}

void addMenu(report::Document &doc)
{
    addFrame(doc, QStringLiteral("shpMenuTitolo"), {1, 106, 188, 6}, kLightBlue);
    addTitle(doc, QStringLiteral("titMenu"), {2, 106.5, 150, 5}, QStringLiteral("MENU CONCORDATO"));
    addTitle(doc, QStringLiteral("titAccettazione"), {155, 106.5, 32.5, 5}, QStringLiteral("PREZZO"));
    addFrame(doc, QStringLiteral("shpMenu"), {1, 112, 188, 115});
    // The divider runs from 106 to 227 (106 + 121), the bottom of shpMenu (112 + 115). It
    // separates the course column (2 to 152) from the price column (155 to 187.5).
    doc.addLine(QStringLiteral("linMenu"), {153.4, 106, 0, 121});
    // The courses always stand in this order, one per row, without their names.
    for (int i = 0; i < 7; ++i) {
        // Rows stand 16 apart. Row 6 starts at 210 and, being 15 high, ends at 225, inside the
        // frame's 227.
        const double top = 114 + 16 * i;
        report::MemoLook course = look(9);
        course.align = Qt::AlignLeft | Qt::AlignTop;
        course.wrap = true;
        doc.addMemo(QString::fromLatin1(kCourseMemos[i]), {2, top, 150, 15}, {}, course);
        doc.addMemo(QString::fromLatin1(kPriceMemos[i]), {155, top, 32.5, 5}, {}, look(9, Qt::AlignRight));
    }
}

void addTotals(report::Document &doc)
{
    // The menu total and the head count sit in the right column starting at 133.8. The head-count
    // box (170 to 188) follows its 36-wide title.
    addTitle(doc, QStringLiteral("titRiconsegnato"), {133.8, 230, 54.2, 5}, QStringLiteral("TOTALE MENU"));
    addFrame(doc, QStringLiteral("shpTotale"), {133.8, 235.5, 54.2, 5});
    doc.addMemo(QStringLiteral("txtTotale"), {133.8, 236, 54.2, 4}, {}, look(8, Qt::AlignRight));
    addTitle(doc, QStringLiteral("titTotPersone"), {133.8, 245, 36, 5}, QStringLiteral("TOTALE PERSONE"));
    addFrame(doc, QStringLiteral("shpTotPersone"), {170, 245, 18, 5});
    doc.addMemo(QStringLiteral("txtTotPersone"), {171.2, 245.6, 16.4, 4}, {}, look(8, Qt::AlignRight));

    // The three payment boxes start at 1.8, 59.8 and 133.8 and are each 56 wide. Their
    // right-aligned memos are 54.2 wide.
    addTitle(doc, QStringLiteral("titStato"), {1.8, 255.2, 56, 5}, QStringLiteral("ACCONTO VERSATO"), kBisque);
    addTitle(doc, QStringLiteral("titSaldo"), {59.8, 255.2, 56, 5}, QStringLiteral("SALDO RIMANENTE"), kBisque);
    addTitle(doc, QStringLiteral("titPreventivo"), {133.8, 255.2, 56, 5}, QStringLiteral("TOTALE PREVENTIVO"), kBisque);
    addFrame(doc, QStringLiteral("shpAcconto"), {1.8, 260.2, 56, 6});
    addFrame(doc, QStringLiteral("shpSaldo"), {59.8, 260.2, 56, 6});
    addFrame(doc, QStringLiteral("shpEmittente"), {133.8, 260.2, 56, 6});
    doc.addMemo(QStringLiteral("txtAcconto"), {1.8, 261.2, 54.2, 4}, {}, look(8, Qt::AlignRight));
    doc.addMemo(QStringLiteral("txtSaldo"), {59.8, 261.2, 54.2, 4}, {}, look(8, Qt::AlignRight));
    doc.addMemo(QStringLiteral("txtEmittente"), {133.8, 261.2, 54.2, 4}, {}, look(8, Qt::AlignRight));

    // The footer bar spans 270 to 276 beneath the totals.
    addFrame(doc, QStringLiteral("shpCalce"), {1, 270, 188, 6}, kLightBlue);
    doc.addMemo(QStringLiteral("txtCalce"), {2, 271, 185.8, 4.2}, QStringLiteral("Data e ora stampa"),
                look(8, Qt::AlignHCenter, true));
}

} // namespace

report::Document quoteDesign()
{
    report::Document doc(QStringLiteral("Preventivo Menu"));
    addHeading(doc);
    addCustomer(doc);
    addEvent(doc);
    addMenu(doc);
    addTotals(doc);
    return doc;
}

report::Document quoteReport(const QuotePrintout &printout)
{
    report::Document doc = quoteDesign();
    // Portrait is set on the filled report, not on the bare design.
    doc.setOrientation(report::Orientation::Portrait);
    doc.setPicture(QStringLiteral("imgLogo"), printout.logo);
    // Each item's text replaces the text of the memo with the same name. Items are applied in list
    // order.
    for (const PrintItem &item : printout.items)
        doc.setText(item.name, item.text);
    return doc;
}

} // namespace quotes
