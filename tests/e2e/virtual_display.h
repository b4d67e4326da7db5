// A private X server without a screen, for running the program in a real
// window: the first free display from :91 up, ended with the object.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/child_process.h"

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { child_process::stop(pid_); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server at the given screen size; false with a reason in
    // error() when no display could be had.
    bool start(const std::string& server, int width, int height) {
        for (int number = 91; number < 140; number++) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            struct stat st;
            if (::stat(lock.c_str(), &st) == 0 || ::stat(socket.c_str(), &st) == 0) continue;
            const std::string name = ":" + std::to_string(number);
            pid_ = child_process::start({server, name, "-nolisten", "tcp", "-screen", "0",
                                         std::to_string(width) + "x" + std::to_string(height) + "x24"});
            if (pid_ < 0) {
                error_ = "cannot start " + server;
                return false;
            }
            // Ready once its socket is there; gone means another server took
            // the number first.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int status = 0;
            while (std::chrono::steady_clock::now() < deadline) {
                if (::stat(socket.c_str(), &st) == 0) {
                    name_ = name;
                    return true;
                }
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            child_process::stop(pid_);
            pid_ = -1;
        }
        error_ = "no display from :91 to :139 could be started with " + server;
        return false;
    }

    const std::string& name() const { return name_; }  // ":91"
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};
