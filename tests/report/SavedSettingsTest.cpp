// The rules by which saved printer settings (lpoptions) and a queue's answer
// become what the print dialog starts from: functions of text and of an IPP
// answer, with no print server.

#include "report/SavedSettings.h"
#include "report/PrintChoice.h"
#include "report/PrintQuestions.h"

#include "support/IppMessage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace report;

namespace {

struct SavedChoice {
    const char *lpoptions; // the user's file
    std::optional<Sides> sides;
    std::optional<bool> grey;
};

TEST(SavedSettingsTest, TheSavedSidesAndColourModeAreReadAsTheUserSavedThem)
{
    const std::vector<SavedChoice> cases{
        {"Dest Prova sides=two-sided-long-edge", Sides::LongEdge, std::nullopt},
        {"Dest Prova sides=two-sided-short-edge", Sides::ShortEdge, std::nullopt},
        {"Dest Prova sides=one-sided print-color-mode=color", Sides::One, false},
        {"Dest Prova print-color-mode=monochrome", std::nullopt, true},
        {"Dest Prova print-color-mode=process-monochrome", std::nullopt, true},
        {"Dest Prova print-color-mode=auto", std::nullopt, std::nullopt},
        // The last line about the queue wins, and another queue's lines are its own.
        {"Dest Prova sides=one-sided\nDest Prova sides=two-sided-long-edge\nDest Altra sides=one-sided",
         Sides::LongEdge, std::nullopt},
    };
    for (const SavedChoice &c : cases) {
        SCOPED_TRACE(c.lpoptions);
        const std::vector<PrintQueue> queues = detail::savedQueues({"Prova", "Altra"}, {}, c.lpoptions, {});
        ASSERT_EQ(queues.size(), 2u);
        EXPECT_EQ(savedSides(queues[0].options), c.sides);
        EXPECT_EQ(savedGrey(queues[0].options), c.grey);
    }
}

TEST(SavedSettingsTest, TheUsersFileWinsOverTheSystemsAndAnInstanceStartsFromItsQueue)
{
    const std::vector<PrintQueue> queues =
        detail::savedQueues({"Prova", "Altra"}, "Default Prova\nDest Altra sides=one-sided number-up=2",
                            "Default Altra/bozze\nDest Altra/bozze print-color-mode=monochrome\nDest Nessuna x=y", {});
    ASSERT_EQ(queues.size(), 3u);
    EXPECT_EQ(queues[0].label(), QStringLiteral("Altra/bozze"));
    EXPECT_TRUE(queues[0].isDefault);
    EXPECT_EQ(savedSides(queues[0].options), Sides::One); // the queue's own, then the instance's
    EXPECT_EQ(savedGrey(queues[0].options), true);
    EXPECT_EQ(pagesPerSheet(Sides::One, queues[0].options), 2);
    // LPDEST names the default first; PRINTER "lp" names none.
    const std::vector<PrintQueue> named = detail::savedQueues(
        {"Prova", "Altra"}, {}, "Default Altra", {.lpdest = "Prova", .printer = "lp", .serverDefault = {}});
    EXPECT_EQ(named[0].name, "Prova");
    EXPECT_EQ(
        detail::savedQueues({"Prova", "Altra"}, {}, {}, {.lpdest = {}, .printer = "lp", .serverDefault = "Altra"})[0]
            .name,
        "Altra");
    // Not even a queue named "lp".
    EXPECT_EQ(
        detail::savedQueues({"lp", "Altra"}, {}, {}, {.lpdest = {}, .printer = "lp", .serverDefault = "Altra"})[0].name,
        "Altra");
}

// An instance is listed after its queue and the queue's other instances,
// before the next queue, as lpstat lists them.
TEST(SavedSettingsTest, AnInstanceFollowsItsQueueAndItsOtherInstances)
{
    QStringList labels;
    for (const PrintQueue &queue : detail::savedQueues({"Altra", "Prova", "Terza"}, "Dest Prova/bozze",
                                                       "Dest Prova/alta\nDest Altra/b\nDest PROVA/bozze x=y", {}))
        labels << queue.label();
    EXPECT_EQ(labels, QStringList({"Altra", "Altra/b", "Prova", "Prova/bozze", "Prova/alta", "Terza"}));
}

// The saved settings are read whole, however many instances they hold, to
// the last byte; without CUPS_SERVERROOT the system's are in /etc/cups.
TEST(SavedSettingsTest, TheFileIsReadWholeAndTheSystemsIsInEtcCups)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lpoptions"));
    QByteArray text;
    for (int i = 0; text.size() < 3 * 4096; ++i)
        text += "Dest Prova/istanza" + QByteArray::number(i) + " number-up=2\n";
    // Four whole reads, and a last one of a single byte.
    const QByteArray last = "\nDefault Altra";
    text += QByteArray(4 * 4096 + 1 - text.size() - last.size(), '#') + last;
    ASSERT_EQ(text.size(), 4 * 4096 + 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    EXPECT_EQ(detail::savedSettingsFile(path.toLocal8Bit()), text);

    const QByteArray root = qgetenv("CUPS_SERVERROOT");
    qunsetenv("CUPS_SERVERROOT");
    EXPECT_EQ(detail::savedSettingsRoot(), "/etc/cups");
    if (!root.isEmpty())
        qputenv("CUPS_SERVERROOT", root);
}

// A queue's answer as the print system gives it.
Ipp answerWith(const std::vector<const char *> &sides)
{
    Ipp answer(ippNew());
    ippAddStrings(answer.get(), IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "sides-supported", int(sides.size()), nullptr,
                  sides.data());
    return answer;
}

TEST(SavedSettingsTest, TwoSidedIsOfferedWhereverItStandsAmongTheSidesSupported)
{
    const std::vector<std::pair<std::vector<const char *>, bool>> cases{
        {{"one-sided"}, false},
        {{"two-sided-long-edge", "one-sided"}, true},
        {{"one-sided", "two-sided-long-edge", "two-sided-short-edge"}, true},
        {{"one-sided", "one-sided", "two-sided-short-edge"}, true},
    };
    for (const auto &[sides, twoSided] : cases) {
        const Ipp answer = answerWith(sides);
        EXPECT_EQ(detail::detailsOf(answer.get()).twoSided, twoSided) << sides.size() << " values";
    }
}

} // namespace
