// The customer register over a large archive: the search with two filters,
// the search that lists every card, the call-back list, the grid's fill and
// its export, each beside reading the whole file sequentially in the same
// run, at 1,000 and 10,000 cards. Prints times (median) and bytes read.
//
//   QT_QPA_PLATFORM=offscreen bench_customers [repetitions]

#include "Measure.h"
#include "core/CustomerCard.h"
#include "customers/TfrmExpFornitori.h"
#include "customers/TfrmRicontattaFor.h"
#include "customers/TfrmTrovaFornitori.h"
#include "records/Archive.h"
#include "records/RecordFile.h"
#include "ui/ListDialog.h"
#include "ui/World.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A world that answers Yes to the export's question and No to opening the file.
class BenchWorld : public ui::World {
public:
    explicit BenchWorld(const QString &folder) : m_folder(folder) {}
    ui::Answer message(ui::BoxKind kind, const QString &text, QWidget *) override
    {
        if (kind != ui::BoxKind::Question)
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return text.contains(QStringLiteral("aprire")) ? ui::Answer::No : ui::Answer::Yes;
    }
    int showModal(QDialog *dialog) override { return dialog->result(); }
    bool openUrl(const QUrl &, const std::function<void()> &) override { return true; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    QString programFolder() override { return m_folder; }
    void unexpectedError(const QString &what) override { std::fprintf(stderr, "error: %s\n", qPrintable(what)); }
    void endProgram() override {}

private:
    QString m_folder;
};

// Only the closing of a filled grid window, that is freeing its cells.
Sample measureClosing(int repetitions)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        auto window = std::make_unique<TfrmExpFornitori>();
        window->show();
        window->hide();
        QElapsedTimer t;
        t.start();
        window.reset();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    Sample s;
    s.ms = times[times.size() / 2];
    return s;
}

const char *const kSurnames[] = {"Rossi", "Bianchi", "Verdi", "Esposito", "Russo", "Ferrari", "Romano",  "Colombo",
                                 "Ricci", "Marino",  "Greco", "Bruno",    "Gallo", "Conti",   "De Luca", "Mancini"};
const char *const kCities[] = {"Milano", "Roma", "Napoli", "Torino", "Palermo", "Genova", "Bologna", "Firenze"};

// n cards with every field filled, a tenth of them ticked for a call back.
void buildArchive(const QString &path, int n)
{
    QFile::remove(path);
    const auto &layout = customers::kCustomerCard;
    QByteArray all;
    all.reserve(qsizetype(n) * layout.size());
    for (int i = 0; i < n; ++i) {
        customers::CustomerCard v;
        for (std::size_t k = 0; k < layout.count(); ++k) {
            const std::string_view name = layout.declaration(k).name;
            v.at(k) =
                QStringLiteral("%1 %2 valore di prova").arg(QLatin1String(name.data(), qsizetype(name.size()))).arg(i);
        }
        v["Ditta"] = QStringLiteral("%1 Cliente %2").arg(QString::fromLatin1(kSurnames[i % 16])).arg(i);
        v["ComuneRes"] = QString::fromLatin1(kCities[(i / 16) % 8]);
        v["ProvRes"] = QStringLiteral("MI");
        v["Ricontatta"] = i % 10 == 0 ? customers::kCallBack : customers::kNoCallBack;
        all += v.write();
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(all);
}

// The lists are measured without a register to load a card into.
class NoCard : public ui::CardReceiver {
public:
    void loadCard(qint64) override {}
};

void report(const char *what, int cards, const Sample &s, const Sample &base, const QString &extra = {})
{
    std::printf("%-34s %6d cards  %9.2f ms  %5.2fx read  layer %10lld B  rchar %10lld B  %s\n", what, cards, s.ms,
                s.ms / base.ms, static_cast<long long>(s.layerBytes), static_cast<long long>(s.rchar),
                qPrintable(extra));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    BenchWorld world(dir.path() + QLatin1Char('/'));
    ui::setWorld(&world);
    const QString path = customers::customerArchivePath();
    const int size = customers::kCustomerCard.size();
    NoCard nowhere;

    std::printf("platform %s, %d repetitions, median times\n", qPrintable(QGuiApplication::platformName()),
                repetitions);
    // What a grid window costs whatever the archive holds: the part of a fill
    // that does not grow with the cards.
    QFile::remove(path);
    const Sample emptyGrid = measure(repetitions, [&] {
        TfrmExpFornitori window;
        window.show();
        window.hide();
    });
    std::printf("\n%-34s %6d cards  %9.2f ms\n", "grid window over an empty archive", 0, emptyGrid.ms);
    for (int cards : {1000, 10000}) {
        buildArchive(path, cards);
        std::printf("\n%d cards, %lld bytes\n", cards, static_cast<long long>(QFile(path).size()));

        // The baseline: every record read in order, nothing else done with it.
        const Sample base = measure(
            repetitions, [&] { records::Archive(path, size).scan([](qint64, const QByteArray &) { return true; }); });
        report("sequential read of the archive", cards, base, base);
        const Sample decoded = measure(repetitions, [&] {
            records::Archive(path, size).scan([](qint64, const QByteArray &record) {
                customers::kCustomerCard.read(record);
                return true;
            });
        });
        report("  the same, every field decoded", cards, decoded, base);

        int lines = 0;
        const Sample search = measure(repetitions, [&] {
            TfrmTrovaFornitori dialog(nowhere, nullptr);
            dialog.findChild<QLineEdit *>(QStringLiteral("txtDitta"))->setText(QStringLiteral("ross"));
            dialog.findChild<QLineEdit *>(QStringLiteral("txtComuneRes"))->setText(QStringLiteral("mil"));
            dialog.btnCercaClick();
            lines = dialog.lstRecords->count();
        });
        report("search, two filters", cards, search, base, QStringLiteral("%1 lines").arg(lines));

        const Sample everyone = measure(repetitions, [&] {
            TfrmTrovaFornitori dialog(nowhere, nullptr);
            dialog.btnCercaClick();
            lines = dialog.lstRecords->count();
        });
        report("search, no filter (every card)", cards, everyone, base, QStringLiteral("%1 lines").arg(lines));
        // The same lines built and sorted without a window: what is left of
        // the search above is the time the list takes to show them.
        const Sample bare = measure(repetitions, [&] {
            QVector<ui::ListEntry> entries;
            records::Archive(path, size).scan([&](qint64 number, const QByteArray &record) {
                entries.push_back({customers::CustomerListLine(record), number});
                return true;
            });
            ui::sortEntries(entries);
            lines = int(entries.size());
        });
        report("  its scan, lines and sort alone", cards, bare, base, QStringLiteral("%1 lines").arg(lines));

        const Sample callBack = measure(repetitions, [&] {
            TfrmRicontattaFor dialog(nowhere, nullptr);
            dialog.show(); // fills itself
            lines = dialog.lstRecords->count();
            dialog.hide();
        });
        report("call-back list", cards, callBack, base, QStringLiteral("%1 lines").arg(lines));

        int rows = 0;
        const Sample grid = measure(repetitions, [&] {
            TfrmExpFornitori window;
            window.show(); // fills the grid
            rows = window.rowCount();
            window.hide();
        });
        report("grid fill", cards, grid, base, QStringLiteral("%1 rows").arg(rows));
        report("  of which closing the window", cards, measureClosing(repetitions), base);

        const Sample gridExport = measure(repetitions, [&] {
            TfrmExpFornitori window;
            window.show();
            window.cmdEsportaClick();
            window.hide();
        });
        const qint64 written = QFile(world.programFolder() + QStringLiteral("Clienti.xls")).size();
        report("grid fill and export", cards, gridExport, base, QStringLiteral("%1 bytes written").arg(written));
        TfrmExpFornitori filled;
        filled.show();
        const QVector<QStringList> gridRows = filled.exportRows();
        const Sample document =
            measure(repetitions, [&] { spreadsheetDocument(filled.shape().exportLayout, gridRows); });
        report("  of which the export's document", cards, document, base);
    }
    ui::setWorld(nullptr);
    return 0;
}
