#include "ui/Application.h"

#include "records/RecordFile.h"
#include "ui/MessageBox.h"
#include "ui/World.h"

#include <QLibraryInfo>
#include <csignal>
#include <exception>
#include <new>

namespace ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // A write that crosses the file-size limit (ulimit -f) would otherwise be
    // killed by SIGXFSZ halfway, leaving a part of a record and temporary files
    // behind; ignored, the write fails with EFBIG and is cut back and reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // The file dialog, the context menus of the fields and the print preview
    // are Qt's own: without its Italian catalogue they would speak English.
    // A machine without the catalogue still runs the program, in Qt's English.
    if (m_qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtItalian);
    // While a lock held by another workstation is waited for (a few seconds at
    // most), the windows keep painting under the wait cursor; what the user
    // types or clicks meanwhile waits its turn.
    records::setLockWaitHook([this](records::LockWait phase) {
        switch (phase) {
        case records::LockWait::Started:
            m_lockWait.emplace();
            break;
        case records::LockWait::Waiting:
            if (m_lockWait)
                m_lockWait->pump(std::chrono::milliseconds::zero()); // the retries set the pace
            break;
        case records::LockWait::Ended:
            m_lockWait.reset();
            break;
        }
    });
}

Application::~Application() { records::setLockWaitHook({}); }

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const records::LockBusy &) {
        // Never a fault of the program: said as every archive action says it.
        error(kArchiveBusy);
    } catch (const records::Refused &e) {
        // A planted link, or a name that is no file: its own words name it.
        error(e.message());
    } catch (const std::bad_alloc &) {
        world().unexpectedError(kOutOfMemory);
    } catch (const std::exception &e) {
        // What the exception says is for a developer, not the user.
        qWarning("Velmora 2.0: errore imprevisto: %s", e.what());
        world().unexpectedError(kUnexpected);
    } catch (...) {
        world().unexpectedError(kUnexpected);
    }
    return false;
}

} // namespace ui
