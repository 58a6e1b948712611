// The summary grid's cells: the text a window sets is what the model and the
// export give back, a change is announced once so that the view repaints, and
// a register's grid shows its records' fields as stored, damaged ones safely,
// with typing kept above the records; and a grid whose read failed (memory
// run out included) closes after saying so and never writes its export.

#include "ui/GridWindow.h"

#include "records/Archive.h"
#include "ui/MessageBox.h"

#include "support/FaultGuard.h"
#include "support/VelmoraTest.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <functional>
#include <new>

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
