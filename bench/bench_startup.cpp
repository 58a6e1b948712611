// Start-up benchmark: time from process start to the login window shown, and
// the resident memory then, side by side with a minimal Qt window started the
// same way in the same run. Prints figures; asserts nothing.

#include "app/Shell.h"
#include "app/TfrmPassword.h"
#include "ui/Application.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

enum class Mode { Minimal, MinimalWithField, Velmora };

// Child: show the window, wait until it is exposed, report the memory.
int child(int argc, char **argv, Mode mode)
{
    ui::Application application(argc, argv);
    QWidget *shown = nullptr;
    QWidget minimal;
    std::unique_ptr<app::Shell> shell;
    if (mode == Mode::Velmora) {
        shell = std::make_unique<app::Shell>();
        shown = shell->frmPassword.get();
    } else {
        minimal.resize(434, 419);
        // One text field: the first text a process shows starts Qt's font system,
        // which any window with text pays once.
        if (mode == Mode::MinimalWithField)
            new QLineEdit(&minimal);
        shown = &minimal;
    }
    shown->show();
    while (!shown->windowHandle() || !shown->windowHandle()->isExposed())
        application.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
    application.processEvents();
    std::printf("shown %ld\n", residentKiB());
    std::fflush(stdout);
    return 0;
}

struct Sample {
    double ms;
    long kib;
};

Sample measure(const QString &self, const QString &mode)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(self, {mode});
    process.waitForStarted();
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(30000))
        out += process.readAllStandardOutput();
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(30000);
    return {ms, out.trimmed().split(' ').value(1).toLong()};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--velmora")
        return child(argc, argv, Mode::Velmora);
    if (argc > 1 && QByteArray(argv[1]) == "--minimal")
        return child(argc, argv, Mode::Minimal);
    if (argc > 1 && QByteArray(argv[1]) == "--field")
        return child(argc, argv, Mode::MinimalWithField);

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    std::vector<double> velmoraMs, minimalMs, fieldMs;
    long velmoraKiB = 0, minimalKiB = 0, fieldKiB = 0;
    measure(self, QStringLiteral("--minimal")); // warm the caches once
    for (int i = 0; i < runs; ++i) {
        const Sample m = measure(self, QStringLiteral("--minimal"));
        const Sample f = measure(self, QStringLiteral("--field"));
        const Sample v = measure(self, QStringLiteral("--velmora"));
        minimalMs.push_back(m.ms);
        fieldMs.push_back(f.ms);
        velmoraMs.push_back(v.ms);
        minimalKiB = m.kib;
        fieldKiB = f.kib;
        velmoraKiB = v.kib;
    }
    const double vm = median(velmoraMs), mm = median(minimalMs), fm = median(fieldMs);
    const QByteArray platform =
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb on " + qgetenv("DISPLAY") : qgetenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, runs: %d (medians)\n", platform.constData(), runs);
    std::printf("minimal window            : %8.1f ms to shown, %7ld KiB resident\n", mm, minimalKiB);
    std::printf("minimal window, one field : %8.1f ms to shown, %7ld KiB resident\n", fm, fieldKiB);
    std::printf("Velmora login             : %8.1f ms to shown, %7ld KiB resident (12 windows created)\n", vm,
                velmoraKiB);
    std::printf("ratio to minimal window   : %8.2f (target: at most 1.50)\n", vm / mm);
    std::printf("ratio to window with field: %8.2f\n", vm / fm);
    return 0;
}
