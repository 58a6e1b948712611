// The summary grid's cells: the text a window sets is what the model and the
// export give back, a change is announced once so that the view repaints, and
// a register's grid shows its records' fields as stored, damaged ones safely,
// with typing kept above the records; and a grid whose read failed (memory
// run out included) closes after saying so and never writes its export. The
// window looks as drawn, its pictures say what they do and do it, and a cell
// is edited by the usual gestures, one cell at a time.

#include "ui/GridWindow.h"

#include "records/Archive.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include "support/FaultGuard.h"
#include "support/Hints.h"
#include "support/VelmoraTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

GridShape twoColumns()
{
    GridShape s;
    s.name = QStringLiteral("frmProva");
    s.caption = QStringLiteral(" Prova");
    s.heading = QStringLiteral("Prova");
    s.status = QStringLiteral("Prova.");
    s.columns = {{QStringLiteral("colNum"), QStringLiteral("N."), 50, false},
                 {QStringLiteral("colNome"), QStringLiteral("Nome"), 150, true}};
    s.rows = 2;
    s.exportLayout = {QStringLiteral("Prova.xls"), QStringLiteral("Prova"), {{QStringLiteral("Nome"), 150}}};
    s.helpTitle = QStringLiteral("Riepilogo di prova.");
    s.help = {QStringLiteral("Primo paragrafo."), QStringLiteral("Secondo paragrafo.")};
    return s;
}

class SmallGrid : public GridWindow {
public:
    SmallGrid() : GridWindow(twoColumns(), nullptr) {}

protected:
    void fill() override
    {
        setCell(0, 0, QStringLiteral("1"));
        setCell(0, 1, QStringLiteral("Rossi"));
    }
};

using GridWindowTest = VelmoraTest;

TEST_F(GridWindowTest, CellsReadWriteAndAnnounceEachChangeOnce)
{
    SmallGrid w;
    w.show();
    QAbstractItemModel *model = w.grdRecords->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Nome")));
    EXPECT_EQ(w.grdRecords->columnWidth(1), 150);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole), QVariant(QStringLiteral("Rossi")));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::EditRole), QVariant(QStringLiteral("Rossi")));

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    w.setCell(0, 1, QStringLiteral("Rossi"));
    EXPECT_EQ(changed.count(), 0) << "the same text is no change";
    w.setCell(0, 1, QStringLiteral("Bianchi"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(0, 1));
    // An edit is committed through the model, as the cell editor does; a
    // column that is not editable refuses it.
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Verdi")));
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("Verdi"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("9")));
    EXPECT_EQ(w.cell(1, 0), QString());

    EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(w.exportRows(), (QVector<QStringList>{{QStringLiteral("Bianchi")}, {QStringLiteral("Verdi")}}));
}

TEST_F(GridWindowTest, ThePicturesSayWhatTheyDoAndExportShowTheHelpOrClose)
{
    SmallGrid w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    expectHints(&w, w.panInfo,
                {{"cmdEsporta", QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                 {"cmdGuida", QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                 {"cmdEsci", QStringLiteral("Esci da questo ambiente di lavoro.")},
                 {"grdRecords", QString()},
                 {"shpInfo", QString()},
                 {"shpSfondo", QString()},
                 {"shpLogo", QString()},
                 {"panInfo", keepsLine},
                 {"icoLogo", keepsLine},
                 {"lblCampo003", keepsLine}});

    QString title, text;
    fake.onModal([&](QDialog *d) {
        title = d->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text();
        text = d->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"))->toPlainText();
    });
    QTest::mouseClick(w.cmdGuida, Qt::LeftButton);
    EXPECT_EQ(fake.modalsShown, std::vector<QString>{QStringLiteral("TfrmGuida")});
    EXPECT_EQ(title, QStringLiteral("Riepilogo di prova."));
    EXPECT_EQ(text, QStringLiteral("Primo paragrafo.\n\nSecondo paragrafo."));

    // A cell still being typed into when the export is clicked is exported as typed.
    QAbstractItemModel *model = w.grdRecords->model();
    w.grdRecords->setCurrentIndex(model->index(1, 1));
    w.grdRecords->edit(model->index(1, 1));
    QWidget *editor = w.grdRecords->indexWidget(model->index(1, 1));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Verdi"));
    QTest::mouseClick(w.cmdEsporta, Qt::LeftButton);
    EXPECT_EQ(w.cell(1, 1), QStringLiteral("Verdi"));
    EXPECT_EQ(w.grdRecords->indexWidget(model->index(1, 1)), nullptr) << "the edit is over";
    const QByteArray exported = readFile(QStringLiteral("Prova.xls"));
    EXPECT_TRUE(exported.contains(">Rossi</td>"));
    EXPECT_TRUE(exported.contains(">Verdi</td>"));
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], QUrl::fromLocalFile(path(QStringLiteral("Prova.xls"))));

    QTest::mouseClick(w.cmdEsci, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(GridWindowTest, ACellIsEditedByTheUsualGesturesOneCellAtATime)
{
    SmallGrid w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    GridTable *grid = w.grdRecords;
    QAbstractItemModel *model = grid->model();
    // Clicks as the window system hands them over, in the window's coordinates.
    const auto at = [&](int row, int column) {
        return grid->viewport()->mapTo(&w, grid->visualRect(model->index(row, column)).center());
    };
    QWindow *window = w.windowHandle();
    const struct {
        const char *name;
        std::function<void()> gesture;
    } gestures[] = {
        {"a double click",
         [&] {
             grid->setCurrentIndex(model->index(0, 1)); // on a cell not chosen before
             QTest::mouseDClick(window, Qt::LeftButton, {}, at(1, 1));
         }},
        {"F2", [&] { QTest::keyClick(grid, Qt::Key_F2); }},
        {"typing", [&] { QTest::keyClick(grid, Qt::Key_V); }},
        {"a click on the chosen cell", [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at(1, 1)); }},
    };
    for (const auto &g : gestures) {
        SCOPED_TRACE(g.name);
        grid->setFocus();
        grid->setCurrentIndex(model->index(1, 1));
        grid->selectionModel()->select(model->index(1, 1), QItemSelectionModel::ClearAndSelect);
        QTest::qWait(QApplication::doubleClickInterval() + 50); // no click before makes this one a double
        g.gesture();
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->indexWidget(model->index(1, 1)) != nullptr; }, 5000));
        grid->commitOpenEdit();
        EXPECT_EQ(grid->indexWidget(model->index(1, 1)), nullptr);
    }
    // One cell at a time: a click with Shift or Ctrl chooses the cell alone, not its row.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(0, 0));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, at(1, 1));
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{model->index(1, 1)});
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, at(0, 0));
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{model->index(0, 0)});
}

// The window as the user sees it before its fill: the heading band, the
// pictures, the grid with its headers and row colours, the status line. The
// reference was rendered here and looked at; VELMORA_GRID_LOOK=<file> writes
// the picture rendered now to that file, to look at a difference.
TEST_F(GridWindowTest, TheWindowLooksAsDrawn)
{
    SmallGrid w;
    const QImage now = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("VELMORA_GRID_LOOK"))
        now.save(qEnvironmentVariable("VELMORA_GRID_LOOK"));
    // Beside this file, in the area's data.
    const QString reference = QFileInfo(QStringLiteral(VELMORA_TEST_DATA)).path() + "/ui/data/grid_window.png";
    const QImage drawn = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(now.size(), drawn.size());
    QRect differs;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            if (now.pixel(x, y) != drawn.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_TRUE(differs.isNull()) << "the window differs from the reference within " << differs.x() << ","
                                  << differs.y() << " " << differs.width() << "x" << differs.height();
}

// Name (5), city (4), province (2): 14 bytes.
constexpr records::RecordLayout<3> kProva{{{{"Nome", 5}, {"Citta", 4}, {"Prov", 2}}}};

GridShape recordColumns()
{
    GridShape s = twoColumns();
    s.columns = {
        {QStringLiteral("colNum"), QStringLiteral("N."), 50, false},
        {QStringLiteral("colNome"), QStringLiteral("Nome"), 150, false, {kProva.field("Nome")}},
        {QStringLiteral("colCitta"), QStringLiteral("Città"), 150, true, {kProva.field("Citta"), kProva.field("Prov")}},
    };
    s.exportLayout.columns = {{QStringLiteral("Nome"), 150}, {QStringLiteral("Città"), 150}};
    s.rows = 10;
    return s;
}

class RecordGrid : public GridWindow {
public:
    explicit RecordGrid(const QString &path) : GridWindow(recordColumns(), nullptr), m_path(path) {}

protected:
    void fill() override { fillFromArchive(records::Archive(m_path, kProva.size())); }

private:
    QString m_path;
};

TEST_F(GridWindowTest, ARegisterGridShowsItsRecordsAsStoredAndKeepsTypingAboveThem)
{
    QByteArray file = kProva.write({QStringLiteral(" Ab "), QStringLiteral("Roma"), QStringLiteral("RM")});
    // A damaged length byte (200 for 5 places) reads as the field's capacity.
    QByteArray damaged = kProva.write({QStringLiteral("Caffè"), QString(), QStringLiteral("MI")});
    damaged[0] = char(200);
    file += damaged;
    file += "\x03"
            "Tre"; // an incomplete last record is no row
    writeFile(QStringLiteral("Prova.dat"), file);

    RecordGrid w(path(QStringLiteral("Prova.dat")));
    w.show();
    ASSERT_EQ(w.rowCount(), 2);
    EXPECT_EQ(w.exportRows(), (QVector<QStringList>{{QStringLiteral("Ab"), QStringLiteral("Roma RM")},
                                                    {QStringLiteral("Caffè"), QStringLiteral(" MI")}}));
    EXPECT_EQ(w.cell(1, 0), QStringLiteral("2"));

    QAbstractItemModel *model = w.grdRecords->model();
    EXPECT_TRUE(model->setData(model->index(1, 2), QStringLiteral("Milano")));
    EXPECT_FALSE(model->setData(model->index(1, 1), QStringLiteral("x")));
    EXPECT_EQ(w.exportRows().at(1), (QStringList{QStringLiteral("Caffè"), QStringLiteral("Milano")}));
    EXPECT_EQ(readFile(QStringLiteral("Prova.dat")), file) << "typing never reaches the records";

    // A new showing reads the archive again: what was typed is gone.
    w.hide();
    w.show();
    EXPECT_EQ(w.cell(1, 2), QStringLiteral(" MI"));

    // An empty register keeps the shape's empty rows, ready for typing; one
    // of a single record shows it.
    writeFile(QStringLiteral("Vuoto.dat"), QByteArray());
    RecordGrid empty(path(QStringLiteral("Vuoto.dat")));
    empty.show();
    EXPECT_EQ(empty.rowCount(), 10);
    EXPECT_TRUE(empty.readWhole());
    writeFile(QStringLiteral("Uno.dat"), kProva.write({QStringLiteral("Uno"), QStringLiteral("Roma"), QString()}));
    RecordGrid one(path(QStringLiteral("Uno.dat")));
    one.show();
    EXPECT_EQ(one.exportRows(), (QVector<QStringList>{{QStringLiteral("Uno"), QStringLiteral("Roma ")}}));
    EXPECT_TRUE(fake.messages.empty());
}

// A grid filled by its own code (a day's summary), which fails part-way:
// the rows set until then are no export.
class FailingGrid : public GridWindow {
public:
    explicit FailingGrid(std::function<void()> failure) : GridWindow(twoColumns(), nullptr), m_failure(failure) {}

protected:
    void fill() override
    {
        setCell(0, 0, QStringLiteral("1"));
        setCell(0, 1, QStringLiteral("Rossi"));
        if (m_failure)
            m_failure();
    }

private:
    std::function<void()> m_failure;
};

TEST_F(GridWindowTest, AGridWhoseFillFailsPartWayClosesAndExportsNothing)
{
    const QByteArray previous = "<table><tr><td>l'esportazione di ieri</td></tr></table>";
    const struct {
        const char *name;
        std::function<void()> failure;
        QString said;
    } cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, ui::kOutOfMemory},
        {"an unreadable day", [] { throw records::FileError(QStringLiteral("Cannot read the day")); },
         ui::kArchiveError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake.messages.clear();
        writeFile(QStringLiteral("Prova.xls"), previous);
        FailingGrid w(c.failure);
        w.show();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, c.said);
        EXPECT_FALSE(w.readWhole());
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.isVisible()) << "a grid that was not built stays open";
        w.cmdEsportaClick();
        EXPECT_EQ(readFile(QStringLiteral("Prova.xls")), previous);
    }
    // A failure nobody foresaw is said where every such error is, and the
    // grid is no more whole for it.
    expectErrors = true;
    fake.messages.clear();
    FailingGrid odd([] { throw std::logic_error("unforeseen"); });
    odd.show();
    EXPECT_EQ(fake.errors, std::vector<QString>{ui::kUnexpected});
    EXPECT_FALSE(odd.readWhole());
    QCoreApplication::processEvents();
    EXPECT_FALSE(odd.isVisible());
    odd.cmdEsportaClick();
    EXPECT_EQ(readFile(QStringLiteral("Prova.xls")), previous);

    // The same grid built whole exports its rows.
    FailingGrid whole({});
    whole.show();
    EXPECT_TRUE(whole.readWhole());
    whole.cmdEsportaClick();
    EXPECT_TRUE(readFile(QStringLiteral("Prova.xls")).contains(">Rossi</td>"));
}

// How the read of the register fails.
struct ReadFault {
    const char *name;
    records::FileOp op;
    int at;       // the operation's n-th call that fails (1 = the first)
    bool memory;  // std::bad_alloc, as when the memory runs out; else EIO
    QString said; // the one message
};

void PrintTo(const ReadFault &f, std::ostream *os) { *os << f.name; }

class GridReadFailure : public VelmoraTest, public ::testing::WithParamInterface<ReadFault> {};

TEST_P(GridReadFailure, ClosesAfterSayingItOnceAndLeavesThePreviousExportAsItWas)
{
    const ReadFault &f = GetParam();
    QByteArray file;
    for (const char *name : {"Uno", "Due", "Tre"})
        file += kProva.write({QString::fromLatin1(name), QStringLiteral("Roma"), QStringLiteral("RM")});
    writeFile(QStringLiteral("Prova.dat"), file);
    const QByteArray previous = "<table><tr><td>l'esportazione di ieri</td></tr></table>";
    writeFile(QStringLiteral("Prova.xls"), previous);

    RecordGrid w(path(QStringLiteral("Prova.dat")));
    {
        int calls = 0;
        FaultGuard failing([&](records::FileOp op, const QString &) {
            if (op != f.op || ++calls != f.at)
                return records::Fault();
            if (f.memory)
                throw std::bad_alloc();
            return records::Fault(true);
        });
        w.show();
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, f.said);
    EXPECT_FALSE(w.readWhole());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible()) << "a grid that was not read stays open";

    // An export clicked before the window is gone writes and says nothing.
    w.cmdEsportaClick();
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(readFile(QStringLiteral("Prova.xls")), previous);

    // Shown again with the archive readable, it reads it whole and exports it.
    w.show();
    EXPECT_TRUE(w.readWhole());
    EXPECT_EQ(w.rowCount(), 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    w.cmdEsportaClick();
    EXPECT_TRUE(readFile(QStringLiteral("Prova.xls")).contains(">Tre</td>"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GridReadFailure,
    ::testing::Values(ReadFault{"TheArchiveCannotBeOpened", records::FileOp::Open, 1, false, ui::kArchiveError},
                      ReadFault{"ARecordPartWayCannotBeRead", records::FileOp::Read, 2, false, ui::kArchiveError},
                      ReadFault{"MemoryRunsOutAtTheOpening", records::FileOp::Open, 1, true, ui::kOutOfMemory},
                      ReadFault{"MemoryRunsOutPartWay", records::FileOp::Read, 2, true, ui::kOutOfMemory}),
    [](const ::testing::TestParamInfo<ReadFault> &c) { return std::string(c.param.name); });

} // namespace
