#include "ui/Application.h"

#include "ui/World.h"

#include <QLibraryInfo>
#include <exception>

namespace ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The file dialog, the context menus of the fields and the print dialogs
    // are Qt's own: without its Italian catalogue they would speak English.
    // A machine without the catalogue still runs the program, in Qt's English.
    if (m_qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&m_qtItalian);
        installTranslator(&m_gaps); // asked before the catalogue
    }
}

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
