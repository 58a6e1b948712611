#pragma once
// The application object: no exception may cross Qt's event loop, so one that
// escapes a handler is reported through the world and the loop goes on. It
// also makes Qt's own dialogs and menus speak Italian, as the program does,
// and keeps the windows painted while a file lock is waited for.
// A write past the process's file-size limit fails with an error, which the
// program reports as on a full disk, instead of ending the process.

#include "ui/CatalogueGaps.h"

#include <QApplication>
#include <QTranslator>

namespace ui {

// Said on the standard error, and by the run command, when no desktop session
// is there to show the windows in.
inline constexpr char kNoDesktop[] = "Velmora 2.0 ha bisogno di una sessione desktop: nessuno schermo disponibile "
                                     "(DISPLAY e WAYLAND_DISPLAY non sono impostate).";

class Application : public QApplication {
public:
    // Whether a screen can be asked for: a desktop session (DISPLAY or
    // WAYLAND_DISPLAY) or a Qt platform chosen (QT_QPA_PLATFORM, -platform).
    // Without one, Qt would abort the process while making the application.
    static bool desktopAvailable(int argc, char **argv);

    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QTranslator m_qtItalian;
    CatalogueGaps m_gaps;
};

} // namespace ui
