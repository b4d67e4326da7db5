// Keeping a pattern that was not saved. When the program ends with a pattern
// that differs from what was last saved or loaded, however it ends, the
// pattern and its colours go to a file of this process's own in the recovery
// folder, and the next start offers them back. Off until the program's entry
// turns it on, so that runs of the editor from tests and tools leave nothing.
#pragma once
#include <string>
#include <vector>

struct keeping_folder {
    std::string path;
    // In the system's temporary folder, which every user may write: used
    // only when it is this user's own, mode 700, and no link.
    bool private_in_shared = false;
};
// Where to keep them, in the order tried: $XDG_STATE_HOME/mosak,
// ~/.local/state/mosak, then mosak-UID in $TMPDIR (or /tmp).
std::vector<keeping_folder> recovery_folders_from_environment();
// Turns keeping on: the pattern goes to the first of `folders` that takes it
// (each made, private, when missing), and kept patterns are offered from all
// of them. None turns it off. Without `offering`, kept patterns are written
// but none is offered at start, and an end with nowhere to keep the pattern
// asks nothing (a recorded run, whose replay must not depend on them, and
// whose session holds every step).
void keep_unsaved_work_in(const std::vector<keeping_folder>& folders, bool offering = true);
// One folder; an empty name turns keeping off.
void keep_unsaved_work_in(const std::string& folder, bool offering = true);
// Every signal that ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the
// crash and trap signals, SIGUSR1, the timers' ...) writes the unsaved pattern
// first, then ends it as it would. SIGPIPE and SIGXFSZ are ignored instead:
// a write into a closed pipe or past the file size limit fails as a write.
void keep_unsaved_work_on_signals();

// For a host that may be left at any moment (a web page being closed or
// hidden): the file now holds the last whole step's unsaved pattern, or is
// gone when nothing is unsaved. Writes only what changed since last called.
void keep_unsaved_work_now();

// The editor's two moments: the start-up screen is drawn (kept patterns are
// offered with "Recover the unsaved pattern?"), and the main loop has ended.
void offer_recovered_pattern();
// False when the pattern is unsaved, no folder took it, and the user answered
// "No" to "Unable to keep the unsaved pattern. End anyway?": the editor goes on.
bool keep_unsaved_pattern();
