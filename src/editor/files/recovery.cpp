// Writing the unsaved pattern when the program ends. A normal end writes it
// through the one safe file writer; a signal writes the bytes kept ready
// after every change, with async-signal-safe calls only.
#include "editor/files/recovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "editor/history/history.h"
#include "editor/history/pattern_state.h"
#include "editor/files/recovery_file.h"
#include "editor/files/recovery_folder.h"
#include "platform/files/safe_file.h"

namespace {

// Every signal whose default action ends the process, but the two a failed
// write raises: those are ignored. SIGKILL and SIGSTOP cannot be caught.
constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGALRM, SIGTERM,   SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Those signals, and every real-time one (their default ends the process too).
template <typename Each>
void for_each_ending_signal(Each each) {
    for (int s : ending_signals) each(s);
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; s++) each(s);
#endif
}

sigset_t all_ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for_each_ending_signal([&set](int s) { sigaddset(&set, s); });
    return set;
}

std::string folder_name;
std::string own_name;
bool offering_kept = true;

// What a signal handler reads: fixed buffers, filled before it can need them.
struct ready_bytes {
    uint8_t bytes[kept_pattern_largest];
    size_t n;
};
ready_bytes ready[2];
// Lock-free, so a handler may read them on any thread.
std::atomic<int> ready_index{-1};  // the buffer holding the unsaved pattern, or -1
std::atomic<bool> finished{false};  // the run's end has dealt with the file itself
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read from a signal handler");
char handler_name[4096];
char handler_temporary[4096];
char handler_note[4096 + 64];
size_t handler_note_length = 0;

bool fits(const std::string& text, size_t room) { return text.size() < room; }

// The pattern's file, refreshed after every change of the pattern.
void refresh_ready_bytes(const pattern_state& now, bool unsaved) {
    if (own_name.empty()) return;
    if (!unsaved) {
        ready_index = -1;
        return;
    }
    const int spare = ready_index.load() == 0 ? 1 : 0;
    ready[spare].n = write_kept_pattern(now.xsize, now.ysize, now.pixels.data(), now.dac.data(), ready[spare].bytes);
    // The bytes are whole before a handler can pick them.
    ready_index.store(ready[spare].n > 0 ? spare : -1, std::memory_order_release);
}

// The last whole step, unless the run's end has dealt with the file: async-
// signal-safe.
void write_ready_bytes() {
    const int index = ready_index.load(std::memory_order_acquire);
    if (!finished.load() && index >= 0 && handler_name[0] != '\0' &&
        platform::save_own_file_now(handler_temporary, handler_name, ready[index].bytes, ready[index].n)) {
        if (::write(2, handler_note, handler_note_length) < 0) {
        }
    }
}

void write_then_end(int signal_number) {
    write_ready_bytes();
    // The handler was reset to the default: the signal ends the process as it
    // would have, once this returns.
    ::raise(signal_number);
}

// This run's own name: its start and its process, so that two programs
// never share one.
std::string own_file_in(const std::string& folder) {
    return folder + "/unsaved-" + date_stamp(std::time(nullptr)) + "-" + std::to_string(::getpid()) + ".pat";
}

}  // namespace

std::string date_stamp(std::time_t when) {
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string recovery_folder_from_environment() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/mosak";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/mosak";
    return {};
}

const std::string& recovery_folder() { return folder_name; }
const std::string& own_recovery_file() { return own_name; }
bool offers_kept_patterns() { return offering_kept; }

void keep_unsaved_work_in(const std::string& folder, bool offering) {
    offering_kept = offering;
    ready_index = -1;
    handler_name[0] = '\0';
    folder_name = folder;
    own_name.clear();
    if (folder.empty()) return;
    std::error_code ec;
    if (std::filesystem::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);  // one user's drawings
    own_name = own_file_in(folder);
    const std::string temporary = folder + "/.unsaved-" + std::to_string(::getpid()) + ".new";
    const std::string note = "mosak: the unsaved pattern is kept in " + own_name + "\n";
    if (fits(own_name, sizeof handler_name) && fits(temporary, sizeof handler_temporary) &&
        fits(note, sizeof handler_note)) {
        std::strcpy(handler_temporary, temporary.c_str());
        std::strcpy(handler_note, note.c_str());
        handler_note_length = note.size();
        std::strcpy(handler_name, own_name.c_str());
    }
    add_pattern_listener(refresh_ready_bytes);
    // An exit from below the editor (the window closed while a drag holds
    // the program) skips the main loop's end. Not the pattern as it stands
    // then: a drag's band is drawn in it.
    static bool at_exit_too = false;
    if (!at_exit_too) at_exit_too = std::atexit(write_ready_bytes) == 0;
}

void keep_unsaved_work_on_signals() {
    // A crash from a stack overflow still has a stack to write from.
    static char alternate_stack[1 << 16];
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = write_then_end;
    action.sa_mask = all_ending_signals();  // one file written at a time
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for_each_ending_signal([&action](int s) { ::sigaction(s, &action, nullptr); });
    // A write past the size limit or into a closed pipe fails as a write.
    platform::let_oversized_writes_fail();
    ::signal(SIGPIPE, SIG_IGN);
}

void start_keeping() {
    ready_index = -1;
    finished = false;
}

void keep_unsaved_pattern() {
    if (own_name.empty()) return;
    // A signal now waits until the file is whole, then finds it done.
    const sigset_t ending = all_ending_signals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    const pattern_state now = pattern_state::capture();
    if (pattern_unsaved(now)) {
        std::vector<uint8_t> bytes(kept_pattern_largest);
        const size_t n = write_kept_pattern(now.xsize, now.ysize, now.pixels.data(), now.dac.data(), bytes.data());
        if (n > 0 && platform::save_file(own_name.c_str(), bytes.data(), n))
            std::fprintf(stderr, "mosak: the unsaved pattern is kept in %s\n", own_name.c_str());
        else
            std::fprintf(stderr, "mosak: cannot keep the unsaved pattern in %s\n", own_name.c_str());
    } else {
        // A recovered pattern taken over by this run, and saved since.
        ::unlink(own_name.c_str());
    }
    finished = true;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}
