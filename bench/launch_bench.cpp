// Launch to window mapped: mosak against the bare SDL window of
// tools/bare_sdl_window.cpp (the same host opening its window the same way,
// without the editor), launched alternately in the same run on one X display.
// The time runs from just before the launch to the MapNotify of the
// program's window, read by an X client already listening on the root
// window; `ratio` is mosak's median over the bare window's median. Without a
// display, the benchmark starts an Xvfb of its own.
#ifdef MOSAK_BENCH_X11
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string own_folder() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<char*> args, envs;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envs.push_back(const_cast<char*>(e.c_str()));
    envs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envs.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The X display: the one named, else an Xvfb started for the run.
class Display_ {
public:
    Display_() {
        const char* named = std::getenv("DISPLAY");
        if (named && *named) {
            name_ = named;
        } else {
            int n = 150 + int(::getpid() % 400);
            while (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) n++;
            name_ = ":" + std::to_string(n);
            xvfb_ = spawn({"/usr/bin/Xvfb", name_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                          {"PATH=/usr/bin:/bin"});
        }
        for (int i = 0; i < 200 && !display_; i++) {
            display_ = XOpenDisplay(name_.c_str());
            if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (!display_) return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~Display_() {
        if (display_) XCloseDisplay(display_);
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
    }
    ::Display* x() const { return display_; }
    double last_cpu() const { return last_cpu_; }  // of the last launch, until it was stopped
    const std::string& name() const { return name_; }

    // Seconds from just before the launch to the program's window mapped;
    // negative when none came within ten seconds.
    double launch(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        while (XPending(display_)) {
            XEvent stale;
            XNextEvent(display_, &stale);
        }
        const auto start = clock_type::now();
        const pid_t pid = spawn(argv, env);
        double seconds = -1;
        const auto deadline = start + std::chrono::seconds(10);
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        while (pid > 0 && seconds < 0 && clock_type::now() < deadline) {
            while (XPending(display_)) {
                XEvent ev;
                XNextEvent(display_, &ev);
                if (ev.type != MapNotify || ev.xmap.event != DefaultRootWindow(display_)) continue;
                seconds = std::chrono::duration<double>(clock_type::now() - start).count();
                break;
            }
            if (seconds < 0) ::poll(&fd, 1, 10);
        }
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            rusage used{};
            ::wait4(pid, nullptr, 0, &used);
            last_cpu_ = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                        double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
        }
        XSync(display_, False);
        return seconds;
    }

private:
    std::string name_;
    pid_t xvfb_ = -1;
    ::Display* display_ = nullptr;
    double last_cpu_ = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void launch_to_window_mapped_vs_bare_window(benchmark::State& state) {
    Display_ display;
    if (!display.x()) {
        state.SkipWithError("no X display, and no Xvfb to start");
        return;
    }
    // A home of the run's own: no recovered pattern, a settings file read.
    const fs::path home = fs::temp_directory_path() / ("mosak-launch-" + std::to_string(::getpid()));
    fs::create_directories(home / "config" / "mosak");
    std::ofstream(home / "config" / "mosak" / "settings") << "keep-screen-colours off\n";
    const std::vector<std::string> env{"DISPLAY=" + display.name(), "HOME=" + home.string(),
                                       "XDG_CONFIG_HOME=" + (home / "config").string(),
                                       "XDG_STATE_HOME=" + (home / "state").string(), "SDL_AUDIODRIVER=dummy"};
    const std::string folder = own_folder();
    std::vector<double> mosak, bare, mosak_cpu, bare_cpu;
    bool failed = false;
    for (auto _ : state) {
        // Alternately first, so that neither always follows the other.
        const bool mosak_first = mosak.size() % 2 == 0;
        for (int k = 0; k < 2; k++) {
            const bool mosak_now = (k == 0) == mosak_first;
            const double t = display.launch({folder + (mosak_now ? "/mosak" : "/bare_sdl_window")}, env);
            failed = failed || t < 0;
            (mosak_now ? mosak : bare).push_back(t);
            (mosak_now ? mosak_cpu : bare_cpu).push_back(display.last_cpu());
        }
    }
    fs::remove_all(home);
    if (failed) {
        state.SkipWithError("a window did not map within ten seconds");
        return;
    }
    state.counters["ratio"] = median(mosak) / median(bare);
    state.counters["mosak_ms"] = 1000 * median(mosak);
    state.counters["bare_ms"] = 1000 * median(bare);
    state.counters["mosak_cpu_ms"] = 1000 * median(mosak_cpu);
    state.counters["bare_cpu_ms"] = 1000 * median(bare_cpu);
    state.SetLabel("a bare SDL window, same host, same run");
}
BENCHMARK(launch_to_window_mapped_vs_bare_window)->Iterations(31)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
