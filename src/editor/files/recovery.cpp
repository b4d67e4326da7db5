// Writing the unsaved pattern when the program ends, into the first folder
// that takes it. A normal end writes it from the pattern; a signal writes the
// bytes kept ready after every change, with async-signal-safe calls only.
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
#include <string>
#include <vector>

#include "device/device.h"
#include "dialogs/dialogs.h"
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

// A folder the pattern may be kept in, and this run's names there.
struct place {
    keeping_folder folder;
    std::string own, temporary;
};
std::vector<place> places;
bool offering_kept = true;
int own_lock = -1;  // this run's own file, open and locked, once there is one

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
unsigned ready_generation = 0;  // counts the refreshes, for keep_unsaved_work_now
unsigned kept_generation = ~0u;
struct handler_place {
    char folder[4096], own[4096], temporary[4096], note[4096 + 64];
    size_t note_length;
    bool shared;
};
constexpr size_t most_places = 3;
handler_place handler_places[most_places];
std::atomic<size_t> handler_place_count{0};
char nowhere_note[3 * 4096 + 64];
size_t nowhere_note_length = 0;

bool fits(const std::string& text, size_t room) { return text.size() < room; }
void say(const char* text, size_t n) {
    if (::write(2, text, n) < 0) {
    }
}

// Makes the folder, and those above it, where missing; whether the pattern may
// go in it. One in a folder shared by every user is used only when it is this
// user's own, private and no link. Async-signal-safe: `path` is put back as
// it was.
bool folder_ready(char* path, bool shared) {
    for (char* p = path + 1; *p != '\0'; p++) {
        if (*p != '/') continue;
        *p = '\0';
        ::mkdir(path, 0777);
        *p = '/';
    }
    ::mkdir(path, 0700);  // one user's drawings
    struct stat st;
    if (!shared) return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
    return ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The pattern with its document, as the recovery file holds them.
kept_pattern kept_of(const pattern_state& now) {
    kept_pattern kept;
    kept.xsize = now.xsize;
    kept.ysize = now.ysize;
    kept.pixels = now.pixels;
    kept.dac = now.dac;
    kept.colours8 = now.colours8();
    kept.kind = uint8_t(now.doc.kind);
    kept.palette_entries = int16_t(now.doc.palette_entries);
    kept.alpha = now.doc.alpha;
    kept.name = now.file_name;
    if (now.tiles.tiles.size() > 1) {
        kept.tiles = now.tiles.tiles;
        kept.current_tile = now.tiles.current;
    }
    return kept;
}

// The pattern's file, refreshed after every change of the pattern.
void refresh_ready_bytes(const pattern_state& now, bool unsaved) {
    if (places.empty()) return;
    ready_generation++;
    if (!unsaved) {
        ready_index = -1;
        return;
    }
    const int spare = ready_index.load() == 0 ? 1 : 0;
    ready[spare].n = write_kept_pattern(kept_of(now), ready[spare].bytes);
    // The bytes are whole before a handler can pick them.
    ready_index.store(ready[spare].n > 0 ? spare : -1, std::memory_order_release);
}

// The last whole step, in the first folder that takes it, unless the run's
// end has dealt with the file: async-signal-safe.
void write_ready_bytes() {
    const int index = ready_index.load(std::memory_order_acquire);
    const size_t count = handler_place_count.load();
    if (finished.load() || index < 0 || count == 0) return;
    for (size_t i = 0; i < count; i++) {
        handler_place& p = handler_places[i];
        if (!folder_ready(p.folder, p.shared) ||
            !platform::save_own_file_now(p.temporary, p.own, ready[index].bytes, ready[index].n))
            continue;
        // A file taken over at start may lie in another folder.
        for (size_t j = 0; j < count; j++)
            if (j != i) ::unlink(handler_places[j].own);
        say(p.note, p.note_length);
        return;
    }
    say(nowhere_note, nowhere_note_length);
}

void write_then_end(int signal_number) {
    write_ready_bytes();
    // The handler was reset to the default: the signal ends the process as it
    // would have, once this returns.
    ::raise(signal_number);
}

// This run's own name: its start and its process, so that two programs
// never share one.
std::string own_file_in(const std::string& folder, std::time_t start) {
    return folder + "/unsaved-" + date_stamp(start) + "-" + std::to_string(::getpid()) + ".pat";
}

void hold_own_lock(int fd) {
    if (own_lock >= 0 && own_lock != fd) ::close(own_lock);
    own_lock = fd;
}

// Where none would take it, the user decides whether to end. The window
// stays open for the answer even when it was closed.
bool end_without_keeping() {
    if (!offering_kept) return true;  // a recorded run: its session holds every step
    take_back_quit();
    showmouse(0);
    const uint8_t answer = choose("Unable to keep the unsaved pattern. End anyway?", 2, "Yes", 13, "No", 27);
    showmouse(1);
    return answer == 0;
}

}  // namespace

std::string date_stamp(std::time_t when) {
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::vector<keeping_folder> recovery_folders_from_environment() {
    std::vector<keeping_folder> folders;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') folders.push_back({std::string(state) + "/mosak"});
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') folders.push_back({std::string(home) + "/.local/state/mosak"});
    const char* temporary = std::getenv("TMPDIR");
    if (!temporary || temporary[0] != '/') temporary = "/tmp";
    folders.push_back({std::string(temporary) + "/mosak-" + std::to_string(::geteuid()), true});
    return folders;
}

std::vector<std::string> recovery_folders() {
    std::vector<std::string> folders;
    for (const place& p : places) folders.push_back(p.folder.path);
    return folders;
}
bool offers_kept_patterns() { return offering_kept && !places.empty(); }

void take_over_kept_file(const std::string& folder, const std::string& path, int locked) {
    for (const place& p : places)
        if (p.folder.path == folder && std::rename(path.c_str(), p.own.c_str()) == 0) {
            hold_own_lock(locked);
            return;
        }
    ::close(locked);
}

void keep_unsaved_work_in(const std::string& folder, bool offering) {
    keep_unsaved_work_in(folder.empty() ? std::vector<keeping_folder>{} : std::vector<keeping_folder>{{folder}},
                         offering);
}

void keep_unsaved_work_in(const std::vector<keeping_folder>& folders, bool offering) {
    offering_kept = offering;
    ready_index = -1;
    handler_place_count = 0;
    hold_own_lock(-1);
    places.clear();
    if (folders.empty()) return;
    const std::time_t start = std::time(nullptr);
    std::string tried;
    for (const keeping_folder& f : folders) {
        place p{f, own_file_in(f.path, start), f.path + "/.unsaved-" + std::to_string(::getpid()) + ".new"};
        places.push_back(p);
        tried += (tried.empty() ? "" : ", ") + f.path;
        const std::string note = "mosak: the unsaved pattern is kept in " + p.own + "\n";
        const size_t n = handler_place_count.load();
        if (n == most_places) continue;
        handler_place& h = handler_places[n];
        if (fits(f.path, sizeof h.folder) && fits(p.own, sizeof h.own) && fits(p.temporary, sizeof h.temporary) &&
            fits(note, sizeof h.note)) {
            std::strcpy(h.folder, f.path.c_str());
            std::strcpy(h.own, p.own.c_str());
            std::strcpy(h.temporary, p.temporary.c_str());
            std::strcpy(h.note, note.c_str());
            h.note_length = note.size();
            h.shared = f.private_in_shared;
            handler_place_count = n + 1;
        }
    }
    const std::string nowhere = "mosak: nowhere to keep the unsaved pattern (tried " + tried + ")\n";
    if (fits(nowhere, sizeof nowhere_note)) {
        std::strcpy(nowhere_note, nowhere.c_str());
        nowhere_note_length = nowhere.size();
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
    kept_generation = ready_generation;
    finished = false;
    // What an earlier run of the editor in this process kept is offered as
    // any other program's.
    hold_own_lock(-1);
}

void keep_unsaved_work_now() {
    if (places.empty() || finished.load() || kept_generation == ready_generation) return;
    kept_generation = ready_generation;
    const int index = ready_index.load(std::memory_order_acquire);
    const place* kept = nullptr;
    for (const place& p : places) {
        std::string folder = p.folder.path;
        int locked = -1;
        if (index >= 0 && folder_ready(&folder[0], p.folder.private_in_shared) &&
            platform::save_own_file_now(p.temporary.c_str(), p.own.c_str(), ready[index].bytes, ready[index].n,
                                        &locked)) {
            hold_own_lock(locked);
            kept = &p;
            break;
        }
    }
    for (const place& p : places)
        if (&p != kept) ::unlink(p.own.c_str());
    if (!kept) hold_own_lock(-1);
    if (index >= 0 && !kept) std::fprintf(stderr, "%s", nowhere_note);
}

bool keep_unsaved_pattern() {
    if (places.empty()) return true;
    // A signal now waits until the file is whole, then finds it done.
    const sigset_t ending = all_ending_signals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    const pattern_state now = pattern_state::capture();
    bool may_end = true;
    if (pattern_unsaved(now)) {
        std::vector<uint8_t> bytes(kept_pattern_largest);
        const size_t n = write_kept_pattern(kept_of(now), bytes.data());
        const place* kept = nullptr;
        for (const place& p : places) {
            std::string folder = p.folder.path;
            int locked = -1;
            if (n > 0 && folder_ready(&folder[0], p.folder.private_in_shared) &&
                platform::save_own_file_now(p.temporary.c_str(), p.own.c_str(), bytes.data(), n, &locked)) {
                // Locked and open while this process lives: another program
                // starting now leaves it alone.
                hold_own_lock(locked);
                kept = &p;
                break;
            }
            std::fprintf(stderr, "mosak: cannot keep the unsaved pattern in %s\n", p.folder.path.c_str());
        }
        if (kept) {
            for (const place& p : places)
                if (&p != kept) ::unlink(p.own.c_str());
            std::fprintf(stderr, "mosak: the unsaved pattern is kept in %s\n", kept->own.c_str());
        } else {
            std::fprintf(stderr, "%s", nowhere_note);
            may_end = end_without_keeping();
        }
    } else {
        // A recovered pattern taken over by this run, and saved since.
        for (const place& p : places) ::unlink(p.own.c_str());
        hold_own_lock(-1);
    }
    // Back to the editor, a signal or the exit writes it as ever.
    finished = may_end;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return may_end;
}
