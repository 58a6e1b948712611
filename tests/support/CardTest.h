#pragma once
// Fixture for a card workspace (customers, staff, quotes): the window made and
// shown as the main menu shows it, records written into its archive by field
// name, the archive read back and buttons clicked by name (file failures:
// support/FaultGuard.h). Instantiate with the workspace's class:
//
//     class FornitoriTest : public CardTest<TfrmFornitori> {};
//     TEST_F(FornitoriTest, ...) { storeCards({{{"Ditta", "Rossi"}}}); click("cmdPrimo"); ... }

#include "records/Archive.h"
#include "support/Gui.h"
#include "support/Records.h"
#include "support/VelmoraTest.h"
#include "ui/CardWorkspace.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

using CardValues = FieldValues;

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

template <class Workspace>
class CardTest : public VelmoraTest {
protected:
    void SetUp() override
    {
        window = std::make_unique<Workspace>();
        window->show(); // as from the main menu: a new, empty card
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        VelmoraTest::TearDown();
    }

    const records::LayoutView &codec() const { return window->shape().record; }
    QString archivePath() const { return window->archivePath(); }

    // A record from values by field name (the others empty).
    QByteArray recordOf(const CardValues &values) const { return ::recordOf(codec(), values); }
    // Appends the cards to the archive, in order.
    void storeCards(const QList<CardValues> &cards) const
    {
        records::Archive archive(archivePath(), codec().size());
        for (const CardValues &card : cards)
            archive.append(recordOf(card));
    }
    // `n` cards whose "name" field reads "<prefix> 1" .. "<prefix> n".
    void storeNumbered(int n, const QString &field, const QString &prefix = QStringLiteral("Cliente")) const
    {
        QList<CardValues> cards;
        for (int i = 1; i <= n; ++i)
            cards << CardValues{{field, prefix + QLatin1Char(' ') + QString::number(i)}};
        storeCards(cards);
    }
    QByteArray archiveBytes() const
    {
        QFile f(archivePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    qint64 recordCount() const { return archiveBytes().size() / codec().size(); }
    // Record n (1-based) read back, by field name.
    QString stored(qint64 n, const QString &field) const
    {
        return fieldOf(codec(), archiveBytes().mid(int((n - 1) * codec().size()), codec().size()), field);
    }

    void click(const char *name) { clickOn(window->button(QString::fromLatin1(name))); }

    // Every field that takes typing, with the text `typed` gives it (or nothing,
    // to leave it as it is), typed key by key and left with Tab as a person
    // would; then the card is saved and the record's values returned as the
    // archive holds them.
    QStringList typeEveryFieldAndSave(const std::function<QString(const ui::CardField &field)> &typed)
    {
        for (const ui::CardField &f : window->shape().fields) {
            const QString text = typed(f);
            if (f.kind == ui::FieldKind::ReadOnly || text.isNull())
                continue;
            QLineEdit *line = edit(f.control);
            line->clear();
            typeInto(line, text);
            QTest::keyClick(line, Qt::Key_Tab);
        }
        click("cmdSalva");
        EXPECT_EQ(shownPosition(), QString::number(recordCount())) << fake.lastMessage().toStdString();
        return codec().read(archiveBytes().right(codec().size()));
    }
    // The record's field that control `control` shows: "txtDitta" shows
    // "Ditta", unless `renamed` says otherwise. Written here apart from the
    // register's own table, so a control tied to the wrong field is caught.
    int expectedField(const char *control, const QMap<QString, QString> &renamed = {}) const
    {
        const QString name = QString::fromLatin1(control);
        return fieldIndex(codec(), renamed.value(name, name.mid(3)));
    }
    // The card's screen, control by control, against record values.
    void expectScreenShows(const QStringList &values, const QMap<QString, QString> &renamed = {})
    {
        for (const ui::CardField &f : window->shape().fields)
            EXPECT_EQ(window->text(QString::fromLatin1(f.control)), values.value(expectedField(f.control, renamed)))
                << f.control;
    }
    // A text of its own for field `f`, one character longer than the field
    // holds, made of what the field's rule lets in.
    QString distinctText(const ui::CardField &f) const
    {
        const int room = codec().capacity(f.field) + 1;
        const QString tag = QString::number(int(f.field) + 10);
        QString pattern;
        switch (f.rule) {
        case ui::FieldRule::Digits:
        case ui::FieldRule::DigitsComma:
            pattern = tag + QStringLiteral("0123456789");
            break;
        case ui::FieldRule::Upper:
            pattern = QStringLiteral("ABCDEFGHIJ") + tag;
            break;
        default:
            pattern = QLatin1Char(QChar(u'a' + int(f.field) % 26).toLatin1()) + tag + QStringLiteral("àé€x");
            break;
        }
        QString text;
        while (text.size() < room)
            text += pattern;
        return text.left(room);
    }
    QLineEdit *edit(const char *name) { return window->edit(QString::fromLatin1(name)); }
    QString shownPosition() const { return window->lblPosizione->text(); }

    std::unique_ptr<Workspace> window;
};
