// A private X server without a screen, for running the program in a real
// window: on a display number of its own choosing, ended with the object.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/child_process.h"

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { child_process::stop(pid_); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server at the given screen size; false with a reason in
    // error() when no display could be had. The server picks a free display
    // number itself and writes it to us, so servers started side by side
    // never share one.
    bool start(const std::string& server, int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error_ = "no pipe for the display number";
            return false;
        }
        child_process::Options options;
        options.out_fd = fds[1];
        // No reset when the last client leaves: a program probing the
        // display and connecting again, or one test child after another,
        // must never meet a server starting over.
        pid_ = child_process::start({server, "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24"},
                                    options);
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            error_ = "cannot start " + server;
            return false;
        }
        // It writes the number once it is ready for clients.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fds[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            child_process::stop(pid_);
            pid_ = -1;
            error_ = server + " gave no display number within 20 s";
            return false;
        }
        name_ = ":" + number;
        return true;
    }

    const std::string& name() const { return name_; }  // ":91"
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};
