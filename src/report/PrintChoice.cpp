// The print dialog's choices as the program applies them.

#include "report/PrintChoice.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace report {

namespace {

// The print system reads option names in any letter case.
bool named(const JobOption &option, const char *name)
{
    // Option names match in any letter case, so a saved "Copies" is found by "copies".
    return QByteArrayView(option.name).compare(name, Qt::CaseInsensitive) == 0;
}

// The options are searched from the end, so when a name was saved more than once the last value
// wins; an absent name gives an empty value.
QByteArray valueOf(const std::vector<JobOption> &options, const char *name)
{
    const auto last =
        std::find_if(options.rbegin(), options.rend(), [&](const JobOption &o) { return named(o, name); });
    return last == options.rend() ? QByteArray() : last->value;
}

// The choices the program applies to the document it sends.
bool appliedByTheProgram(const JobOption &option)
{
    // These are left out of what jobOptions passes on, since pageSequence already builds them into
    // the pages sent.
    for (const char *applied : {"page-ranges", "page-set", "outputorder", "copies", "collate"})
        if (named(option, applied))
            return true;
    return false;
}

// `number` counts from 1. An empty range list admits every page, and odd or even is judged by the
// page's number in the document: ranges 2-5 with Odd keep pages 3 and 5.
bool chosen(size_t number, const PageChoice &choice)
{
    if (!choice.ranges.isEmpty() && !choice.ranges.contains(int(number)))
        return false;
    switch (choice.set) {
    case PageSet::All:
        break;
    case PageSet::Odd:
        return number % 2 == 1;
    case PageSet::Even:
        return number % 2 == 0;
    }
    return true;
}

} // namespace

std::vector<size_t> pageSequence(size_t pageCount, const PageChoice &choice)
{
    std::vector<size_t> pages;
    for (size_t i = 0; i < pageCount; ++i)
        if (chosen(i + 1, choice))
            pages.push_back(i);
    // The chosen pages by sheets, the last one finished with blank pages.
    const auto perSheet = size_t(std::max(1, choice.pagesPerSheet));
    // Rounding up: 5 chosen pages at 2 per sheet make 3 sheets, and the pages are padded to 6 with
    // one kBlankPage.
    const size_t sheets = (pages.size() + perSheet - 1) / perSheet;
    pages.resize(sheets * perSheet, kBlankPage);
    // Sheet indices, reversed when the output order is reversed.
    std::vector<size_t> order(sheets);
    std::iota(order.begin(), order.end(), size_t(0));
    if (choice.reverse)
        std::reverse(order.begin(), order.end());

    // Copies below 1 count as one.
    const auto copies = size_t(std::max(1, choice.copies));
    std::vector<size_t> sequence;
    sequence.reserve(pages.size() * copies);
    const auto addSheet = [&](size_t sheet) {
        const auto first = pages.begin() + std::ptrdiff_t(sheet * perSheet);
        sequence.insert(sequence.end(), first, first + std::ptrdiff_t(perSheet));
    };
    // Collated copies repeat the whole run of sheets (A B A B); uncollated ones repeat each sheet
    // in place (A A B B).
    if (choice.collate) {
        for (size_t copy = 0; copy < copies; ++copy)
            std::for_each(order.begin(), order.end(), addSheet);
    } else {
        for (const size_t sheet : order)
            for (size_t copy = 0; copy < copies; ++copy)
                addSheet(sheet);
    }
    // Blank pages at the very end finish a sheet that nothing follows.
    while (!sequence.empty() && sequence.back() == kBlankPage)
        sequence.pop_back();
    return sequence;
}

QPageRanges pageList(const QString &text)
{
    // At most six digits each, so toInt cannot overflow. Any part that does not match, including
    // the empty text, empties the whole result.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:-\\s*(\\d{1,6})\\s*)?$"));
    QPageRanges pages;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part);
        if (!match.hasMatch())
            return {};
        const int first = match.captured(1).toInt();
        const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
        // Page 0 is refused.
        if (first < 1 || last < 1)
            return {};
        // The pages print in the document's order anyway: "7-5" are pages 5 to 7.
        pages.addRange(std::min(first, last), std::max(first, last));
    }
    return pages;
}

int pagesPerSheet(Sides sides, const std::vector<JobOption> &saved)
{
    // A missing or non-numeric "number-up" reads as 0 and counts as 1. Two-sided printing doubles
    // it: number-up 4 gives 8 pages per sheet.
    const int perSide = std::max(1, valueOf(saved, "number-up").toInt());
    return sides == Sides::One ? perSide : 2 * perSide;
}

std::optional<Sides> savedSides(const std::vector<JobOption> &saved)
{
    // Lower-cased first; any other value leaves the choice unset.
    const QByteArray sides = valueOf(saved, "sides").toLower();
    if (sides == "one-sided")
        return Sides::One;
    if (sides == "two-sided-long-edge")
        return Sides::LongEdge;
    if (sides == "two-sided-short-edge")
        return Sides::ShortEdge;
    return std::nullopt;
}

std::optional<bool> savedGrey(const std::vector<JobOption> &saved)
{
    const QByteArray mode = valueOf(saved, "print-color-mode").toLower();
    if (mode == "color")
        return false;
    if (mode == "monochrome" || mode == "process-monochrome")
        return true;
    return std::nullopt; // auto, or nothing saved: the queue decides
}

std::optional<int> savedCopies(const std::vector<JobOption> &saved, int most)
{
    // The value is trimmed before reading. A non-number or anything below 1 is unset; anything
    // more is capped, so "250" with `most` 99 gives 99.
    bool number = false;
    const int copies = valueOf(saved, "copies").trimmed().toInt(&number);
    if (!number || copies < 1)
        return std::nullopt;
    return std::min(copies, most);
}

std::vector<JobOption> jobOptions(const QByteArray &media, std::optional<Sides> sides,
                                  const std::vector<JobOption> &saved, ColourMode colour)
{
    // Media always comes first. Sides and colour follow only when set. The saved options then drop
    // their own media, sides and colour, so each of these appears at most once, along with the
    // choices the program applies.
    std::vector<JobOption> options;
    options.push_back({"media", media});
    // The pages' own size tells their orientation; the print system turns them to the paper.
    if (sides)
        options.push_back({"sides", sides == Sides::One        ? QByteArray("one-sided")
                                    : sides == Sides::LongEdge ? QByteArray("two-sided-long-edge")
                                                               : QByteArray("two-sided-short-edge")});
    if (colour != ColourMode::Unsaid)
        options.push_back({"print-color-mode", colour == ColourMode::Grey ? "monochrome" : "color"});
    for (const JobOption &option : saved)
        if (!appliedByTheProgram(option) && !named(option, "media") && !named(option, "sides")
            && !named(option, "print-color-mode"))
            options.push_back(option);
    return options;
}

QString pagesBeyondEnd(int pageCount)
{
    // A one-page document gets its own wording; otherwise %1 is the page count.
    return pageCount == 1 ? QStringLiteral("Attenzione: il documento ha una sola pagina.\r\n\r\n"
                                           "Indicare la pagina 1 oppure scegliere di stampare tutte le pagine.")
                          : QStringLiteral("Attenzione: il documento ha %1 pagine.\r\n\r\n"
                                           "Indicare soltanto pagine comprese tra 1 e %1.")
                                .arg(pageCount);
}

} // namespace report
