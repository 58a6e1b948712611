// The file-open dialog: its size on large and small screens, and columns wide
// enough to read their titles and every entry of a folder.

#include "support/VelmoraTest.h"
#include "ui/World.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

namespace {

TEST(FileDialogSize, LargeEnoughToReadWithinNineTenthsOfTheScreen)
{
    const struct {
        QSize screen, dialog;
    } cases[] = {
        {{1920, 1080}, {960, 600}}, {{1366, 768}, {960, 600}}, {{1024, 600}, {921, 540}}, {{800, 480}, {720, 432}}};
    for (const auto &c : cases)
        EXPECT_EQ(ui::fileDialogSize(c.screen), c.dialog) << c.screen.width() << " x " << c.screen.height();
}

class FileDialogTest : public VelmoraTest {
protected:
    // Qt's dialog keeps its history and column widths in the user's settings: here, in the test's folder.
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fake.folder); }
    void TearDown() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        VelmoraTest::TearDown();
    }
};

TEST_F(FileDialogTest, EveryColumnShowsItsTitleAndItsEntriesWhole)
{
    writeFile(QStringLiteral("Logo.bmp"), QByteArray(123456, 'x'));
    writeFile(QStringLiteral("ricevuta.zq9"), QByteArray()); // a type nobody knows
    writeFile(QStringLiteral("Menu_matrimonio_Rossi_Bianchi_sabato_12_settembre_2026.pdf"), QByteArray("%PDF-1.4"));
    QFileDialog dialog(nullptr, QStringLiteral("Seleziona file"), fake.folder, QStringLiteral("Tutti i file (*.*)"));
    ui::fitFileDialog(dialog, QSize(1920, 1080));
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(960, 600));

    auto *list = dialog.findChild<QTreeView *>();
    ASSERT_NE(list, nullptr);
    const QAbstractItemModel *model = list->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) >= 3; }));
    QHeaderView *header = list->header();
    const QAbstractItemView *view = list; // the entries' widest size hint, public through the base
    const auto fits = [&](int column) {
        return header->sectionSize(column) >= header->sectionSizeHint(column)
               && header->sectionSize(column) >= view->sizeHintForColumn(column);
    };
    // The widths follow the entries as they arrive.
    (void)QTest::qWaitFor([&] { return fits(1) && fits(2) && fits(3); }, 2000);
    ASSERT_EQ(header->count(), 4);
    for (int column = 1; column < header->count(); ++column) {
        const std::string title = model->headerData(column, Qt::Horizontal).toString().toStdString();
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << title;
        EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column)) << title;
    }
    // The name takes the room left, more than Qt's own width.
    EXPECT_GT(header->sectionSize(0), 255);
}

} // namespace
