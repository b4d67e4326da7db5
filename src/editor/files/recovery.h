// Keeping a pattern that was not saved. When the program ends with a pattern
// that differs from what was last saved or loaded, however it ends, the
// pattern and its colours go to a file of this process's own in the recovery
// folder, and the next start offers them back. Off until the program's entry
// turns it on, so that runs of the editor from tests and tools leave nothing.
#pragma once
#include <string>

// $XDG_STATE_HOME/mosak, else ~/.local/state/mosak; empty when neither is known.
std::string recovery_folder_from_environment();
// Turns keeping on, in `folder` (made, private, when missing); an empty name
// turns it off. Without `offering`, kept patterns are written but none is
// offered at start (a recorded run, whose replay must not depend on them).
void keep_unsaved_work_in(const std::string& folder, bool offering = true);
// Every signal that ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the
// crash and trap signals, SIGUSR1, the timers' ...) writes the unsaved pattern
// first, then ends it as it would. SIGPIPE and SIGXFSZ are ignored instead:
// a write into a closed pipe or past the file size limit fails as a write.
void keep_unsaved_work_on_signals();

// The editor's two moments: the start-up screen is drawn (kept patterns are
// offered with "Recover the unsaved pattern?"), and the main loop has ended.
void offer_recovered_pattern();
void keep_unsaved_pattern();
