#include "ui/Screen.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <cstring>
#include <dlfcn.h>

namespace ui {

namespace {

// A display is asked through the very library Qt's platform connects with,
// loaded here only for the question: it reads the same variables, the
// authority file and TCP displays as Qt will. A machine without the library
// has no working platform for that display either.
class Library {
public:
    explicit Library(const char *name) : m_handle(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (m_handle)
            ::dlclose(m_handle);
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    template <typename F>
    F *function(const char *name) const
    {
        return m_handle ? reinterpret_cast<F *>(::dlsym(m_handle, name)) : nullptr;
    }

private:
    void *m_handle;
};

bool xAnswers(const QByteArray &display)
{
    const Library xcb("libxcb.so.1");
    auto *connect = xcb.function<void *(const char *, int *)>("xcb_connect");
    auto *hasError = xcb.function<int(void *)>("xcb_connection_has_error");
    auto *disconnect = xcb.function<void(void *)>("xcb_disconnect");
    if (!connect || !hasError || !disconnect)
        return false;
    void *connection = connect(display.constData(), nullptr);
    const bool answered = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return answered;
}

bool waylandAnswers()
{
    // A socket handed over by the compositor can be taken only once: by Qt.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const Library wayland("libwayland-client.so.0");
    auto *connect = wayland.function<void *(const char *)>("wl_display_connect");
    auto *disconnect = wayland.function<void(void *)>("wl_display_disconnect");
    if (!connect || !disconnect)
        return false;
    void *display = connect(nullptr);
    if (display)
        disconnect(display);
    return display != nullptr;
}

// Qt's Wayland platform comes in a package of its own (qt6-wayland).
bool waylandPlatformInstalled()
{
    QStringList folders = {QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString &folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString &folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

QString setting(const char *name) { return QLatin1String(name) + QLatin1Char('=') + qEnvironmentVariable(name); }

QString waylandMissing()
{
    return QStringLiteral("Velmora 2.0 non può aprire le finestre su Wayland (%1): manca il pacchetto qt6-wayland.")
        .arg(setting("WAYLAND_DISPLAY"));
}

} // namespace

QString screenSilent(const QStringList &displays)
{
    return QStringLiteral("Velmora 2.0 ha bisogno di una sessione desktop: lo schermo non risponde (%1).")
        .arg(displays.join(QStringLiteral(", ")));
}

QString screenProblem(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return {};
    }
    // The platforms Qt will try, in order ("wayland;xcb"); none named, Qt
    // chooses between the two itself.
    bool tryX = true, tryWayland = true;
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) {
        tryX = tryWayland = false;
        for (const QString &entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            if (name == QLatin1String("xcb"))
                tryX = true;
            else if (name.startsWith(QLatin1String("wayland")))
                tryWayland = true;
            else
                return {};
        }
    }
    const bool xNamed = tryX && !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool waylandNamed = tryWayland && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Unnamed, Wayland's socket is "wayland-0": a platform chosen by hand may count on it.
    const bool waylandAsked = waylandNamed || (tryWayland && !chosen.isEmpty());
    if (!xNamed && !waylandAsked)
        return QString::fromUtf8(kNoDesktop);

    // Qt tries its platforms in turn and takes the first that connects.
    const bool x = xNamed && xAnswers(qgetenv("DISPLAY"));
    const bool waylandUp = waylandAsked && waylandAnswers();
    if (x || (waylandUp && waylandPlatformInstalled()))
        return {};
    if (waylandUp)
        return waylandMissing();
    QStringList silent;
    if (xNamed)
        silent << setting("DISPLAY");
    if (waylandNamed)
        silent << setting("WAYLAND_DISPLAY");
    if (silent.isEmpty())
        return QString::fromUtf8(kNoDesktop);
    return screenSilent(silent);
}

} // namespace ui
