// The preview window as a person uses it: its tool bar in order, each action
// shown by the desktop's icon, the style's or a word; the pages gone through,
// zoomed and laid out from the bar, which follows the pages; and printing
// from it, once at a time. Its opening at 100 % and its closing after a
// print: OutputTest.cpp.

#include "report/Report.h"

#include "support/FakePrinting.h"
#include "support/VelmoraTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace report;

namespace {

Document twoPages()
{
    QStringList lines;
    for (int i = 1; i <= 54; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'));
    return listReport(QStringLiteral("Riepilogo"), lines);
}

// The icon theme in force for one test, put back after it.
class IconTheme {
public:
    // A theme of the test's own with a picture for each name, or none at all.
    explicit IconTheme(const QStringList &icons)
    {
        const QString place = folder.path() + QStringLiteral("/prova");
        QDir().mkpath(place + QStringLiteral("/16x16"));
        QFile index(place + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=prova\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
        index.close();
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        for (const QString &icon : icons)
            picture.save(place + QStringLiteral("/16x16/") + icon + QStringLiteral(".png"));
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName(QStringLiteral("prova"));
        QIcon::setFallbackThemeName(QStringLiteral("prova"));
    }
    ~IconTheme()
    {
        QIcon::setThemeSearchPaths(searched);
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(fallback);
    }
    IconTheme(const IconTheme &) = delete;
    IconTheme &operator=(const IconTheme &) = delete;

private:
    const QString theme = QIcon::themeName();
    const QStringList searched = QIcon::themeSearchPaths();
    const QString fallback = QIcon::fallbackThemeName();
    QTemporaryDir folder;
};

// A style with no icons of its own, in force for one test.
class NoStyleIcons {
public:
    NoStyleIcons()
    {
        class Bare : public QProxyStyle {
        public:
            using QProxyStyle::QProxyStyle;
            QIcon standardIcon(StandardPixmap, const QStyleOption *, const QWidget *) const override { return {}; }
        };
        QApplication::setStyle(new Bare(QStyleFactory::create(before)));
    }
    ~NoStyleIcons() { QApplication::setStyle(QStyleFactory::create(before)); }
    NoStyleIcons(const NoStyleIcons &) = delete;
    NoStyleIcons &operator=(const NoStyleIcons &) = delete;

private:
    const QString before = QApplication::style()->name();
};

struct Shown {
    const char *action;
    const char *themeIcon; // the desktop's icon for it
    const char *word;      // what it shows where no icon stands for it
};
const std::vector<Shown> kBar{
    {"actStampa", "document-print", "Stampa"},
    {"actAdattaLarghezza", "zoom-fit-width", "Larghezza"},
    {"actAdattaPagina", "zoom-fit-best", "Pagina intera"},
    {"actIngrandisci", "zoom-in", "+"},
    {"actRiduci", "zoom-out", "\u2212"},
    {"actPrimaPagina", "go-first", "Prima"},
    {"actPaginaPrecedente", "go-previous", "Precedente"},
    {"actPaginaSuccessiva", "go-next", "Successiva"},
    {"actUltimaPagina", "go-last", "Ultima"},
    {"actPaginaSingola", "view-pages-single", "Singola"},
    {"actPagineAffiancate", "view-pages-facing", "Affiancate"},
    {"actTutteLePagine", "view-pages-overview", "Tutte"},
    {"actChiudi", "window-close", "Chiudi"},
};

class PreviewTest : public VelmoraTest {
protected:
    // Opens the preview of `document` and runs `use` inside it.
    void inPreview(const std::function<void(QDialog *)> &use, const Document &document = twoPages())
    {
        bool ran = false;
        fake.onModal([&](QDialog *dialog) {
            dialog->resize(1280, 900);
            QApplication::processEvents();
            use(dialog);
            ran = true;
        });
        // The real preview, which prints through the output in force.
        EXPECT_EQ(PrinterOutput().preview(document, nullptr), Result::Done);
        EXPECT_TRUE(ran);
    }
    static QAction *action(QDialog *dialog, const char *name)
    {
        auto *found = dialog->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void act(QDialog *dialog, const char *name)
    {
        action(dialog, name)->trigger();
        QApplication::processEvents();
    }
    static QToolButton *button(QDialog *dialog, const char *name)
    {
        return qobject_cast<QToolButton *>(
            dialog->findChild<QToolBar *>(QStringLiteral("barAnteprima"))->widgetForAction(action(dialog, name)));
    }
};

// With the desktop's icons: the bar in its groups, printing first in bold
// words, closing apart at the far end; each action by its icon, its whole
// text on the pointer.
TEST_F(PreviewTest, TheBarShowsItsGroupsInOrderWithTheDesktopsIcons)
{
    QStringList icons;
    for (const Shown &shown : kBar)
        icons << QString::fromLatin1(shown.themeIcon);
    const IconTheme theme(icons);
    inPreview([&](QDialog *dialog) {
        auto *bar = dialog->findChild<QToolBar *>(QStringLiteral("barAnteprima"));
        ASSERT_NE(bar, nullptr);
        QStringList items;
        for (QAction *item : bar->actions()) {
            if (item->isSeparator())
                items << QStringLiteral("|");
            else if (!item->objectName().isEmpty())
                items << item->objectName();
            else
                items << bar->widgetForAction(item)->objectName();
        }
        EXPECT_EQ(items.join(u' ').toStdString(),
                  "actStampa | actAdattaLarghezza actAdattaPagina cmbZoom actIngrandisci actRiduci | actPrimaPagina "
                  "actPaginaPrecedente spnPagina lblPagine actPaginaSuccessiva actUltimaPagina | actPaginaSingola "
                  "actPagineAffiancate actTutteLePagine  actChiudi");
        for (const Shown &shown : kBar) {
            QAction *item = action(dialog, shown.action);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->icon().name(), QString::fromLatin1(shown.themeIcon)) << shown.action;
            EXPECT_EQ(item->toolTip(), item->text()) << shown.action;
            const bool inWords =
                item->objectName() == QStringLiteral("actStampa") || item->objectName() == QStringLiteral("actChiudi");
            EXPECT_EQ(button(dialog, shown.action)->toolButtonStyle(),
                      inWords ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly)
                << shown.action;
        }
        EXPECT_TRUE(button(dialog, "actStampa")->font().bold());
        EXPECT_FALSE(button(dialog, "actChiudi")->font().bold());
        // The bar along the top edge, the pages in all the rest.
        auto *view = dialog->findChild<QPrintPreviewWidget *>(QStringLiteral("wdgPagine"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(bar->geometry(), QRect(0, 0, dialog->width(), bar->height()));
        EXPECT_EQ(view->geometry(), QRect(0, bar->height(), dialog->width(), dialog->height() - bar->height()));
        // Closing at the far end, away from the rest.
        const QRect close = button(dialog, "actChiudi")->geometry();
        EXPECT_GE(close.right(), bar->contentsRect().right() - 16);
        EXPECT_GT(close.left() - button(dialog, "actTutteLePagine")->geometry().right(), 100);
    });
}

// With neither the desktop's icons nor the style's, each action shows a word.
TEST_F(PreviewTest, WithoutAnyIconEachActionShowsItsWord)
{
    const IconTheme noTheme({});
    const NoStyleIcons bareStyle;
    inPreview([&](QDialog *dialog) {
        for (const Shown &shown : kBar) {
            QToolButton *shownAs = button(dialog, shown.action);
            ASSERT_NE(shownAs, nullptr) << shown.action;
            EXPECT_TRUE(shownAs->icon().isNull()) << shown.action;
            EXPECT_EQ(shownAs->text(), QString::fromUtf8(shown.word)) << shown.action;
        }
    });
}

TEST_F(PreviewTest, TheBarGoesThroughThePagesAndShowsWhereThePreviewIs)
{
    inPreview([&](QDialog *dialog) {
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        auto *page = dialog->findChild<QSpinBox *>(QStringLiteral("spnPagina"));
        auto *of = dialog->findChild<QLabel *>(QStringLiteral("lblPagine"));
        ASSERT_TRUE(view && page && of);
        EXPECT_EQ(of->text(), QStringLiteral(" di 2 "));
        EXPECT_EQ(page->minimum(), 1);
        EXPECT_EQ(page->maximum(), 2);
        struct Step {
            const char *action;
            int page;
        };
        for (const Step &step :
             {Step{"actPaginaSuccessiva", 2}, Step{"actPaginaSuccessiva", 2}, Step{"actPrimaPagina", 1},
              Step{"actPaginaPrecedente", 1}, Step{"actUltimaPagina", 2}, Step{"actPaginaPrecedente", 1}}) {
            act(dialog, step.action);
            EXPECT_EQ(view->currentPage(), step.page) << step.action;
            EXPECT_EQ(page->value(), step.page) << step.action;
        }
        // A page number typed goes there once it is entered, not at each key.
        page->selectAll();
        QTest::keyClicks(page, QStringLiteral("2"));
        EXPECT_EQ(view->currentPage(), 1);
        QTest::keyClick(page, Qt::Key_Return);
        EXPECT_EQ(view->currentPage(), 2);
        EXPECT_EQ(of->text(), QStringLiteral(" di 2 "));
    });
}

// The pages on the document's own paper, one or more of them.
TEST_F(PreviewTest, ThePagesShowOnTheDocumentsPaper)
{
    Document card(QStringLiteral("Scheda"));
    card.addMemo(QStringLiteral("txtRiga"), {10, 10, 100, 6}, QStringLiteral("Rossi"));
    struct Paper {
        const char *what;
        Document document;
        int pages;
        bool landscape;
    };
    for (const Paper &paper : {Paper{"card", card, 1, false}, Paper{"list", twoPages(), 2, true}}) {
        inPreview(
            [&](QDialog *dialog) {
                auto *page = dialog->findChild<QSpinBox *>(QStringLiteral("spnPagina"));
                EXPECT_EQ(page->maximum(), paper.pages) << paper.what;
                EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lblPagine"))->text(),
                          QStringLiteral(" di %1 ").arg(paper.pages))
                    << paper.what;
                auto *scene = dialog->findChild<QPrintPreviewWidget *>()->findChild<QGraphicsView *>()->scene();
                int shown = 0;
                for (const QGraphicsItem *item : scene->items()) {
                    if (item->parentItem())
                        continue;
                    ++shown;
                    const QRectF sheet = item->boundingRect();
                    EXPECT_EQ(sheet.width() > sheet.height(), paper.landscape) << paper.what;
                }
                EXPECT_EQ(shown, paper.pages) << paper.what;
            },
            paper.document);
    }
}

// Fitting the pages is one choice at a time, which a zoom of the user's own
// ends; the zoom field shows the zoom whichever way it came, and keeps to its
// list and to zooms that can be.
TEST_F(PreviewTest, FittingAndZoomingAreShownOnTheBar)
{
    inPreview([&](QDialog *dialog) {
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        auto *zoom = dialog->findChild<QComboBox *>(QStringLiteral("cmbZoom"));
        ASSERT_TRUE(view && zoom);
        QAction *width = action(dialog, "actAdattaLarghezza");
        QAction *whole = action(dialog, "actAdattaPagina");
        const auto zoomShown = [&] {
            QString text = zoom->currentText();
            EXPECT_TRUE(text.endsWith(QStringLiteral(" %"))) << text.toStdString();
            return text.chopped(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        QStringList steps;
        for (int i = 0; i < zoom->count(); ++i)
            steps << zoom->itemText(i);
        EXPECT_EQ(steps.join(u'|').toStdString(), "12,5 %|25 %|50 %|75 %|100 %|125 %|150 %|200 %|400 %|800 %");
        EXPECT_FALSE(width->isChecked() || whole->isChecked());
        act(dialog, "actAdattaLarghezza");
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_TRUE(width->isChecked());
        act(dialog, "actAdattaPagina");
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitInView);
        EXPECT_TRUE(whole->isChecked());
        EXPECT_FALSE(width->isChecked());
        act(dialog, "actAdattaPagina"); // again: still fitted
        EXPECT_TRUE(whole->isChecked());
        EXPECT_NE(view->zoomFactor(), 1.0);
        EXPECT_NEAR(zoomShown(), view->zoomFactor() * 100, 0.01);
        act(dialog, "actIngrandisci");
        EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_FALSE(whole->isChecked() || width->isChecked());
        EXPECT_NEAR(zoomShown(), view->zoomFactor() * 100, 0.01);
        act(dialog, "actAdattaLarghezza");
        act(dialog, "actRiduci");
        EXPECT_FALSE(whole->isChecked() || width->isChecked());

        // Typed: a zoom that cannot be leaves the pages as they are and is shown back.
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("75 %")));
        emit zoom->textActivated(zoom->currentText());
        ASSERT_DOUBLE_EQ(view->zoomFactor(), 0.75);
        for (const char *typed : {"0 %", "-50", "tanto", "", "150", "1"}) {
            zoom->lineEdit()->setText(QString::fromLatin1(typed));
            emit zoom->lineEdit()->editingFinished();
            const double expected = QByteArray(typed) == "150" ? 1.5 : QByteArray(typed) == "1" ? 0.01 : 0.75;
            EXPECT_DOUBLE_EQ(view->zoomFactor(), expected) << typed;
            EXPECT_DOUBLE_EQ(zoomShown(), expected * 100) << typed;
        }
        // Typed and entered in the field: the zoom goes, the list stays as it was.
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom->lineEdit(), QStringLiteral("60"));
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.6);
        EXPECT_EQ(zoom->count(), steps.size());
        // The widest zoom reads whole, none of it scrolled out of the field.
        zoom->lineEdit()->setText(QStringLiteral("888,88"));
        emit zoom->lineEdit()->editingFinished();
        ASSERT_EQ(zoom->currentText(), QStringLiteral("888,88 %"));
        zoom->lineEdit()->setCursorPosition(int(zoom->currentText().size()));
        EXPECT_EQ(zoom->lineEdit()->cursorPositionAt(zoom->lineEdit()->contentsRect().topLeft() + QPoint(1, 2)), 0);
    });
}

TEST_F(PreviewTest, ThePagesAreLaidOutOneTwoOrAllAtATime)
{
    inPreview([&](QDialog *dialog) {
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        struct Mode {
            const char *action;
            QPrintPreviewWidget::ViewMode mode;
        };
        const std::vector<Mode> modes{{"actTutteLePagine", QPrintPreviewWidget::AllPagesView},
                                      {"actPagineAffiancate", QPrintPreviewWidget::FacingPagesView},
                                      {"actPaginaSingola", QPrintPreviewWidget::SinglePageView}};
        const auto checked = [&] {
            QStringList on;
            for (const Mode &mode : modes)
                if (action(dialog, mode.action)->isChecked())
                    on << QString::fromLatin1(mode.action);
            return on.join(u' ').toStdString();
        };
        EXPECT_EQ(view->viewMode(), QPrintPreviewWidget::SinglePageView);
        EXPECT_EQ(checked(), "actPaginaSingola");
        for (const Mode &mode : modes) {
            act(dialog, mode.action);
            EXPECT_EQ(view->viewMode(), mode.mode) << mode.action;
            EXPECT_EQ(checked(), mode.action);
        }
    });
}

// Stampa is not taken again while its print goes on, and is there again
// once the print has come to nothing.
TEST_F(PreviewTest, StampaPrintsOnceAtATimeAndAgainAfterAFailure)
{
    class Printing : public FakePrinting {
    public:
        Result print(const Document &document, QWidget *parent) override
        {
            ++printing;
            if (again)
                again->trigger();
            const Result result = FakePrinting::print(document, parent);
            --printing;
            return result;
        }
        QAction *again = nullptr;
        int printing = 0;
    };
    Printing printing;
    printing.results = {Result::Failed, Result::Cancelled, Result::Done};
    inPreview([&](QDialog *dialog) {
        QAction *stampa = action(dialog, "actStampa");
        printing.again = stampa;
        stampa->trigger();
        EXPECT_EQ(printing.requests.size(), 1u);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(stampa->isEnabled());
        printing.again = nullptr;
        stampa->trigger();
        EXPECT_EQ(printing.requests.size(), 2u);
        EXPECT_TRUE(dialog->isVisible());
        stampa->trigger();
        EXPECT_EQ(printing.requests.size(), 3u);
        EXPECT_FALSE(dialog->isVisible());
    });
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kPrintError);
}

} // namespace
