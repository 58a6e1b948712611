// Registers whose file is no regular file (a fifo, a folder, a link to a
// device), as a user sharing the folder or a bad restore can leave it: the
// refusal, naming the file, comes as the register opens, which goes back to
// the main menu; never at the first click, and nothing is waited on.

#include "records/Error.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include "support/Gui.h"
#include "support/PlantedFifo.h"
#include "support/ProgramTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

enum class Planted { Fifo, Folder, DeviceLink };
enum class Register { Tables, Quotes };

struct OpeningCase {
    const char *name;
    Register opened;
    Planted planted;
};

void PrintTo(const OpeningCase &c, std::ostream *os) { *os << c.name; }

class RefusedAtOpeningTest : public ProgramTest, public ::testing::WithParamInterface<OpeningCase> {
protected:
    QWidget *open(Register r)
    {
        frmAvvio->show();
        if (r == Register::Tables) {
            frmAvvio->imgTavoliClick();
            return frmTavoli;
        }
        clickOn(frmAvvio->imgStatCoperti);
        frmMenuPreventivi->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        clickOn(frmMenuPreventivi->btnApriPreventivi);
        return frmPrescrizioni;
    }
};

TEST_P(RefusedAtOpeningTest, IsSaidAsTheRegisterOpensNamingTheFile)
{
    const OpeningCase &c = GetParam();
    const QString file =
        path(c.opened == Register::Tables ? QStringLiteral("Velmora.ini") : QStringLiteral("2026.mnu"));
    std::unique_ptr<PlantedFifo> fifo;
    switch (c.planted) {
    case Planted::Fifo:
        fifo = std::make_unique<PlantedFifo>(file);
        ASSERT_TRUE(fifo->made());
        break;
    case Planted::Folder:
        ASSERT_TRUE(QDir().mkdir(file));
        break;
    case Planted::DeviceLink:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
        break;
    }

    QWidget *window = open(c.opened);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(fake.messages[0].text, records::NotAFile(file).message());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(frmAvvio->isVisible());
    if (fifo) {
        EXPECT_FALSE(fifo->released()) << "the opening waited on the fifo";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedAtOpeningTest,
                         ::testing::Values(OpeningCase{"TablesFifo", Register::Tables, Planted::Fifo},
                                           OpeningCase{"TablesFolder", Register::Tables, Planted::Folder},
                                           OpeningCase{"TablesDeviceLink", Register::Tables, Planted::DeviceLink},
                                           OpeningCase{"QuotesFifo", Register::Quotes, Planted::Fifo},
                                           OpeningCase{"QuotesFolder", Register::Quotes, Planted::Folder},
                                           OpeningCase{"QuotesDeviceLink", Register::Quotes, Planted::DeviceLink}),
                         [](const ::testing::TestParamInfo<OpeningCase> &c) { return std::string(c.param.name); });

using RegisterOpeningTest = ProgramTest;

// No file yet: the registers open without a word, and opening a year makes
// no archive for it.
TEST_F(RegisterOpeningTest, RegistersWithoutTheirFilesOpenSilentlyAndMakeNoArchive)
{
    frmAvvio->show();
    frmAvvio->imgTavoliClick();
    EXPECT_TRUE(frmTavoli->isVisible());
    frmTavoli->close();

    clickOn(frmAvvio->imgStatCoperti);
    frmMenuPreventivi->txtAnnoPreventivi->setText(QStringLiteral("2026"));
    clickOn(frmMenuPreventivi->btnApriPreventivi);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frmPrescrizioni->isVisible());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("2026.mnu"))));
}

} // namespace
