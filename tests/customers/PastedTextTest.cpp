// Text pasted or dropped into the customer card, through the real window: no
// control character reaches the screen or the record.

#include "core/CustomerCard.h"
#include "customers/TfrmFornitori.h"
#include "records/Cp1252.h"

#include "support/CardTest.h"
#include "support/TextEntry.h"

#include <QClipboard>

namespace {

class PastedTextTest : public CardTest<TfrmFornitori> {};

TEST_F(PastedTextTest, ControlCharactersNeitherShowNorReachTheRecord)
{
    const QString brought = QStringLiteral("a\tb\0c\x7F\x1B[31m");
    const QString kept = QStringLiteral("a bc[31m"); // the tab a blank, the rest gone
    QLineEdit *ditta = edit("txtDitta");

    ditta->setFocus();
    QGuiApplication::clipboard()->setText(brought);
    QTest::keySequence(ditta, QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(ditta->text(), kept) << "Ctrl+V";

    ditta->clear();
    dropText(ditta, brought);
    EXPECT_EQ(ditta->text(), kept) << "drop";

    click("cmdSalva");
    ASSERT_EQ(fake.lastMessage(), ui::CardWorkspace::kInserted);
    const records::Field f = codec().field(std::size_t(fieldIndex(codec(), QStringLiteral("Ditta"))));
    EXPECT_EQ(archiveBytes().mid(f.offset, 1 + kept.size()), char(kept.size()) + records::toCp1252(kept));
}

} // namespace
