/*
 * Runs a function in a forked child whose standard error is piped to the parent, then reports how
 * the child ended. The parent reads the pipe until every write end is closed, then reaps the
 * child.
 */
#include "support/ForkedChild.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Being noexcept, an exception leaving body calls std::terminate, as an uncaught one would.
void runUncaught(const std::function<void()> &body) noexcept { body(); }

} // namespace

std::string readToEnd(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

ChildEnd runInChild(const std::function<void()> &body)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    // Flushing the C streams before fork keeps buffered output from being written by both
    // processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], STDERR_FILENO);
        runUncaught(body);
        ::_exit(0);
    }
    ::close(pipe[1]);
    ChildEnd ended;
    ended.err = readToEnd(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        ended.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        ended.signal = WTERMSIG(status);
    return ended;
}
