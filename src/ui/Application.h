#pragma once
// The application object: no exception may cross Qt's event loop, so one that
// escapes a handler is reported through the world and the loop goes on. It
// also makes Qt's own dialogs and menus speak Italian, as the program does,
// and keeps the windows painted while a file lock is waited for.
// A write past the process's file-size limit fails with an error, which the
// program reports as on a full disk, instead of ending the process.
//
// Memory short while the program runs: a thread that Qt or a library could
// not start (its stack does not fit in the address space left) is said as
// ui::kOutOfMemory, once, in a box after the waits; an action that was under
// way when it happened writes nothing (threadRefusedSince). Qt's painting
// hands its work to Qt's thread pool and waits for it: those threads are all
// made at the start and kept, so that painting never needs a new one. A
// window thread that still waits for ever on a thread that was never made
// ends the process with the memory text on the standard error, and so does a
// crash right after an allocation that failed; any other crash stays a crash.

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

// How many threads Qt or a library could not start so far: a mark for
// threadRefusalSince.
int threadsRefused();

enum class Refusal {
    None,  // every thread asked for since the mark was started
    ToSay, // one was not, and the caller says it (it throws std::bad_alloc)
    Said,  // one was not, and that was said already: the caller only stops
};
// Whether a thread could not be started since `mark`; ToSay counts it as said.
Refusal threadRefusalSince(int mark);

} // namespace ui
