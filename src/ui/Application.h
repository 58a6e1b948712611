#pragma once
// The application object: no exception may cross Qt's event loop, so one that
// escapes a handler is reported through the world and the loop goes on. It
// also makes Qt's own dialogs and menus speak Italian, as the program does,
// and keeps the windows painted while a file lock is waited for.
// A write past the process's file-size limit fails with an error, which the
// program reports as on a full disk, instead of ending the process.

#include "ui/Wait.h"

#include <QApplication>
#include <QTranslator>
#include <optional>

namespace ui {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QTranslator m_qtItalian;
    std::optional<Wait> m_lockWait; // while a lock held by another workstation is waited for
};

} // namespace ui
