// The dialog in front of a printout, apart from any register: a hook that
// refuses closes it with nothing printed; after a failure it stays open, and
// going ahead again prints and closes it; a job with no answer is told, and
// closes it.

#include "report/PrintDialog.h"
#include "ui/MessageBox.h"

#include "support/FakePrinting.h"
#include "support/VelmoraTest.h"

#include <QPushButton>

using namespace report;

namespace {

class PrintDialogTest : public VelmoraTest {
protected:
    // A dialog whose hook refuses while `refuse` holds; counts its calls.
    std::unique_ptr<PrintDialog> dialog(bool preview)
    {
        PrintDialogLook look;
        look.width = look.panelWidth = 300;
        look.height = look.panelHeight = 200;
        look.annullaAt = {10, 150, 100, 30};
        look.goAheadAt = {150, 150, 100, 30};
        PrintDialogShape shape;
        shape.objectName = QStringLiteral("frmProva");
        shape.preview = preview;
        return std::make_unique<PrintDialog>(
            look, shape,
            [this]() -> std::optional<Document> {
                ++prepared;
                if (refuse)
                    return std::nullopt;
                return Document(QStringLiteral("Prova"));
            },
            nullptr);
    }
    // Shows `d`, presses its go-ahead button `presses` times; tells whether it is still open.
    bool goAhead(PrintDialog &d, int presses = 1)
    {
        bool open = false;
        fake.onModal([&](QDialog *) {
            for (int i = 0; i < presses && d.isVisible(); ++i)
                d.btnStampa->click();
            open = d.isVisible();
        });
        fake.showModal(&d);
        return open;
    }

    FakePrinting printing;
    bool refuse = false;
    int prepared = 0;
};

TEST_F(PrintDialogTest, ARefusingHookClosesTheDialogWithNothingPrinted)
{
    refuse = true;
    auto d = dialog(false);
    EXPECT_FALSE(goAhead(*d));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(printing.requests.empty());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PrintDialogTest, AfterAFailureTheDialogStaysOpenAndMayGoAheadAgain)
{
    for (const bool preview : {false, true}) {
        fake.messages.clear();
        printing.requests.clear();
        printing.results = {Result::Failed};
        auto d = dialog(preview);
        EXPECT_TRUE(goAhead(*d, 1)) << preview;
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Error);
        EXPECT_EQ(fake.messages[0].text, preview ? kPreviewError : kPrintError);

        // The second try, with the document prepared anew, goes through.
        printing.results = {Result::Failed, Result::Done};
        prepared = 0;
        EXPECT_FALSE(goAhead(*d, 2)) << preview;
        EXPECT_EQ(prepared, 2);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(printing.requests.size(), 3u);
        EXPECT_EQ(printing.last().kind, preview ? FakePrinting::Kind::Preview : FakePrinting::Kind::Print);
    }
}

TEST_F(PrintDialogTest, AJobHandedOverWithNoAnswerIsToldAndTheDialogClosesAsAfterAPrint)
{
    // Printing again unchecked is what must not follow.
    printing.results = {Result::Unconfirmed};
    auto d = dialog(false);
    EXPECT_FALSE(goAhead(*d));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].kind, ui::BoxKind::Warning);
    EXPECT_EQ(fake.messages[0].text.toStdString(), kPrintUnconfirmed.toStdString());
}

} // namespace
