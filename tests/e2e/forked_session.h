// A part of a test run in a forked copy of the test process, so that it can
// give up privileges, enter namespaces or take limits of its own without
// touching the rest of the run. Its stdout and stderr (gtest's failure
// messages among them) come back through a pipe, never through a file.
#pragma once
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

#include "e2e/child_process.h"

namespace forked_session {

struct Result {
    bool finished = false;  // ended within the time limit
    int status = -1;        // exit status when it exited normally, else -1
    int signal = 0;         // the signal that ended it, if one did
    std::string out;        // everything it printed
};

// Runs `body` in a forked child whose exit status is body's return value.
inline Result run(const std::function<int()>& body, int timeout_ms) {
    Result result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    // Nothing buffered may be printed twice.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::setpgid(0, 0);  // so that child_process::stop ends all of it
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[1]);
        const int status = body();
        std::cout.flush();
        std::fflush(nullptr);
        // No destructors or exit handlers: the parent owns the fixture.
        ::_exit(status);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char buffer[4096];
    bool ended = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0) continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;
            break;
        }
        result.out.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (ended && child_process::wait_for(pid, 10000, status)) {
        result.finished = true;
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    } else {
        child_process::stop(pid);
    }
    return result;
}

}  // namespace forked_session
