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

// The blanks a paste brings around a postal code are trimmed by the save:
// they must not take two of its five places and push out its last digit.
TEST_F(PastedTextTest, BlanksAroundAPastedPostalCodeTakeNoRoom)
{
    QLineEdit *cap = edit("txtCapRes");
    typeInto(edit("txtDitta"), QStringLiteral("Rossi"));
    const records::Field f = codec().field(std::size_t(fieldIndex(codec(), QStringLiteral("CapRes"))));
    for (const QString &pasted : {QStringLiteral("\t20100"), QStringLiteral(" 20100"), QStringLiteral("\t20100\r\n")}) {
        cap->clear();
        cap->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(cap, QKeySequence(QStringLiteral("Ctrl+V")));
        EXPECT_EQ(cap->text(), QStringLiteral("20100")) << pasted.toStdString();
        click("cmdSalva");
        EXPECT_EQ(archiveBytes().mid(f.offset, 6), QByteArray("\x05"
                                                              "20100"))
            << pasted.toStdString();
    }
}

} // namespace
