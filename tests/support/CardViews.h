#pragma once
// A register's other views held against its card. One record whose every
// field holds a text of its own is shown on the card; a search, a grid or a
// printout must then show, where it names a control, the text that control
// shows. A view that ties a control to another record field shows another text.

#include "records/RecordLayout.h"
#include "records/Text.h"
#include "support/FakeWorld.h"
#include "support/Gui.h"
#include "ui/CardWorkspace.h"
#include "ui/GridWindow.h"
#include "ui/ListDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

// A record of `layout` whose field n holds "Q", n in two digits and "Z", cut
// to the field's capacity: every field wider than three characters holds a
// text found in no other.
inline QByteArray distinctRecord(const records::LayoutView &layout)
{
    QStringList values;
    for (int i = 0; i < layout.count(); ++i)
        values << QStringLiteral("Q%1Z").arg(i, 2, 10, QLatin1Char('0'));
    return layout.write(values);
}

// The filters of the search that a click on `opener` shows whose search does
// not list `record` alone, when the filter alone holds what `card` shows in
// its control of the same name.
inline QStringList filtersNotFinding(FakeWorld &fake, ui::CardWorkspace &card, QWidget *opener, qint64 record)
{
    QStringList wrong;
    for (qsizetype i = 0, filters = 1; i < filters; ++i) {
        fake.onModal([&](QDialog *d) {
            auto *search = qobject_cast<ui::ListDialog *>(d);
            ASSERT_NE(search, nullptr);
            filters = search->filters.size();
            QLineEdit *filter = search->filters.at(i);
            filter->setText(card.text(filter->objectName()));
            search->btnCerca->click();
            if (search->lstRecords->count() != 1 || search->recordAt(0) != record)
                wrong << filter->objectName();
        });
        clickOn(opener);
    }
    return wrong;
}

// Row 0 of `grid` and what `card` shows, column by column ("colTelUff=..."):
// the column "colX" shows the card's control "txtX", trimmed, or the controls
// that `joined` names for it, each trimmed, joined by a blank.
inline std::pair<QStringList, QStringList> gridBesideCard(const GridWindow &grid, ui::CardWorkspace &card,
                                                          const QMap<QString, QStringList> &joined = {})
{
    QStringList shown, expected;
    const QVector<GridColumn> &columns = grid.shape().columns;
    for (int c = 1; c < columns.size(); ++c) {
        const QString &column = columns.at(c).name;
        QStringList texts;
        for (const QString &control : joined.value(column, {QStringLiteral("txt") + column.mid(3)}))
            texts << records::trimText(card.text(control));
        shown << column + QLatin1Char('=') + grid.cell(0, c);
        expected << column + QLatin1Char('=') + texts.join(QLatin1Char(' '));
    }
    return {shown, expected};
}
