// Printing the call-back list of 20,000 customers (358 pages) through a
// private print system: the time from the pages chosen in the print dialog to
// the job the scheduler confirmed, and the job's bytes, for 1 and 10 collated
// copies (more with arguments). Also the layout, done before the dialog, and
// the process's peak memory after each count. Prints figures, asserts nothing.
//
//   QT_QPA_PLATFORM=offscreen bench_print [repetitions [copies...]]

#include "Measure.h"
#include "report/ListReport.h"
#include "report/Pdf.h"
#include "report/PrintChoice.h"
#include "report/PrintSystem.h"
#include "support/CallBackList.h"
#include "support/PrivateCups.h"
#include "ui/Wait.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<int> copyCounts;
    for (int i = 2; i < argc; ++i)
        copyCounts.push_back(std::max(1, std::atoi(argv[i])));
    if (copyCounts.empty())
        copyCounts = {1, 10};

    PrivateCups cups;
    if (!cups.running()) {
        std::fprintf(stderr, "nessun sistema di stampa privato: %s\n", qPrintable(cups.why()));
        return 1;
    }
    const report::Document list =
        report::listReport(QStringLiteral("Riepilogo Clienti da ricontattare"), callBackLines(20000));
    std::vector<report::Page> pages;
    const Sample layout = measure(repetitions, [&] { pages = list.pages(); });
    std::printf("platform %s, %d repetitions, median times\n", qPrintable(QGuiApplication::platformName()),
                repetitions);
    std::printf("%-28s %5zu pages  %9.1f ms\n", "layout of the list", pages.size(), layout.ms);

    for (const int copies : copyCounts) {
        const std::vector<size_t> sequence = report::pageSequence(pages.size(), {.copies = copies});
        qsizetype bytes = 0;
        bool taken = true;
        const Sample job = measure(repetitions, [&] {
            const QByteArray pdf = report::pdfBytes(list, pages, sequence);
            bytes = pdf.size();
            // As the window sends it: on a worker, the window waiting.
            report::PrintQueue queue;
            queue.name = PrivateCups::kQueue;
            report::PrintJob printJob(queue, list.name().toUtf8(), pdf, {{"media", "A4"}, {"sides", "one-sided"}});
            ui::Worker<report::JobOutcome> worker([&] { return printJob.run(); });
            taken = worker.wait() == report::JobOutcome::Printed && taken;
        });
        std::printf("%3d %-24s %5zu pages  %9.1f ms  job %10lld B  peak %7.1f MiB%s\n", copies,
                    copies == 1 ? "copy to the print system" : "copies to the print system", sequence.size(), job.ms,
                    static_cast<long long>(bytes), peakMiB(), taken ? "" : "  (job refused)");
    }
    return 0;
}
