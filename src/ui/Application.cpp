#include "ui/Application.h"

#include "ui/World.h"

#include <exception>

namespace ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        world().unexpectedError(QString::fromUtf8(e.what()));
    } catch (...) {
        world().unexpectedError(QStringLiteral("Errore sconosciuto."));
    }
    return false;
}

} // namespace ui
