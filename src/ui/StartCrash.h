#pragma once
// How the start ends when it cannot go on: what the process writes on the
// standard error is held until the login window is shown, so that a start
// that fails says its one Italian line alone; memory that could not be had
// is said as such; any other crash goes on as the crash it is, after what
// the start said. Memory short is known only from the failure itself (a
// failed allocation, or Qt's or a library's words that an allocation, a
// mapping or a thread could not be had), recorded as it is seen: a crash
// under a tight limit is not by that a lack of memory.

#include <string_view>

namespace ui {

// Said when memory runs short before the login window is shown.
inline constexpr char kNoMemoryToStart[] = "Velmora 2.0 non può avviarsi: la memoria del computer non è sufficiente.";

// Says `line` alone on the standard error, as the terminal has it, and ends
// the process with code 1 at once, whatever else is under way. Safe in a
// signal handler.
[[noreturn]] void sayAndEndNow(const char *line);

// Holds the standard error from now on; gives what was held on to the
// terminal, in its order, and lets it through again.
void holdOutput();
void releaseOutput();

// Whether the standard error is held: the start has not let go yet. Safe in
// a signal handler.
bool outputHeld();

// Watches crashes, uncaught exceptions and failed allocations until unwatched.
void watchCrashes();
void unwatchCrashes();

// Records that memory could not be had when `said` (a message of Qt's or a
// library's) says so.
void noteMemorySaid(std::string_view said);

// Whether memory could not be had: recorded, or said meanwhile on the held
// standard error. Safe in a signal handler.
bool memoryFailed();

// Whether the address space came, at its largest so far, within one
// thread's stack of its limit: an allocation there could not be had, even
// one a library took without a word (the X library then closes its
// connection, and Qt waits for ever on that connection's reader, or gives
// its platform up). Asked of a start that stopped or gave up.
bool addressSpaceRanOut();

// Whether Qt's platform plugin `name` ("xcb") cannot be loaded because memory
// cannot be had for it: Qt does not say why it could not.
bool platformUnloadableForMemory(const char *name);

} // namespace ui
