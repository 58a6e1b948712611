#pragma once
// A test's body run in a forked child of the test process, whose standard
// error the test reads to the end: for what ends a process (a crash, an
// uncaught exception, _exit) and what it says as it ends.

#include <functional>
#include <string>

struct ChildEnd {
    int code = -1;   // the exit code, or -1 when a signal ended it
    int signal = 0;  // the signal that ended it, or 0
    std::string err; // what reached its standard error
};

// Runs `body` in the child; a body that returns exits with code 0, and an
// exception that leaves it is uncaught, as in the program.
ChildEnd runInChild(const std::function<void()> &body);

// Reads `fd` to its end, and closes it.
std::string readToEnd(int fd);
