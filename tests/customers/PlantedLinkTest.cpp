// The customer register in a folder shared by several users, where one of
// them has planted a symbolic link at the name of a file the register writes:
// the card's save, its PDF and the export are refused with a message naming
// the file, and the file the link leads to stays as it was.

#include "customers/TfrmExpFornitori.h"
#include "customers/TfrmFornitori.h"
#include "ui/MessageBox.h"

#include "support/CardTest.h"
#include "support/FakePrinting.h"
#include "support/Files.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Another user's file, two customer records long.
const QByteArray kSecret = QByteArray(2 * customers::kCustomerCard.size(), 'r');

struct LinkCase {
    const char *file;
    const char *action;
    ui::BoxKind box;
    size_t boxes; // the refusal is the last box, and no other failure box follows it
};

void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.file; }

class PlantedLinkTest : public CardTest<TfrmFornitori>, public ::testing::WithParamInterface<LinkCase> {
protected:
    void act(const QString &action)
    {
        if (action == QLatin1String("cmdSalva")) {
            window->setText("txtDitta", QStringLiteral("Rossi Mario"));
            click("cmdSalva");
        } else if (action == QLatin1String("cmdPDF")) {
            printing.writePdf = true;
            window->setText("txtDitta", QStringLiteral("Rossi Mario"));
            click("cmdPDF");
        } else {
            TfrmExpFornitori grid;
            grid.show();
            grid.cmdEsportaClick(); // "Sì" to the question before it
        }
    }

    FakePrinting printing;
    QTemporaryDir elsewhere;
};

TEST_P(PlantedLinkTest, TheWriteIsRefusedWithAMessageNamingTheFile)
{
    const QString secret = elsewhere.filePath(QStringLiteral("ricette.txt"));
    put(secret, kSecret);
    const QString link = path(QString::fromLatin1(GetParam().file));
    ASSERT_TRUE(QFile::link(secret, link));

    act(QString::fromLatin1(GetParam().action));

    ASSERT_EQ(fake.messages.size(), GetParam().boxes);
    EXPECT_EQ(fake.messages.back().kind, GetParam().box);
    EXPECT_EQ(fake.messages.back().text, linkMessage(link));
    EXPECT_TRUE(fake.opened.empty()) << "nothing written, nothing to open";
    EXPECT_EQ(contentOf(secret).toStdString(), kSecret.toStdString());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), secret);
    EXPECT_EQ(shownPosition(), QString()) << "the card is still a new one";
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedLinkTest,
                         ::testing::Values(LinkCase{"Clienti.pro", "cmdSalva", ui::BoxKind::Error, 1},
                                           LinkCase{"Clienti.pdf", "cmdPDF", ui::BoxKind::Error, 1},
                                           LinkCase{"Clienti.xls", "cmdEsporta", ui::BoxKind::Plain, 2}),
                         [](const ::testing::TestParamInfo<LinkCase> &param) {
                             return std::string(param.param.action);
                         });

} // namespace
