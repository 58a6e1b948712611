#pragma once
// The environment of a program or command started with no screen but the ones
// a test gives it, so that the machine's own display never takes part.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The variables that name a screen, or how to reach one.
inline const char *const kScreenVariables[] = {"DISPLAY",         "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                               "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};

// The system's environment without them, with `runtime` as XDG_RUNTIME_DIR and
// `settings` ("NAME=value" each) added.
inline QProcessEnvironment screenEnvironment(const QString &runtime, const QStringList &settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kScreenVariables)
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    for (const QString &setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return env;
}

// The program as built, in the build folder the tests are given.
inline QString programBuilt() { return qEnvironmentVariable("VELMORA_BIN_DIR") + QStringLiteral("/Velmora/Velmora"); }
