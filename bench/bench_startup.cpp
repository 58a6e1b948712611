// Start-up benchmark: time from process start to the login window shown, and
// the resident memory then, side by side with a minimal Qt window started the
// same way in the same run. Prints figures; asserts nothing.

#include "app/Globals.h"
#include "app/TfrmPassword.h"
#include "ui/Application.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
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

// Child: show the window, wait until it is exposed, report the memory.
int child(int argc, char **argv, bool velmora)
{
    ui::Application application(argc, argv);
    QWidget *shown = nullptr;
    QWidget minimal;
    if (velmora) {
        app::createWindows();
        shown = frmPassword;
    } else {
        minimal.resize(434, 419);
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
        return child(argc, argv, true);
    if (argc > 1 && QByteArray(argv[1]) == "--minimal")
        return child(argc, argv, false);

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    std::vector<double> velmoraMs, minimalMs;
    long velmoraKiB = 0, minimalKiB = 0;
    measure(self, QStringLiteral("--minimal")); // warm the caches once
    for (int i = 0; i < runs; ++i) {
        const Sample m = measure(self, QStringLiteral("--minimal"));
        const Sample v = measure(self, QStringLiteral("--velmora"));
        minimalMs.push_back(m.ms);
        velmoraMs.push_back(v.ms);
        minimalKiB = m.kib;
        velmoraKiB = v.kib;
    }
    const double vm = median(velmoraMs), mm = median(minimalMs);
    std::printf("platform: %s, runs: %d (medians)\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("minimal window : %8.1f ms to shown, %7ld KiB resident\n", mm, minimalKiB);
    std::printf("Velmora login  : %8.1f ms to shown, %7ld KiB resident (12 windows, 200 table icons)\n", vm,
                velmoraKiB);
    std::printf("ratio          : %8.2f (target: at most 1.50)\n", vm / mm);
    return 0;
}
