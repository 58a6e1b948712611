// Start-up benchmark: time from process start to the login window shown, and
// the resident memory then, side by side with a minimal Qt window started the
// same way in the same run: headless (offscreen), then on a real X server of
// the benchmark's own (Xvfb), which the program reaches as it does a desktop's.
// Prints figures; asserts nothing.

#include "app/Shell.h"
#include "app/TfrmPassword.h"
#include "support/PrivateX.h"
#include "ui/Application.h"
#include "ui/FontsAhead.h"
#include "ui/Screen.h"
#include "ui/SessionBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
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

// Child: show the window, wait until it is exposed, report the memory. The
// program starts as its start-up does: the screen watched until the login
// window is shown, the session bus asked meanwhile.
int child(int argc, char **argv, Mode mode)
{
    std::optional<ui::ScreenWatch> screen;
    std::optional<ui::SessionBusCheck> bus;
    std::optional<ui::FontsAhead> fonts;
    if (mode == Mode::Velmora) {
        screen.emplace(ui::screenWait());
        bus.emplace();
        fonts.emplace();
    }
    ui::Application application(argc, argv);
    if (screen)
        screen->answered();
    QWidget *shown = nullptr;
    QWidget minimal;
    std::unique_ptr<app::Shell> shell;
    if (mode == Mode::Velmora) {
        bus->settle(ui::accessibilityBusOfDisplay());
        fonts->finish();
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
    if (screen)
        screen->endWhenShown(*shown);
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

Sample measure(const QString &self, const QString &mode, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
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

// Starts each window `runs` times in turn and prints the medians. `pause`
// lets an X server that resets when its last client leaves finish before
// the next start, so every start meets the same idle server.
void compare(const QString &self, const QProcessEnvironment &env, const QString &platform, int runs,
             unsigned long pause)
{
    std::vector<double> velmoraMs, minimalMs, fieldMs;
    long velmoraKiB = 0, minimalKiB = 0, fieldKiB = 0;
    measure(self, QStringLiteral("--minimal"), env); // warm the caches once
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(pause);
        const Sample m = measure(self, QStringLiteral("--minimal"), env);
        QThread::msleep(pause);
        const Sample f = measure(self, QStringLiteral("--field"), env);
        QThread::msleep(pause);
        const Sample v = measure(self, QStringLiteral("--velmora"), env);
        minimalMs.push_back(m.ms);
        fieldMs.push_back(f.ms);
        velmoraMs.push_back(v.ms);
        minimalKiB = m.kib;
        fieldKiB = f.kib;
        velmoraKiB = v.kib;
    }
    const double vm = median(velmoraMs), mm = median(minimalMs), fm = median(fieldMs);
    std::printf("platform: %s, runs: %d (medians)\n", qPrintable(platform), runs);
    std::printf("minimal window            : %8.1f ms to shown, %7ld KiB resident\n", mm, minimalKiB);
    std::printf("minimal window, one field : %8.1f ms to shown, %7ld KiB resident\n", fm, fieldKiB);
    std::printf("Velmora login             : %8.1f ms to shown, %7ld KiB resident (12 windows created)\n", vm,
                velmoraKiB);
    std::printf("ratio to minimal window   : %8.2f (target: at most 1.50)\n", vm / mm);
    std::printf("ratio to window with field: %8.2f\n\n", vm / fm);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--velmora")
        return child(argc, argv, Mode::Velmora);
    if (argc > 1 && QByteArray(argv[1]) == "--minimal")
        return child(argc, argv, Mode::Minimal);
    if (argc > 1 && QByteArray(argv[1]) == "--field")
        return child(argc, argv, Mode::MinimalWithField);

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    compare(self, env, QStringLiteral("offscreen"), runs, 0);

    // A bare X server that resets when its last client leaves, as a kiosk's.
    const PrivateX x({});
    if (!x.running()) {
        std::printf("platform: xcb on Xvfb not measured: %s\n", qPrintable(x.why()));
        return 0;
    }
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    compare(self, env, QStringLiteral("xcb on Xvfb ") + x.display(), runs, 150);
    return 0;
}
