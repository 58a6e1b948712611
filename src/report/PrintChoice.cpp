// The print dialog's choices as the program applies them.

#include "report/PrintChoice.h"

#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

namespace report {

namespace {

// Qt's dialog leaves the choices only the print system applies (pages per
// sheet, page set, banner pages, job hold and priority, the printer's own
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

} // namespace

std::vector<size_t> pageSequence(size_t pageCount, const PageChoice &choice)
{
    std::vector<size_t> pages;
    for (size_t i = 0; i < pageCount; ++i)
        if (choice.ranges.isEmpty() || choice.ranges.contains(int(i + 1)))
            pages.push_back(i);
    if (choice.reverse)
        std::reverse(pages.begin(), pages.end());
    const auto copies = size_t(std::max(1, choice.copies));
    std::vector<size_t> sequence;
    sequence.reserve(pages.size() * copies);
    if (choice.collate) {
        for (size_t copy = 0; copy < copies; ++copy)
            sequence.insert(sequence.end(), pages.begin(), pages.end());
    } else {
        for (const size_t page : pages)
            sequence.insert(sequence.end(), copies, page);
    }
    return sequence;
}

PageChoice pageChoice(const QPrinter &printer)
{
    PageChoice choice;
    if (printer.printRange() == QPrinter::PageRange)
        choice.ranges = printer.pageRanges();
    choice.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        choice.copies = printer.copyCount();
        choice.collate = printer.collateCopies();
    }
    return choice;
}

std::vector<JobOption> jobOptions(const QPrinter &printer)
{
    std::vector<JobOption> options;
    options.push_back({"media", printer.pageLayout().pageSize().key().toUtf8()});
    if (printer.copyCount() > 1) {
        options.push_back({"copies", QByteArray::number(printer.copyCount())});
        options.push_back({"Collate", printer.collateCopies() ? "True" : "False"});
    }
    // The pages' own size tells their orientation; the print system turns them to the paper.
    options.push_back({"sides", sides(printer)});
    const QStringList left = printer.printEngine()->property(kPrintSystemOptions).toStringList();
    for (qsizetype i = 0; i + 1 < left.size(); i += 2)
        options.push_back({left[i].toUtf8(), left[i + 1].toUtf8()});
    return options;
}

} // namespace report
