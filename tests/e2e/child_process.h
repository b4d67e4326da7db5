// Other programs run from a test: started in the background and always ended,
// or run to completion with their output collected, each under a time limit so
// that a stuck tool fails the test instead of hanging it.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace child_process {

// The full path of a program found on PATH, or empty.
inline std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// The environment that keeps a run's unsaved patterns and its settings under
// `folder` in every place the program may keep them, never in the tester's own.
inline std::vector<std::string> state_in(const std::string& folder) {
    return {"XDG_STATE_HOME=" + folder, "HOME=" + folder + "/home", "TMPDIR=" + folder + "/tmp",
            "XDG_CONFIG_HOME=" + folder + "/config"};
}
// `env` with those added.
inline std::vector<std::string> with_state_in(const std::string& folder, std::vector<std::string> env) {
    for (const std::string& pair : state_in(folder)) env.push_back(pair);
    return env;
}

struct Options {
    std::vector<std::string> env;  // NAME=value pairs added to (or replacing) ours
    std::string folder;            // working folder; empty keeps ours
    int out_fd = -1;               // where stdout goes; -1 for /dev/null
    int err_fd = -1;               // where stderr goes; -1 for /dev/null
};

// Starts args[0] (a path) in the background; returns its pid, or -1.
inline pid_t start(const std::vector<std::string>& args, const Options& options = {}) {
    if (args.empty()) return -1;
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // In the child: only async-signal-safe calls would be strictly proper, but
    // the test process has no other threads at this point.
    ::setpgid(0, 0);
    const int null_fd = ::open("/dev/null", O_RDWR);
    ::dup2(null_fd, 0);
    ::dup2(options.out_fd >= 0 ? options.out_fd : null_fd, 1);
    ::dup2(options.err_fd >= 0 ? options.err_fd : null_fd, 2);
    for (const std::string& pair : options.env) ::putenv(const_cast<char*>(pair.c_str()));
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits up to `timeout_ms` for the child to end; true with its wait status
// when it did.
inline bool wait_for(pid_t pid, int timeout_ms, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Ends the child (and anything it started): politely, then for certain.
inline void stop(pid_t pid) {
    if (pid <= 0) return;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    if (wait_for(pid, 2000, status)) return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    wait_for(pid, 2000, status);
}

struct Result {
    bool finished = false;  // ended within the time limit
    int status = -1;        // exit status when it exited normally, else -1
    std::string out;        // everything it wrote to stdout
    std::string err;        // everything it wrote to stderr
};

// Runs a program to its end and collects what it prints. `folder`: where it
// runs (empty: here).
inline Result run(const std::vector<std::string>& args, int timeout_ms, const std::vector<std::string>& env = {},
                  const std::string& folder = {}) {
    Result result;
    int out_pipe[2], err_pipe[2];
    if (::pipe(out_pipe) != 0) return result;
    if (::pipe(err_pipe) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return result;
    }
    Options options;
    options.env = env;
    options.folder = folder;
    options.out_fd = out_pipe[1];
    options.err_fd = err_pipe[1];
    const pid_t pid = start(args, options);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (pid < 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char buffer[65536];
    pollfd p[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* into[2] = {&result.out, &result.err};
    int open_pipes = 2;
    while (open_pipes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (::poll(p, 2, int(left.count())) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, size_t(n));
                continue;
            }
            p[i].fd = -1;  // poll skips it from now on
            open_pipes--;
        }
    }
    result.finished = open_pipes == 0;
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    const long left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - std::chrono::steady_clock::now())
                             .count();
    int status = 0;
    if (result.finished && wait_for(pid, int(left_ms > 0 ? left_ms : 0), status)) {
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    } else {
        result.finished = false;
        stop(pid);
    }
    return result;
}

}  // namespace child_process
