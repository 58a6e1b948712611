// The print dialog's choices as the program applies them.

#include "report/PrintChoice.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Qt's dialog leaves the choices it expects the print system to apply (pages
// per sheet, page set, banner pages, job hold and priority, the printer's own
// settings of its Properties) on the printer's engine as name, value, name,
// value... under this key (PPK_CupsOptions of Qt's qcups_p.h).
constexpr auto kPrintSystemOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QByteArray sides(const QPrinter &printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        break;
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                           : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    }
    return "one-sided";
}

// The options Qt's dialog left on the printer for the print system, in order.
std::vector<JobOption> leftForPrintSystem(const QPrinter &printer)
{
    std::vector<JobOption> options;
    const QStringList left = printer.printEngine()->property(kPrintSystemOptions).toStringList();
    for (qsizetype i = 0; i + 1 < left.size(); i += 2)
        options.push_back({left[i].toUtf8(), left[i + 1].toUtf8()});
    return options;
}

// The print system reads option names in any letter case.
bool named(const JobOption &option, const char *name)
{
    return QByteArrayView(option.name).compare(name, Qt::CaseInsensitive) == 0;
}

QByteArray valueOf(const std::vector<JobOption> &options, const char *name)
{
    const auto last =
        std::find_if(options.rbegin(), options.rend(), [&](const JobOption &o) { return named(o, name); });
    return last == options.rend() ? QByteArray() : last->value;
}

// The choices the program applies to the document it sends.
bool appliedByTheProgram(const JobOption &option)
{
    for (const char *applied : {"page-ranges", "page-set", "outputorder", "copies", "collate"})
        if (named(option, applied))
            return true;
    return false;
}

PageSet pageSet(const QPrinter &printer, const QByteArray &value)
{
    const bool odd = value == "odd";
    if (!odd && value != "even")
        return PageSet::All;
    // Qt's dialog counts odd and even from the first page of the range, as a
    // print system would on a document holding only the range; the program
    // counts on the whole document's page numbers.
    const bool fromEvenPage = printer.printRange() == QPrinter::PageRange && printer.fromPage() % 2 == 0;
    return odd != fromEvenPage ? PageSet::Odd : PageSet::Even;
}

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
    const size_t sheets = (pages.size() + perSheet - 1) / perSheet;
    pages.resize(sheets * perSheet, kBlankPage);
    std::vector<size_t> order(sheets);
    std::iota(order.begin(), order.end(), size_t(0));
    if (choice.reverse)
        std::reverse(order.begin(), order.end());

    const auto copies = size_t(std::max(1, choice.copies));
    std::vector<size_t> sequence;
    sequence.reserve(pages.size() * copies);
    const auto addSheet = [&](size_t sheet) {
        const auto first = pages.begin() + std::ptrdiff_t(sheet * perSheet);
        sequence.insert(sequence.end(), first, first + std::ptrdiff_t(perSheet));
    };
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
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d{1,6})\\s*(?:-\\s*(\\d{1,6})\\s*)?$"));
    QPageRanges pages;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part);
        if (!match.hasMatch())
            return {};
        const int first = match.captured(1).toInt();
        const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
        if (first < 1 || last < 1)
            return {};
        // The pages print in the document's order anyway: "7-5" are pages 5 to 7.
        pages.addRange(std::min(first, last), std::max(first, last));
    }
    return pages;
}

PageChoice pageChoice(const QPrinter &printer, const QPageRanges &listed)
{
    PageChoice choice;
    if (!listed.isEmpty())
        choice.ranges = listed;
    else if (printer.printRange() == QPrinter::PageRange)
        choice.ranges = printer.pageRanges();
    choice.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    // A file has no sheets, and the dialog offers no page set for one.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return choice;
    const std::vector<JobOption> left = leftForPrintSystem(printer);
    choice.set = pageSet(printer, valueOf(left, "page-set"));
    const int perSide = std::max(1, valueOf(left, "number-up").toInt());
    choice.pagesPerSheet = sides(printer) == "one-sided" ? perSide : 2 * perSide;
    return choice;
}

std::vector<JobOption> jobOptions(const QPrinter &printer)
{
    std::vector<JobOption> options;
    options.push_back({"media", printer.pageLayout().pageSize().key().toUtf8()});
    // The pages' own size tells their orientation; the print system turns them to the paper.
    options.push_back({"sides", sides(printer)});
    for (JobOption &option : leftForPrintSystem(printer))
        if (!appliedByTheProgram(option))
            options.push_back(std::move(option));
    return options;
}

} // namespace report
