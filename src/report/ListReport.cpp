// The list printout shared by the list dialogs, and the footer texts.

#include "report/ListReport.h"

#include "report/Output.h"
#include "ui/World.h"

namespace report {

namespace {

// Millimetres in one design unit of 1/96 inch, about 0.2646 mm; it turns the band's extra 10 units
// into millimetres.
constexpr double kMmPerUnit = 25.4 / 96; // the designs' unit of 1/96 inch

const QColor kSlateGrey(0x70, 0x80, 0x90);

} // namespace

Document listDesign()
{
    Document list(QStringLiteral("Riepilogo dati"), Orientation::Landscape);
    const MemoLook bar{.font = {.family = QStringLiteral("Verdana"), .points = 9, .bold = true},
                       .colour = Qt::white,
                       .fill = kSlateGrey,
                       .align = Qt::AlignCenter};
    list.addBand(QStringLiteral("ReportTitle"), 8);
    list.addMemo(QStringLiteral("txtTitolo"), {2, 1, 273, 5}, QStringLiteral("Riepilogo"), bar);
    list.addBand(QStringLiteral("MasterData"), 28, true);
    list.addMemo(QStringLiteral("txtRiepilogo"), {3, 0, 273, 27}, QString(),
                 {.font = {.family = QStringLiteral("Courier New"), .points = 8}, .lineMm = kListLineMm});
    list.addBand(QStringLiteral("Footer"), 8);
    // The footer is the title bar's look with an 8-point font.
    MemoLook footer = bar;
    footer.font.points = 8;
    list.addMemo(QStringLiteral("txtPagina"), {3, 2, 272, 5}, QStringLiteral("Stampa eseguita in data"), footer);
    return list;
}

Document listReport(const QString &title, const QStringList &lines)
{
    Document list = listDesign();
    list.setText(QStringLiteral("txtTitolo"), title);
    list.setText(QStringLiteral("txtRiepilogo"), lines.join(QLatin1Char('\n')));
    // The memo grows with the list: 3 lines × about 3.392 mm gives about 10.18 mm, and an empty
    // list gives 0.
    const double memoHeight = lines.size() * kListLineMm;
    list.setHeight(QStringLiteral("txtRiepilogo"), memoHeight);
    // The band keeps 10 design units (about 2.65 mm) more than its memo, so 3 lines need a band of
    // about 12.82 mm.
    list.setHeight(QStringLiteral("MasterData"), memoHeight + 10 * kMmPerUnit);
    // Replaces the design's placeholder with today's date by the world's clock.
    list.setText(QStringLiteral("txtPagina"), printedOn());
    return list;
}

void printList(QWidget *owner, const QString &title, const QStringList &lines)
{
    print(listReport(title, lines), owner);
}

QString printedOn()
{
    return QStringLiteral("Stampa eseguita in data ") + ui::world().now().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString printedAt()
{
    // The clock is read once, so the date and the time come from the same moment.
    const QDateTime now = ui::world().now();
    return QStringLiteral("Stampa eseguita in data ") + now.date().toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" alle ore ") + now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace report
